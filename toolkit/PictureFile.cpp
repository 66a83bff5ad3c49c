// Pictures made from the SVG and PNG files of UI packages.

#include "engine/Log.h"
#include "engine/PngCodec.h"
#include "toolkit/CairoPtr.h"
#include "toolkit/GObjectPtr.h"
#include "toolkit/PictureCache.h"

#include <algorithm>
#include <filesystem>
#include <fmt/format.h>
#include <fstream>
#include <librsvg/rsvg.h>
#include <map>
#include <optional>

namespace tk {

namespace {

class SvgPicture final : public RasterPicture {
public:
    SvgPicture(GObjectPtr<RsvgHandle> handle, Vec2 size, std::string key)
        : handle_(std::move(handle)), size_(size), key_(std::move(key)) {}

    Vec2 Size() const override { return size_; }
    const std::string& CacheKey() const override { return key_; }

    SurfacePtr Rasterize(int width, int height, bool flipX, bool flipY) const override {
        SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
        if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
            return nullptr;
        {
            const CairoPtr cr(cairo_create(surface.get()));
            MirrorTransform(cr.get(), width, height, flipX, flipY);
            cairo_scale(cr.get(), width, height);
            Render(cr.get());
        }
        return surface;
    }

    void DrawDirect(cairo_t* cr) const override { Render(cr); }

private:
    // Renders the document stretched over the unit square of the current transform.
    void Render(cairo_t* cr) const {
        cairo_save(cr);
        cairo_scale(cr, 1.0 / size_.x, 1.0 / size_.y);
        const RsvgRectangle viewport{0, 0, size_.x, size_.y};
        GError* raw = nullptr;
        const bool rendered = rsvg_handle_render_document(handle_.get(), cr, &viewport, &raw);
        const GErrorPtr error(raw);
        if (!rendered && !warned_) {
            eng::LogWarning(fmt::format("Picture {}: cannot render: {}", key_, error ? error->message : "?"));
            warned_ = true;
        }
        cairo_restore(cr);
    }

    GObjectPtr<RsvgHandle> handle_;
    Vec2 size_;
    std::string key_;
    mutable bool warned_ = false;
};

class PngPicture final : public RasterPicture {
public:
    PngPicture(SurfacePtr surface, std::string key) : surface_(std::move(surface)), key_(std::move(key)) {
        size_ = {static_cast<float>(cairo_image_surface_get_width(surface_.get())),
                 static_cast<float>(cairo_image_surface_get_height(surface_.get()))};
    }
    Vec2 Size() const override { return size_; }
    const std::string& CacheKey() const override { return key_; }
    SurfacePtr Rasterize(int width, int height, bool flipX, bool flipY) const override {
        return ScaleSurface(surface_.get(), width, height, flipX, flipY);
    }

private:
    SurfacePtr surface_;
    Vec2 size_;
    std::string key_;
};

// The largest SVG file read: the largest shipped part is 8 KB, and the whole file is held in
// memory while librsvg reads it.
constexpr std::uintmax_t MaxSvgBytes = 1u << 20;
// The largest natural width or height of an SVG, in UI units: ten times the design screen's
// height. Sizes come from the file, and the painter makes rasters of the size shown.
constexpr double MaxSvgSide = 16240;

// The bytes of a file of at most `limit` bytes, or nothing (logged).
std::optional<std::string> ReadBounded(const std::filesystem::path& path, std::uintmax_t limit) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec || size > limit) {
        eng::LogError(ec ? fmt::format("Picture {}: cannot read it: {}", path.string(), ec.message())
                         : fmt::format("Picture {}: {} bytes is more than a picture may have ({})",
                                       path.string(), size, limit));
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!in) {
        eng::LogError(fmt::format("Picture {}: cannot read it", path.string()));
        return std::nullopt;
    }
    return bytes;
}

std::shared_ptr<const Picture> LoadSvg(const std::filesystem::path& path, const std::string& key) {
    const std::optional<std::string> bytes = ReadBounded(path, MaxSvgBytes);
    if (!bytes)
        return nullptr;
    GError* raw = nullptr;
    // A part is read from its bytes alone, with no location to resolve references against:
    // librsvg then loads nothing an SVG names (images, style sheets, included text), neither a
    // file of the user's nor anything from the network. A part shows only what it holds.
    GObjectPtr<RsvgHandle> handle(
        rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(bytes->data()), bytes->size(), &raw));
    const GErrorPtr error(raw);
    if (!handle) {
        eng::LogError(
            fmt::format("Picture {}: not a readable SVG: {}", path.string(), error ? error->message : "?"));
        return nullptr;
    }
    rsvg_handle_set_dpi(handle.get(), 96);
    double w = 0, h = 0;
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle.get(), &w, &h) || w <= 0 || h <= 0) {
        gboolean hasWidth = FALSE, hasHeight = FALSE, hasViewBox = FALSE;
        RsvgLength width{}, height{};
        RsvgRectangle viewBox{};
        rsvg_handle_get_intrinsic_dimensions(handle.get(), &hasWidth, &width, &hasHeight, &height,
                                             &hasViewBox, &viewBox);
        if (hasViewBox && viewBox.width > 0 && viewBox.height > 0) {
            w = viewBox.width;
            h = viewBox.height;
        } else {
            eng::LogError(fmt::format("Picture {}: the SVG has no size", path.string()));
            return nullptr;
        }
    }
    if (!(w <= MaxSvgSide && h <= MaxSvgSide)) {
        eng::LogError(fmt::format("Picture {}: {} x {} is larger than a picture may be ({} a side)",
                                  path.string(), w, h, MaxSvgSide));
        return nullptr;
    }
    return std::make_shared<SvgPicture>(std::move(handle), Vec2{static_cast<float>(w), static_cast<float>(h)},
                                        key);
}

std::shared_ptr<const Picture> LoadPng(const std::filesystem::path& path, const std::string& key) {
    auto texture = eng::PngCodec::ReadFile(path);
    if (!texture) {
        eng::LogError(fmt::format("Picture {}: not a readable PNG", path.string()));
        return nullptr;
    }
    SurfacePtr surface = SurfaceFromTexture(*texture);
    if (!surface)
        return nullptr;
    return std::make_shared<PngPicture>(std::move(surface), key);
}

bool HasPngSignature(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    char magic[8] = {};
    in.read(magic, sizeof magic);
    return in && std::equal(magic, magic + 8, "\x89PNG\r\n\x1a\n");
}

} // namespace

std::shared_ptr<const Picture> LoadPictureFile(const std::string& path) {
    // Elements of the same item share one picture and with it its rasters.
    static std::map<std::string, std::weak_ptr<const Picture>> loaded;
    std::error_code ec;
    std::filesystem::path file = std::filesystem::weakly_canonical(path, ec);
    if (ec)
        file = path;
    const std::string key = "file:" + file.string();
    if (auto it = loaded.find(key); it != loaded.end())
        if (auto picture = it->second.lock())
            return picture;

    if (!std::filesystem::is_regular_file(file, ec)) {
        eng::LogError(fmt::format("Picture {}: no such file", path));
        return nullptr;
    }
    std::string ext = file.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    std::shared_ptr<const Picture> picture =
        ext == ".png" || (ext != ".svg" && HasPngSignature(file)) ? LoadPng(file, key) : LoadSvg(file, key);
    if (picture) {
        std::erase_if(loaded, [](const auto& entry) { return entry.second.expired(); });
        loaded[key] = picture;
    }
    return picture;
}

} // namespace tk
