#pragma once

#include "toolkit/CairoPtr.h"
#include "toolkit/Painter.h"

#include <cairo.h>
#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace eng {
class Texture;
}

namespace tk {

class PictureCache;

/// A new reference to a surface (null stays null).
SurfacePtr ShareSurface(cairo_surface_t* surface);
/// A premultiplied ARGB32 surface with a texture's pixels; null for an empty texture.
SurfacePtr SurfaceFromTexture(const eng::Texture& texture);
/// Mirrors the transform of `cr` within a width x height area, so drawing into that area comes
/// out flipped as asked.
void MirrorTransform(cairo_t* cr, int width, int height, bool flipX, bool flipY);
/// Mirrors the pixels of an image surface in place.
void MirrorPixels(cairo_surface_t* surface, bool flipX, bool flipY);
/// `source` resampled to width x height (box-filtered when shrinking), mirrored as asked.
SurfacePtr ScaleSurface(cairo_surface_t* source, int width, int height, bool flipX, bool flipY);
/// An ARGB32 image surface without a transparent pixel as an RGB24 copy, which cairo composes as a
/// plain copy instead of blending it; any other surface as it is.
SurfacePtr OpaqueAsRgb(SurfacePtr surface);
/// Turns an ARGB32 image surface into shades of grey, in place (luminance, alpha kept).
void DesaturateSurface(cairo_surface_t* surface);
/// A grey copy of an ARGB32 image surface.
SurfacePtr DesaturatedCopy(cairo_surface_t* surface);

/// A picture the cairo renderer can rasterise: every picture made by LoadPictureFile and
/// PictureFromTexture is one.
class RasterPicture : public Picture {
public:
    /// A premultiplied ARGB32 raster of exactly width x height pixels showing the whole picture
    /// stretched to that size, mirrored as asked; null when the picture cannot be drawn.
    virtual SurfacePtr Rasterize(int width, int height, bool flipX, bool flipY) const = 0;
    /// The same raster, made by a picture that may keep in `cache`, within its budget, what
    /// makes its later rasters faster. By default Rasterize.
    virtual SurfacePtr RasterizeWith(PictureCache& cache, int width, int height, bool flipX,
                                     bool flipY) const;
    /// Draws the picture as vectors into the unit square of the current cairo transform (used
    /// when a raster would be far larger than what is visible). Rasters draw themselves scaled.
    virtual void DrawDirect(cairo_t* cr) const;
    /// Grows when the content changes (a texture that was written to); 0 for files.
    virtual std::uint64_t ContentRevision() const { return 0; }
};

/// Rasters of pictures and texts, each at the exact device pixel size it is drawn at, kept
/// within a memory budget; the least recently used rasters go first.
class PictureCache {
public:
    /// The most pixels one raster may have: 4096 x 4096 (64 MiB), twice a 4K portrait screen.
    /// The painter draws a picture that would need more as vectors; a larger raster is refused,
    /// so that no picture size, however it came about, can make us allocate gigabytes.
    static constexpr std::int64_t MaxRasterPixels = std::int64_t{4096} * 4096;

    /// The cache every painter uses unless given another.
    static PictureCache& Shared();

    explicit PictureCache(std::size_t budgetBytes = 96u << 20);
    ~PictureCache();
    PictureCache(const PictureCache&) = delete;
    PictureCache& operator=(const PictureCache&) = delete;

    /// The raster of `picture` at width x height pixels, made on first request; in shades of
    /// grey when asked (grayed elements). Null for an empty size or one beyond MaxRasterPixels.
    SurfacePtr Raster(const RasterPicture& picture, int width, int height, bool flipX, bool flipY,
                      bool grey = false);
    /// Any raster stored under a key of the caller's (text rasters); null when absent or when
    /// it was stored for another content revision.
    SurfacePtr Find(const std::string& key, std::uint64_t revision = 0);
    /// Stores a raster under a key of the caller's.
    void Store(const std::string& key, cairo_surface_t* surface, std::uint64_t revision = 0);

    /// Bytes of raster memory held.
    std::size_t Bytes() const { return bytes_; }
    /// Number of rasters held.
    std::size_t Count() const { return entries_.size(); }
    /// How many rasters were made (misses) and found (hits) so far.
    std::uint64_t Misses() const { return misses_; }
    std::uint64_t Hits() const { return hits_; }
    /// Notes that a raster of `key` (which need not be stored) was asked for in `form`; true when
    /// it was last asked for in another form. Lets a picture tell a raster asked for again in
    /// another colour, say, from a first one or one asked for again as it was. Forgotten by Clear.
    bool AskedInAnotherForm(const std::string& key, std::string_view form);
    /// Drops the least recently used rasters until `bytes` more fit in the budget: called
    /// before a raster is made, it keeps the memory held within the budget while it is made.
    void MakeRoom(std::size_t bytes);
    /// Limits the memory; shrinking evicts at once.
    void SetBudget(std::size_t bytes);
    /// Drops every raster.
    void Clear();

private:
    struct Entry {
        std::string key;
        SurfacePtr surface;
        std::size_t bytes;
        std::uint64_t revision;
    };
    using Lru = std::list<Entry>;
    void Insert(std::string key, SurfacePtr surface, std::uint64_t revision);
    void Erase(const std::string& key);
    void Evict();
    void DropOldest();

    std::size_t budget_;
    std::size_t bytes_ = 0;
    Lru lru_; // most recently used first
    std::unordered_map<std::string, Lru::iterator> entries_;
    std::uint64_t hits_ = 0;
    std::uint64_t misses_ = 0;
    std::string keyBuffer_;
    std::unordered_map<std::string, std::string> forms_;
};

} // namespace tk
