#pragma once

#include "engine/PngCodec.h"
#include "face/PartArt.h"
#include "face/PartRasterCache.h"
#include "toolkit/Geometry.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace eng {
class RenderTarget;
class Texture;
} // namespace eng

namespace mivo {

struct FaceColorRole;
struct SaveInfo;

/// Whether a face picture shows its background part or leaves it out (transparent).
enum class FaceBackground : std::uint8_t { Shown, Transparent };
/// Whether a face picture carries the app's watermark.
enum class FaceWatermark : std::uint8_t { Shown, Hidden };

/// What a picture of a face looks like.
struct FaceRenderOptions {
    /// Width and height in pixels, 1 to FaceRenderer::MaxSize.
    int size = 1024;
    FaceBackground background = FaceBackground::Shown;
    FaceWatermark watermark = FaceWatermark::Hidden;
};

/// Draws a face from its vector parts, off screen and at any size, as the editor shows it: each
/// placed part at its offset and scale, pairs mirrored, every part in the face's colours, the
/// whole clipped to the drawing area's square. The result is a raster (premultiplied ARGB, as
/// the renderer's targets hold it), PNG bytes, or a standalone SVG document that renders to
/// the same picture.
///
/// Construct it where the tables may load (the main thread, or before worker threads start):
/// it reads the part tables and every part picture once. After that every const member may be
/// called from any number of threads at once. A call keeps its state to itself; the shared
/// caches (part rasters, colour style sheets) are guarded, and each part is rasterised once
/// per pixel size and colour and reused by every later picture.
class FaceRenderer {
public:
    /// The side of the drawing area that part offsets are measured in, UI units.
    static constexpr float AreaSide = 600;
    /// Largest picture side, pixels.
    static constexpr int MaxSize = 4096;

    /// Loads the part tables and the pictures of package "Game".
    FaceRenderer();
    ~FaceRenderer();
    FaceRenderer(const FaceRenderer&) = delete;
    FaceRenderer& operator=(const FaceRenderer&) = delete;

    /// The renderer the app's windows share, made on first use (on the main thread).
    static const FaceRenderer& Shared();

    /// Draws the face into `target`, which is resized to the picture's size and cleared. False
    /// (and `target` left empty) when the size is out of range.
    bool Render(const SaveInfo& face, const FaceRenderOptions& options, eng::RenderTarget& target) const;
    /// The picture as a straight RGBA texture; empty when the size is out of range.
    eng::Texture RenderTexture(const SaveInfo& face, const FaceRenderOptions& options) const;
    /// The picture as PNG bytes; empty when the size is out of range.
    std::vector<std::uint8_t> RenderPng(const SaveInfo& face, const FaceRenderOptions& options,
                                        eng::PngOptions png = {}) const;
    /// The picture as a standalone SVG document (no external references) of the requested size;
    /// empty when the size is out of range.
    std::string RenderSvg(const SaveInfo& face, const FaceRenderOptions& options) const;

    /// True when a part of that name exists.
    bool Knows(std::string_view part) const;
    /// The names of the face's parts that no part of the tables has (they are left out of the
    /// picture, as the editor leaves them out).
    std::vector<std::string> UnknownParts(const SaveInfo& face) const;
    /// The part rasters made so far, for benchmarks and tests.
    const PartRasterCache& Cache() const { return cache_; }
    /// Limits the memory of the part rasters (a long-running service keeps less than a batch).
    void SetCacheBudget(std::size_t bytes) const { cache_.SetBudget(bytes); }

private:
    struct Part {
        int layer = 0;
        int sex = 0;
        bool pair = false;
        const FaceColorRole* role = nullptr;
        PartArt art;
    };
    // One picture where it lies in the drawing area, UI units.
    struct Placement {
        const PartArt* art = nullptr;
        tk::Rect rect;
        bool flipX = false;
        std::string style;
    };

    std::vector<Placement> Place(const SaveInfo& face, const FaceRenderOptions& options) const;
    void PlaceWatermark(std::vector<Placement>& placements) const;
    std::string StyleFor(const Part& part, const SaveInfo& face) const;
    // Draws the face over `pixels`, options.size squared premultiplied ARGB words already
    // cleared; the size is in range.
    void Draw(const SaveInfo& face, const FaceRenderOptions& options, std::uint32_t* pixels) const;

    std::unordered_map<std::string, Part> parts_;
    std::optional<PartArt> watermark_;
    std::optional<PartArt> badge_;
    mutable PartRasterCache cache_;
    // Colour style sheets by role and colour: working one out reads the colour tables.
    mutable std::shared_mutex styleMutex_;
    mutable std::map<std::string, std::string, std::less<>> styles_;
};

} // namespace mivo
