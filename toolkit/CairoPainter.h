#pragma once

#include "toolkit/CairoPtr.h"
#include "toolkit/Fonts.h"
#include "toolkit/Painter.h"
#include "toolkit/PictureCache.h"

#include <array>
#include <cairo.h>
#include <vector>

namespace eng {
class RenderTarget;
}

namespace tk {

/// The cairo implementation of Painter. Pictures and texts are rasterised at the exact device
/// pixel size they are drawn at and kept in a PictureCache; where the transform is a pure
/// translation (and scale already folded into the raster size) the raster is composed 1:1 at
/// whole device pixels, otherwise it is drawn transformed with a bilinear filter.
class CairoPainter final : public Painter {
public:
    /// How the painter drew so far; tests and benchmarks read it.
    struct Stats {
        int blits = 0;       ///< rasters composed 1:1
        int scaledDraws = 0; ///< rasters drawn through a rotating or skewing transform
        int vectorDraws = 0; ///< pictures drawn as vectors because a raster would be huge
        int textBlits = 0;   ///< texts composed 1:1 from a cached raster
        int textDraws = 0;   ///< texts drawn as glyphs through a rotating or skewing transform
        int sprites = 0;     ///< particles drawn
    };

    /// Paints into a render target; `scale` is device pixels per UI unit.
    CairoPainter(eng::RenderTarget& target, float scale, PictureCache& cache = PictureCache::Shared(),
                 Fonts& fonts = Fonts::Shared());
    /// Paints into a cairo context whose current transform maps UI units to its device.
    explicit CairoPainter(cairo_t* cr, PictureCache& cache = PictureCache::Shared(),
                          Fonts& fonts = Fonts::Shared());
    ~CairoPainter() override;
    CairoPainter(const CairoPainter&) = delete;
    CairoPainter& operator=(const CairoPainter&) = delete;

    void Save() override;
    void Restore() override;
    void Transform(const Affine& t) override;
    void ClipRect(const Rect& r) override;
    void MultiplyOpacity(float alpha) override;
    void Desaturate() override;

    void DrawPicture(const Picture& picture, const Rect& dest, bool flipX = false,
                     bool flipY = false) override;
    void DrawText(std::string_view text, const TextStyle& style, const Rect& box) override;
    Vec2 MeasureText(std::string_view text, const TextStyle& style, float maxWidth) override;
    void FillRect(const Rect& r, const Color& color, float radius = 0) override;
    void StrokeRect(const Rect& r, const Color& color, float lineWidth, float radius = 0) override;
    void FillEllipse(const Rect& r, const Color& color) override;
    // Materials and particles are drawn in CairoMaterial.cpp and CairoSprites.cpp.
    void DrawPictureWithMaterial(const Picture& picture, const Rect& dest, bool flipX, bool flipY,
                                 const Material& material, double time) override;
    void DrawSprites(std::span<const Sprite> sprites) override;
    void DrawRibbon(std::span<const RibbonPoint> points) override;

    /// The cairo context painted into.
    cairo_t* Context() const { return cr_.get(); }
    const Stats& GetStats() const { return stats_; }

private:
    struct State {
        float opacity = 1;
        bool grey = false;
    };
    // Elements nest far less deeply than this; deeper saves share the innermost state.
    static constexpr int MaxDepth = 64;
    State& Top() { return state_[static_cast<std::size_t>(depth_)]; }
    const State& Top() const { return state_[static_cast<std::size_t>(depth_)]; }
    float Opacity() const { return Top().opacity; }
    bool Grey() const { return Top().grey; }
    // Paints the group pushed by cairo_push_group, in grey when the state asks for it.
    void PaintGroup();
    float DeviceScale() const;
    void SetSource(const Color& color);
    void DrawSprite(const Sprite& sprite, const cairo_matrix_t& device, float deviceScale);
    // Saves the state, clips to `area` and pushes a group holding the picture there; the
    // caller pops the group and restores.
    void GroupOfPicture(const Rect& area, const Picture& picture, const Rect& dest, bool flipX, bool flipY);
    void DrawFlashBand(const Picture& picture, const Rect& dest, bool flipX, bool flipY,
                       const Material& material, float progress);
    void RoundedRectPath(const Rect& r, float radius);
    bool FillLargeAlignedRect(const Rect& r, const Color& color);
    std::shared_ptr<const TextLayout> FitLayout(std::string_view text, const TextStyle& style,
                                                const Rect& box, float scale);

    CairoPtr cr_;
    SurfacePtr surface_; // set when painting into a render target
    eng::RenderTarget* target_ = nullptr;
    PictureCache& cache_;
    Fonts& fonts_;
    // A fixed stack, so that painting a frame allocates nothing for it.
    std::array<State, MaxDepth> state_{};
    int depth_ = 0;
    int overflow_ = 0;
    Stats stats_;
};

} // namespace tk
