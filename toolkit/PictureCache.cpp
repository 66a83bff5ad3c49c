/*
 * Keeps rasters of pictures in memory within a byte budget, and holds the cairo surface helpers
 * that make, mirror, scale and grey them. Raster builds a key from picture, size and flips, and
 * returns a stored surface when its revision still matches; otherwise it frees room, rasterizes,
 * converts opaque results to RGB24 and stores them. entries_ maps each key to its node in lru_,
 * which runs from most to least recently used, and bytes_ is the sum over those nodes, so the
 * three must change together. Surfaces are handed out by reference count, so eviction never frees
 * one that a caller still holds.
 */
#include "toolkit/PictureCache.h"

#include "engine/RenderTarget.h"
#include "engine/Texture.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fmt/format.h>
#include <iterator>

namespace tk {

namespace {

// Counts stride times height, so row padding is included. Surfaces that are not images count as 0
// and put no weight on the budget.
std::size_t SurfaceBytes(cairo_surface_t* surface) {
    if (!surface || cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE)
        return 0;
    return static_cast<std::size_t>(cairo_image_surface_get_stride(surface)) *
           static_cast<std::size_t>(cairo_image_surface_get_height(surface));
}

// Rasters at least this large are looked at once for transparent pixels: a picture that large
// and opaque is a backdrop that hides what lies beneath it.
constexpr long OpaqueCheckPixels = 256L * 1024;

// RGB24 has no alpha and answers at once, which spares the scan for rasters OpaqueAsRgb has
// converted. Otherwise alpha is the top byte of each native-endian word, and the first pixel below
// 0xff ends the search.
bool FullyOpaque(cairo_surface_t* surface) {
    if (cairo_image_surface_get_format(surface) == CAIRO_FORMAT_RGB24)
        return true;
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < h; ++y) {
        const auto* row =
            reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < w; ++x)
            if ((row[x] >> 24) != 0xff)
                return false;
    }
    return true;
}

} // namespace

// Adds a reference for the returned pointer; the caller's own reference is left as it was. The
// pixels are shared, so writing through either one shows in both.
SurfacePtr ShareSurface(cairo_surface_t* surface) {
    return SurfacePtr(surface ? cairo_surface_reference(surface) : nullptr);
}

// Cairo's ARGB32 expects premultiplied colour, hence the conversion of each pixel. Rows are
// addressed by cairo's stride in bytes on one side and by the texture's width in pixels on the
// other.
SurfacePtr SurfaceFromTexture(const eng::Texture& texture) {
    if (texture.Empty())
        return nullptr;
    SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, texture.Width(), texture.Height()));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
        return nullptr;
    cairo_surface_flush(surface.get());
    unsigned char* data = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    const auto pixels = texture.GetPixels32();
    for (int y = 0; y < texture.Height(); ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        const eng::Color32* src = pixels.data() + static_cast<std::size_t>(y) * texture.Width();
        for (int x = 0; x < texture.Width(); ++x)
            row[x] = eng::PremultipliedWord(src[x]);
    }
    // Tells cairo that the pixels changed behind its back; without it, cairo may go on using data
    // it cached earlier.
    cairo_surface_mark_dirty(surface.get());
    return surface;
}

// Later cairo calls apply to a point first, so x is negated and then moved by the width: at width
// 100, x = 10 becomes 90. The sizes are in the coordinates current at the call, so this comes
// before any scaling to the source size.
void MirrorTransform(cairo_t* cr, int width, int height, bool flipX, bool flipY) {
    if (flipX) {
        cairo_translate(cr, width, 0);
        cairo_scale(cr, -1, 1);
    }
    if (flipY) {
        cairo_translate(cr, 0, height);
        cairo_scale(cr, 1, -1);
    }
}

// Works in place and assumes 32-bit pixels. Vertical flipping swaps rows from the outside in; with
// 5 rows, 0 and 4 then 1 and 3 change places and row 2 stays.
void MirrorPixels(cairo_surface_t* surface, bool flipX, bool flipY) {
    if (!surface || cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE || (!flipX && !flipY))
        return;
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const auto row = [&](int y) {
        return reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    };
    for (int y = 0; flipY && y < h / 2; ++y)
        std::swap_ranges(row(y), row(y) + w, row(h - 1 - y));
    for (int y = 0; flipX && y < h; ++y)
        std::reverse(row(y), row(y) + w);
    cairo_surface_mark_dirty(surface);
}

