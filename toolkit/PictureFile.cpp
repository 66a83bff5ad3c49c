// Pictures made from the SVG and PNG files of UI packages.

#include "engine/Log.h"
#include "engine/PngCodec.h"
#include "toolkit/CairoPtr.h"
#include "toolkit/ColourBasis.h"
#include "toolkit/GObjectPtr.h"
#include "toolkit/PictureCache.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fmt/format.h>
#include <fstream>
#include <iterator>
#include <librsvg/rsvg.h>
#include <map>
#include <optional>

namespace tk {

namespace {

using SvgHandlePtr = GObjectPtr<RsvgHandle>;

// What in an SVG makes a colour do more than paint.
constexpr std::string_view ReadsColours[] = {"<mask", "<filter", "mix-blend-mode", "color-interpolation"};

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

// Parses an SVG file. A part is read from its bytes alone, with no location to resolve
// references against: librsvg then loads nothing an SVG names (images, style sheets, included
// text), neither a file of the user's nor anything from the network. A part shows only what it
// holds.
SvgHandlePtr OpenSvg(const std::filesystem::path& path) {
    const std::optional<std::string> bytes = ReadBounded(path, MaxSvgBytes);
    if (!bytes)
        return nullptr;
    GError* raw = nullptr;
    SvgHandlePtr handle(
        rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(bytes->data()), bytes->size(), &raw));
    const GErrorPtr error(raw);
    if (!handle) {
        eng::LogError(
            fmt::format("Picture {}: not a readable SVG: {}", path.string(), error ? error->message : "?"));
        return nullptr;
    }
    rsvg_handle_set_dpi(handle.get(), 96);
    return handle;
}

// Whether the document's colours do nothing but paint: no mask, filter or blend mode reads a
// colour's value, so its rasters are linear in its colours (see ColourBasis.h).
bool OnlyPaints(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return std::none_of(std::begin(ReadsColours), std::end(ReadsColours),
                        [&text](std::string_view what) { return text.find(what) != std::string::npos; });
}

class SvgPicture final : public RasterPicture {
public:
    SvgPicture(SvgHandlePtr handle, std::filesystem::path path, Vec2 size, std::string key)
        : handle_(std::move(handle)), path_(std::move(path)), size_(size), key_(std::move(key)) {}

    Vec2 Size() const override { return size_; }
    const std::string& CacheKey() const override { return key_; }

    SurfacePtr Rasterize(int width, int height, bool flipX, bool flipY) const override {
        return RasterizeStyled(width, height, flipX, flipY, {});
    }
    void DrawDirect(cairo_t* cr) const override { Render(cr, {}); }

    // Whether the document's rasters are linear in the colours of a style sheet.
    bool PaintsOnly() const {
        if (!paintsOnly_)
            paintsOnly_ = OnlyPaints(path_);
        return *paintsOnly_;
    }

    // The document drawn with a style sheet laid over its own (see LoadPictureFile).
    SurfacePtr RasterizeStyled(int width, int height, bool flipX, bool flipY, std::string_view style) const {
        SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
        if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
            return nullptr;
        {
            const CairoPtr cr(cairo_create(surface.get()));
            cairo_scale(cr.get(), width, height);
            Render(cr.get(), style);
        }
        // Mirrored as pixels: librsvg cannot draw a group with opacity through a mirroring
        // transform (it reports an invalid size and draws nothing).
        MirrorPixels(surface.get(), flipX, flipY);
        return surface;
    }

    // Renders the document, with a style sheet laid over its own when one is given, stretched
    // over the unit square of the current transform.
    void Render(cairo_t* cr, std::string_view style) const {
        RsvgHandle* handle = style.empty() ? handle_.get() : Styled(style);
        if (handle == nullptr)
            return;
        cairo_save(cr);
        cairo_scale(cr, 1.0 / size_.x, 1.0 / size_.y);
        const RsvgRectangle viewport{0, 0, size_.x, size_.y};
        GError* raw = nullptr;
        const bool rendered = rsvg_handle_render_document(handle, cr, &viewport, &raw);
        const GErrorPtr error(raw);
        if (!rendered && !warned_) {
            eng::LogWarning(fmt::format("Picture {}: cannot render: {}", key_, error ? error->message : "?"));
            warned_ = true;
        }
        cairo_restore(cr);
    }

private:
    // A document parsed for styles of one shape (see StyleShape), and the style sheets laid over
    // it so far. librsvg adds every style sheet given to a document to those given before, so a
    // document restyled by styles of one shape in turn always shows the last: one parsed
    // document serves all of them, and only the first needs the file parsed.
    struct StyledDocument {
        SvgHandlePtr handle;
        std::string applied;
        int sheets = 0;
    };
    // Style sheets a document keeps before it is parsed afresh: each one added makes styling
    // a little slower.
    static constexpr int MaxSheets = 16;

