// Pictures made from the SVG and PNG files of UI packages.

#include "engine/Log.h"
#include "engine/PngCodec.h"
#include "toolkit/PictureCache.h"

#include <algorithm>
#include <filesystem>
#include <fmt/format.h>
#include <fstream>
#include <librsvg/rsvg.h>
#include <map>

namespace tk {

namespace {

class SvgPicture final : public RasterPicture {
public:
    SvgPicture(RsvgHandle* handle, Vec2 size, std::string key)
        : handle_(handle), size_(size), key_(std::move(key)) {}
    ~SvgPicture() override { g_object_unref(handle_); }
    SvgPicture(const SvgPicture&) = delete;
    SvgPicture& operator=(const SvgPicture&) = delete;

    Vec2 Size() const override { return size_; }
    const std::string& CacheKey() const override { return key_; }

    SurfacePtr Rasterize(int width, int height, bool flipX, bool flipY) const override {
        SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
        if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
            return nullptr;
        cairo_t* cr = cairo_create(surface.get());
        MirrorTransform(cr, width, height, flipX, flipY);
        cairo_scale(cr, width, height);
        Render(cr);
        cairo_destroy(cr);
        return surface;
    }

    void DrawDirect(cairo_t* cr) const override { Render(cr); }

private:
    // Renders the document stretched over the unit square of the current transform.
    void Render(cairo_t* cr) const {
        cairo_save(cr);
        cairo_scale(cr, 1.0 / size_.x, 1.0 / size_.y);
        const RsvgRectangle viewport{0, 0, size_.x, size_.y};
        GError* error = nullptr;
        if (!rsvg_handle_render_document(handle_, cr, &viewport, &error)) {
            if (!warned_) {
                eng::LogWarning(
                    fmt::format("Picture {}: cannot render: {}", key_, error ? error->message : "?"));
                warned_ = true;
            }
            if (error)
                g_error_free(error);
        }
        cairo_restore(cr);
    }

    RsvgHandle* handle_;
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

std::shared_ptr<const Picture> LoadSvg(const std::filesystem::path& path, const std::string& key,
                                       std::string_view style) {
    GError* error = nullptr;
    // Loading through the file keeps its folder as the base: references inside the SVG can
    // reach only files beside it, never arbitrary paths.
    RsvgHandle* handle = rsvg_handle_new_from_file(path.c_str(), &error);
    if (!handle) {
        eng::LogError(
            fmt::format("Picture {}: not a readable SVG: {}", path.string(), error ? error->message : "?"));
        if (error)
            g_error_free(error);
        return nullptr;
    }
    if (!style.empty() && !rsvg_handle_set_stylesheet(handle, reinterpret_cast<const guint8*>(style.data()),
                                                      style.size(), &error)) {
        // The picture still shows, in its own colours.
        eng::LogWarning(fmt::format("Picture {}: style sheet not applied: {}", path.string(),
                                    error ? error->message : "?"));
        g_clear_error(&error);
    }
    rsvg_handle_set_dpi(handle, 96);
    double w = 0, h = 0;
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &w, &h) || w <= 0 || h <= 0) {
        gboolean hasWidth = FALSE, hasHeight = FALSE, hasViewBox = FALSE;
        RsvgLength width{}, height{};
        RsvgRectangle viewBox{};
        rsvg_handle_get_intrinsic_dimensions(handle, &hasWidth, &width, &hasHeight, &height, &hasViewBox,
                                             &viewBox);
        if (hasViewBox && viewBox.width > 0 && viewBox.height > 0) {
            w = viewBox.width;
            h = viewBox.height;
        } else {
            eng::LogError(fmt::format("Picture {}: the SVG has no size", path.string()));
            g_object_unref(handle);
            return nullptr;
        }
    }
    return std::make_shared<SvgPicture>(handle, Vec2{static_cast<float>(w), static_cast<float>(h)}, key);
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

std::shared_ptr<const Picture> LoadPictureFile(const std::string& path, std::string_view style) {
    // Elements of the same item share one picture and with it its rasters.
    static std::map<std::string, std::weak_ptr<const Picture>, std::less<>> loaded;
    std::error_code ec;
    std::filesystem::path file = std::filesystem::weakly_canonical(path, ec);
    if (ec)
        file = path;
    // A restyled picture is a picture of its own, so its rasters never mix with the original's.
    std::string key = "file:" + file.string();
    if (!style.empty())
        key.append("|style:").append(style);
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
    std::shared_ptr<const Picture> picture = ext == ".png" || (ext != ".svg" && HasPngSignature(file))
                                                 ? LoadPng(file, key)
                                                 : LoadSvg(file, key, style);
    if (picture) {
        std::erase_if(loaded, [](const auto& entry) { return entry.second.expired(); });
        loaded[key] = picture;
    }
    return picture;
}

} // namespace tk