// When neither size nor orientation changes, the result is the source surface itself with one more
// reference, not a copy, so callers must not write into it.
SurfacePtr ScaleSurface(cairo_surface_t* source, int width, int height, bool flipX, bool flipY) {
    if (!source || width <= 0 || height <= 0)
        return nullptr;
    const int sw = cairo_image_surface_get_width(source);
    const int sh = cairo_image_surface_get_height(source);
    if (sw == width && sh == height && !flipX && !flipY)
        return ShareSurface(source);
    SurfacePtr out(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    if (cairo_surface_status(out.get()) != CAIRO_STATUS_SUCCESS || sw <= 0 || sh <= 0)
        return nullptr;
    const CairoPtr context(cairo_create(out.get()));
    cairo_t* cr = context.get();
    MirrorTransform(cr, width, height, flipX, flipY);
    // From here on coordinates are source pixels, which is why the rectangle below is sw by sh and
    // yet fills the target. From 50 to 200 pixels wide, x = 10 lands at 40, or at 160 when
    // mirrored.
    cairo_scale(cr, static_cast<double>(width) / sw, static_cast<double>(height) / sh);
    cairo_set_source_surface(cr, source, 0, 0);
    // Edges stay crisp: without PAD the outermost pixels would fade towards transparent.
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_rectangle(cr, 0, 0, sw, sh);
    cairo_fill(cr);
    return out;
}

// Returns the surface unchanged as soon as one pixel is not opaque. An RGB24 surface tells cairo
// that there is no alpha to blend.
SurfacePtr OpaqueAsRgb(SurfacePtr surface) {
    if (!surface || cairo_surface_get_type(surface.get()) != CAIRO_SURFACE_TYPE_IMAGE ||
        cairo_image_surface_get_format(surface.get()) != CAIRO_FORMAT_ARGB32)
        return surface;
    cairo_surface_flush(surface.get());
    const unsigned char* data = cairo_image_surface_get_data(surface.get());
    const int w = cairo_image_surface_get_width(surface.get()),
              h = cairo_image_surface_get_height(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    for (int y = 0; y < h; ++y) {
        const auto* row =
            reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < w; ++x)
            if ((row[x] >> 24) != 0xff)
                return surface;
    }
    SurfacePtr rgb(cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h));
    // RGB24 uses the same 32-bit words as ARGB32 with the top byte ignored, so whole rows can be
    // copied as they are, provided both strides agree. If they differ, the original is kept.
    if (cairo_surface_status(rgb.get()) != CAIRO_STATUS_SUCCESS ||
        cairo_image_surface_get_stride(rgb.get()) != stride)
        return surface;
    std::memcpy(cairo_image_surface_get_data(rgb.get()), data, static_cast<std::size_t>(stride) * h);
    cairo_surface_mark_dirty(rgb.get());
    return rgb;
}

// Changes the pixels in place, so a surface shared with the cache must be copied first, as
// DesaturatedCopy does. Formats other than ARGB32 are left untouched.
void DesaturateSurface(cairo_surface_t* surface) {
    if (!surface || cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE ||
        cairo_image_surface_get_format(surface) != CAIRO_FORMAT_ARGB32)
        return;
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < w; ++x) {
            const std::uint32_t p = row[x];
            // Premultiplied channels scale with alpha alike, so their luminance stays premultiplied.
            const std::uint32_t l =
                (((p >> 16) & 0xff) * 77 + ((p >> 8) & 0xff) * 150 + (p & 0xff) * 29 + 128) >> 8;
            row[x] = (p & 0xff000000u) | (l << 16) | (l << 8) | l;
        }
    }
    cairo_surface_mark_dirty(surface);
}