    RsvgHandle* Styled(std::string_view style) const {
        StyledDocument& doc = styled_[StyleShape(style)];
        if (doc.applied == style && doc.handle)
            return doc.handle.get();
        if (!doc.handle || doc.sheets >= MaxSheets) {
            doc.handle = OpenSvg(path_);
            doc.sheets = 0;
            if (!doc.handle)
                return handle_.get();
        }
        GError* raw = nullptr;
        const bool applied = rsvg_handle_set_stylesheet(
            doc.handle.get(), reinterpret_cast<const guint8*>(style.data()), style.size(), &raw);
        const GErrorPtr error(raw);
        if (!applied) {
            // The picture still shows, in its own colours.
            eng::LogWarning(
                fmt::format("Picture {}: style sheet not applied: {}", key_, error ? error->message : "?"));
            return handle_.get();
        }
        doc.applied = std::string(style);
        ++doc.sheets;
        return doc.handle.get();
    }

    SvgHandlePtr handle_;
    std::filesystem::path path_;
    Vec2 size_;
    std::string key_;
    mutable std::map<std::string, StyledDocument, std::less<>> styled_;
    mutable std::optional<bool> paintsOnly_;
    mutable bool warned_ = false;
};

// An SVG picture seen through a style sheet: the same document, drawn in other colours, with
// a cache key of its own so that its rasters never mix with the original's.
//
// Recolouring asks for the same picture at the same size in one colour after another. The first
// colour of a style's shape at a size is drawn; from the second on, the picture's colour basis
// at that size (two drawings, kept in the raster cache) gives every colour without drawing. A
// picture that is only ever asked for in one colour (a saved face opened, a thumbnail drawn
// again) is drawn, as it was before recolouring came about.
class RestyledSvgPicture final : public RasterPicture {
public:
    RestyledSvgPicture(std::shared_ptr<const SvgPicture> base, std::string style, std::string key)
        : base_(std::move(base)), style_(std::move(style)), key_(std::move(key)),
          colours_(StyleColours(style_)), basisKey_(base_->CacheKey() + "|basis:" + StyleShape(style_)) {
        values_.reserve(colours_.size());
        for (const StyleColour& colour : colours_)
            values_.push_back(colour.rgb);
    }

    Vec2 Size() const override { return base_->Size(); }
    const std::string& CacheKey() const override { return key_; }
    SurfacePtr Rasterize(int width, int height, bool flipX, bool flipY) const override {
        return base_->RasterizeStyled(width, height, flipX, flipY, style_);
    }
    SurfacePtr RasterizeWith(PictureCache& cache, int width, int height, bool flipX,
                             bool flipY) const override {
        if (colours_.empty() || !base_->PaintsOnly())
            return Rasterize(width, height, flipX, flipY);
        const std::string key = fmt::format("{}|{}x{}", basisKey_, width, height);
        SurfacePtr basis = cache.Find(key);
        if (!basis) {
            if (!cache.AskedInAnotherForm(key, style_))
                return Rasterize(width, height, flipX, flipY);
            // Room first, so that the basis takes the place of older rasters instead of adding to them.
            cache.MakeRoom(ColourBasis::Bytes(width, height, colours_.size()));
            basis =
                ColourBasis::Make(style_, colours_, width, height,
                                  [this](cairo_t* cr, std::string_view style) { base_->Render(cr, style); });
            if (!basis)
                return Rasterize(width, height, flipX, flipY);
            cache.Store(key, basis.get());
        }
        return ColourBasis::Mix(basis.get(), values_, flipX, flipY);
    }
    void DrawDirect(cairo_t* cr) const override { base_->Render(cr, style_); }

private:
    std::shared_ptr<const SvgPicture> base_;
    std::string style_;
    std::string key_;
    std::vector<StyleColour> colours_;
    std::vector<Rgb> values_;
    std::string basisKey_;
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

std::shared_ptr<const Picture> LoadSvg(const std::filesystem::path& path, const std::string& key) {
    SvgHandlePtr handle = OpenSvg(path);
    if (!handle)
        return nullptr;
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
    return std::make_shared<SvgPicture>(std::move(handle), path,
                                        Vec2{static_cast<float>(w), static_cast<float>(h)}, key);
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
    std::string key = "file:" + file.string();
    if (!style.empty())
        key.append("|style:").append(style);
    if (auto it = loaded.find(key); it != loaded.end())
        if (auto picture = it->second.lock())
            return picture;

    std::shared_ptr<const Picture> picture;
    if (!style.empty()) {
        // A restyled SVG shares the parsed document of the plain one; a PNG has no style.
        std::shared_ptr<const Picture> plain = LoadPictureFile(path);
        auto svg = std::dynamic_pointer_cast<const SvgPicture>(plain);
        if (!svg)
            return plain;
        picture = std::make_shared<RestyledSvgPicture>(std::move(svg), std::string(style), key);
    } else {
        if (!std::filesystem::is_regular_file(file, ec)) {
            eng::LogError(fmt::format("Picture {}: no such file", path));
            return nullptr;
        }
        std::string ext = file.extension().string();
        std::transform(ext.begin(), ext.end(), ext.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        picture = ext == ".png" || (ext != ".svg" && HasPngSignature(file)) ? LoadPng(file, key)
                                                                            : LoadSvg(file, key);
    }
    if (picture) {
        std::erase_if(loaded, [](const auto& entry) { return entry.second.expired(); });
        loaded[key] = picture;
    }
    return picture;
}

} // namespace tk