SurfacePtr DesaturatedCopy(cairo_surface_t* surface) {
    if (!surface)
        return nullptr;
    const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    // The copy is ARGB32 even when the source is RGB24, because DesaturateSurface would skip an
    // RGB24 surface.
    SurfacePtr copy(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
    {
        // The context lives only in this block, so drawing has ended before the pixels are changed
        // directly. The SOURCE operator replaces the target, alpha included, instead of blending
        // over it.
        const CairoPtr cr(cairo_create(copy.get()));
        cairo_set_source_surface(cr.get(), surface, 0, 0);
        cairo_set_operator(cr.get(), CAIRO_OPERATOR_SOURCE);
        cairo_paint(cr.get());
    }
    DesaturateSurface(copy.get());
    return copy;
}

SurfacePtr RasterPicture::RasterizeWith(PictureCache& /*cache*/, int width, int height, bool flipX,
                                        bool flipY) const {
    return Rasterize(width, height, flipX, flipY);
}

void RasterPicture::DrawDirect(cairo_t* cr) const {
    // Without vectors, draw a raster of the size the unit square covers on the device.
    double ux = 1, uy = 0, vx = 0, vy = 1;
    // Transforms the two unit vectors and takes their lengths, so rotation does not alter the
    // raster size: under a scale of 200 by 100 turned 90 degrees, ux, uy is 0, 200 and the width
    // is still 200.
    cairo_user_to_device_distance(cr, &ux, &uy);
    cairo_user_to_device_distance(cr, &vx, &vy);
    const int w = std::max(1, static_cast<int>(std::ceil(std::hypot(ux, uy))));
    const int h = std::max(1, static_cast<int>(std::ceil(std::hypot(vx, vy))));
    // Each side is capped at 4096 pixels to bound memory; a larger area gets a stretched raster.
    SurfacePtr raster = Rasterize(std::min(w, 4096), std::min(h, 4096), false, false);
    if (!raster)
        return;
    cairo_save(cr);
    // Uses the size the raster really has, so it fills the unit square even after the cap.
    cairo_scale(cr, 1.0 / cairo_image_surface_get_width(raster.get()),
                1.0 / cairo_image_surface_get_height(raster.get()));
    cairo_set_source_surface(cr, raster.get(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
    cairo_rectangle(cr, 0, 0, cairo_image_surface_get_width(raster.get()),
                    cairo_image_surface_get_height(raster.get()));
    cairo_fill(cr);
    cairo_restore(cr);
}

PictureCache& PictureCache::Shared() {
    static PictureCache cache;
    return cache;
}

PictureCache::PictureCache(std::size_t budgetBytes) : budget_(budgetBytes) {}

PictureCache::~PictureCache() = default;

// The key for a picture "button" at 64x32 mirrored horizontally is "button|64x32h". The revision
// is kept in the entry rather than the key, so changed content replaces its old raster instead of
// piling up beside it. The size test multiplies in 64 bits so that large sides cannot overflow it.
SurfacePtr PictureCache::Raster(const RasterPicture& picture, int width, int height, bool flipX, bool flipY,
                                bool grey) {
    if (width <= 0 || height <= 0 || std::int64_t{width} * height > MaxRasterPixels)
        return nullptr;
    const std::uint64_t revision = picture.ContentRevision();
    // The key is built in a buffer that lives on, so that finding a raster allocates nothing.
    std::string& key = keyBuffer_;
    key.clear();
    fmt::format_to(std::back_inserter(key), "{}|{}x{}{}{}", picture.CacheKey(), width, height,
                   flipX ? "h" : "", flipY ? "v" : "");
    if (grey) {
        // A string of its own, because the nested Raster call below rewrites keyBuffer_. The
        // colour raster goes through the cache as well, so showing both forms rasterizes the
        // picture once as long as it stays cached.
        const std::string greyKey = key + "|grey";
        if (SurfacePtr found = Find(greyKey, revision))
            return found;
        SurfacePtr colour = Raster(picture, width, height, flipX, flipY, false);
        if (!colour)
            return nullptr;
        SurfacePtr made = DesaturatedCopy(colour.get());
        Store(greyKey, made.get(), revision);
        return made;
    }
    if (SurfacePtr found = Find(key, revision))
        return found;
    // Old rasters go before the new one is made, which keeps the peak down. The size is an
    // estimate of 4 bytes per pixel, 2000000 for 1000x500; Insert counts the real size later.
    MakeRoom(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    SurfacePtr surface = OpaqueAsRgb(picture.RasterizeWith(*this, width, height, flipX, flipY));
    if (!surface)
        return nullptr;
    // Smaller rasters leave the picture's flag as it was, so a small size cannot undo what a large
    // one showed.
    if (static_cast<long>(width) * height >= OpaqueCheckPixels)
        picture.NoteOpaque(FullyOpaque(surface.get()));
    Store(key, surface.get(), revision);
    return surface;
}

// An entry of another revision counts as a miss but stays in place until Store replaces it or it
// is evicted.
SurfacePtr PictureCache::Find(const std::string& key, std::uint64_t revision) {
    auto it = entries_.find(key);
    if (it == entries_.end() || it->second->revision != revision) {
        ++misses_;
        return nullptr;
    }
    ++hits_;
    // splice moves the node without copying it, so the iterators held in entries_ remain valid.
    lru_.splice(lru_.begin(), lru_, it->second);
    return ShareSurface(it->second->surface.get());
}

void PictureCache::Store(const std::string& key, cairo_surface_t* surface, std::uint64_t revision) {
    if (!surface)
        return;
    // The old entry must go first: Insert would repoint the map, leaving the old node in lru_ with
    // its bytes still counted.
    Erase(key);
    Insert(key, ShareSurface(surface), revision);
}

void PictureCache::Erase(const std::string& key) {
    if (auto it = entries_.find(key); it != entries_.end()) {
        bytes_ -= it->second->bytes;
        lru_.erase(it->second);
        entries_.erase(it);
    }
}

void PictureCache::Insert(std::string key, SurfacePtr surface, std::uint64_t revision) {
    const std::size_t bytes = SurfaceBytes(surface.get());
    // The node keeps its own copy of the key so that DropOldest can find the map entry from the
    // list end. It must be in the list before the map takes lru_.begin().
    lru_.push_front({key, std::move(surface), bytes, revision});
    entries_[std::move(key)] = lru_.begin();
    bytes_ += bytes;
    Evict();
}

// Needs a non-empty list, which both callers check. The map entry is erased before pop_back
// because last.key lives in the node being removed.
void PictureCache::DropOldest() {
    Entry& last = lru_.back();
    bytes_ -= last.bytes;
    entries_.erase(last.key);
    lru_.pop_back();
}

void PictureCache::Evict() {
    // The newest raster always stays, even when it alone exceeds the budget: it is about to be drawn.
    while (bytes_ > budget_ && lru_.size() > 1)
        DropOldest();
}

// Unlike Evict, this may empty the cache, since the raster it makes room for is not in it yet.
// With a budget of 10, 6 bytes held and 5 wanted, it drops entries until at most 5 remain.
void PictureCache::MakeRoom(std::size_t bytes) {
    while (!lru_.empty() && bytes_ + bytes > budget_)
        DropOldest();
}

// A smaller budget takes effect at once, down to the single newest raster.
void PictureCache::SetBudget(std::size_t bytes) {
    budget_ = bytes;
    Evict();
}

// Remembers the last form asked for under each key and answers true only when it changes: forms a,
// a, b, b for one key give false, false, true, false. After the record starts over, a known key
// counts as new and gives false once.
bool PictureCache::AskedInAnotherForm(const std::string& key, std::string_view form) {
    // Keys are few (a picture's shapes times its sizes); the record only ever starts over.
    constexpr std::size_t MostKeys = 4096;
    if (forms_.size() >= MostKeys)
        forms_.clear();
    auto [it, added] = forms_.try_emplace(key, form);
    if (added || it->second == form)
        return false;
    it->second = form;
    return true;
}

// The budget and the hit and miss counts are kept.
void PictureCache::Clear() {
    forms_.clear();
    entries_.clear();
    lru_.clear();
    bytes_ = 0;
}

} // namespace tk
