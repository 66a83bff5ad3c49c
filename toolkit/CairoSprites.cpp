// Particles and trails of the cairo painter. Every built-in shape is rasterised once per whole
// pixel size as an alpha mask and pictures once per size as they are; a particle is then one
// composite of its mask in its colour, at whole pixels when it is upright and unscaled and
// through a transformed pattern otherwise. Once the sizes in use exist, drawing allocates
// nothing of its own.

#include "toolkit/CairoPainter.h"
#include "toolkit/PictureCache.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <unordered_map>
#include <vector>

namespace tk {

namespace {

constexpr int MaxMaskPixels = 256;
constexpr double Pi = std::numbers::pi;

// Traces a shape into the unit square of the current transform.
void TraceStar(cairo_t* cr, int points, double inner) {
    for (int i = 0; i < points * 2; ++i) {
        const double r = i % 2 == 0 ? 0.5 : 0.5 * inner;
        const double a = -Pi / 2 + i * Pi / points;
        const double x = 0.5 + r * std::cos(a), y = 0.5 + r * std::sin(a);
        if (i == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
}

void TraceHeart(cairo_t* cr) {
    cairo_move_to(cr, 0.5, 0.92);
    cairo_curve_to(cr, 0.1, 0.65, 0.0, 0.38, 0.12, 0.2);
    cairo_curve_to(cr, 0.26, 0.02, 0.46, 0.1, 0.5, 0.28);
    cairo_curve_to(cr, 0.54, 0.1, 0.74, 0.02, 0.88, 0.2);
    cairo_curve_to(cr, 1.0, 0.38, 0.9, 0.65, 0.5, 0.92);
    cairo_close_path(cr);
}

void PaintShape(cairo_t* cr, eng::ParticleShape shape) {
    using eng::ParticleShape;
    switch (shape) {
    case ParticleShape::Circle:
        cairo_arc(cr, 0.5, 0.5, 0.5, 0, 2 * Pi);
        cairo_fill(cr);
        break;
    case ParticleShape::Glow: {
        cairo_pattern_t* glow = cairo_pattern_create_radial(0.5, 0.5, 0, 0.5, 0.5, 0.5);
        cairo_pattern_add_color_stop_rgba(glow, 0, 1, 1, 1, 1);
        cairo_pattern_add_color_stop_rgba(glow, 0.35, 1, 1, 1, 0.55);
        cairo_pattern_add_color_stop_rgba(glow, 1, 1, 1, 1, 0);
        cairo_set_source(cr, glow);
        cairo_paint(cr);
        cairo_pattern_destroy(glow);
        break;
    }
    case ParticleShape::Star:
        TraceStar(cr, 5, 0.45);
        cairo_fill(cr);
        break;
    case ParticleShape::Sparkle:
        TraceStar(cr, 4, 0.22);
        cairo_fill(cr);
        break;
    case ParticleShape::Square:
        cairo_rectangle(cr, 0.08, 0.08, 0.84, 0.84);
        cairo_fill(cr);
        break;
    case ParticleShape::Confetti:
        cairo_rectangle(cr, 0.2, 0.0, 0.6, 1.0);
        cairo_fill(cr);
        break;
    case ParticleShape::Spark:
        cairo_move_to(cr, 0, 0.5);
        cairo_curve_to(cr, 0.3, 0.36, 0.7, 0.36, 1, 0.5);
        cairo_curve_to(cr, 0.7, 0.64, 0.3, 0.64, 0, 0.5);
        cairo_close_path(cr);
        cairo_fill(cr);
        break;
    case ParticleShape::Ring:
        cairo_set_line_width(cr, 0.16);
        cairo_arc(cr, 0.5, 0.5, 0.42, 0, 2 * Pi);
        cairo_stroke(cr);
        break;
    case ParticleShape::Heart:
        TraceHeart(cr);
        cairo_fill(cr);
        break;
    case ParticleShape::Picture:
        break;
    }
}

// Shapes that look the same however they are turned need no rotation.
bool TurnsAlike(eng::ParticleShape shape) {
    return shape == eng::ParticleShape::Circle || shape == eng::ParticleShape::Glow ||
           shape == eng::ParticleShape::Ring;
}

// Masks of the built-in shapes and rasters of particle pictures, by whole pixel size.
class SpriteRasters {
public:
    static SpriteRasters& Shared() {
        static SpriteRasters rasters;
        return rasters;
    }

    cairo_surface_t* Mask(eng::ParticleShape shape, int pixels) {
        SurfacePtr& slot = masks_[static_cast<std::size_t>(shape)][static_cast<std::size_t>(pixels)];
        if (!slot) {
            slot.reset(cairo_image_surface_create(CAIRO_FORMAT_A8, pixels, pixels));
            cairo_t* cr = cairo_create(slot.get());
            cairo_scale(cr, pixels, pixels);
            cairo_set_source_rgba(cr, 1, 1, 1, 1);
            PaintShape(cr, shape);
            cairo_destroy(cr);
        }
        return slot.get();
    }

    cairo_surface_t* Picture(const RasterPicture& picture, int height) {
        std::vector<SurfacePtr>& sizes = pictures_[picture.CacheKey()];
        if (sizes.empty())
            sizes.resize(MaxMaskPixels + 1);
        SurfacePtr& slot = sizes[static_cast<std::size_t>(height)];
        if (!slot) {
            const Vec2 natural = picture.Size();
            const int width =
                std::max(1, static_cast<int>(std::lround(height * natural.x / std::max(natural.y, 1e-3f))));
            slot = picture.Rasterize(std::min(width, 4 * MaxMaskPixels), height, false, false);
        }
        return slot.get();
    }

private:
    std::array<std::array<SurfacePtr, MaxMaskPixels + 1>, eng::BuiltInParticleShapes> masks_;
    std::unordered_map<std::string, std::vector<SurfacePtr>> pictures_;
};

} // namespace

void CairoPainter::DrawSprites(std::span<const Sprite> sprites) {
    if (sprites.empty() || Opacity() <= 0)
        return;
    cairo_matrix_t device;
    cairo_get_matrix(cr_, &device);
    const float deviceScale = DeviceScale();
    if (deviceScale <= 0)
        return;
    cairo_save(cr_);
    cairo_identity_matrix(cr_);
    for (const Sprite& sprite : sprites)
        DrawSprite(sprite, device, deviceScale);
    cairo_restore(cr_);
}

void CairoPainter::DrawSprite(const Sprite& sprite, const cairo_matrix_t& device, float deviceScale) {
    double cx = sprite.center.x, cy = sprite.center.y;
    cairo_matrix_transform_point(&device, &cx, &cy);
    const double wanted = sprite.size * deviceScale;
    if (wanted < 0.5)
        return;
    const int pixels = std::clamp(static_cast<int>(std::lround(wanted)), 1, MaxMaskPixels);
    const double alpha = sprite.color.a * Opacity();

    cairo_surface_t* raster = nullptr;
    bool isMask = true;
    if (sprite.shape == eng::ParticleShape::Picture) {
        const auto* picture = dynamic_cast<const RasterPicture*>(sprite.picture);
        if (picture == nullptr || (raster = SpriteRasters::Shared().Picture(*picture, pixels)) == nullptr)
            return;
        isMask = sprite.tint;
    } else {
        raster = SpriteRasters::Shared().Mask(sprite.shape, pixels);
    }
    const int rw = cairo_image_surface_get_width(raster), rh = cairo_image_surface_get_height(raster);
    if (isMask)
        cairo_set_source_rgba(cr_, sprite.color.r, sprite.color.g, sprite.color.b, alpha);
    ++stats_.sprites;

    const bool upright = (sprite.rotation == 0 || TurnsAlike(sprite.shape)) && sprite.widthScale == 1 &&
                         std::abs(wanted - pixels) < 0.5;
    if (upright) {
        const double x = std::round(cx - rw / 2.0), y = std::round(cy - rh / 2.0);
        if (isMask) {
            cairo_mask_surface(cr_, raster, x, y);
        } else {
            cairo_set_source_surface(cr_, raster, x, y);
            cairo_paint_with_alpha(cr_, alpha);
        }
        return;
    }
    // Turned, stretched or larger than the biggest raster: the raster through a transform that
    // maps the device onto it.
    const double scale = wanted / pixels;
    cairo_matrix_t m;
    cairo_matrix_init_translate(&m, cx, cy);
    cairo_matrix_rotate(&m, sprite.rotation * Pi / 180.0);
    cairo_matrix_scale(&m, scale * sprite.widthScale, scale);
    cairo_matrix_translate(&m, -rw / 2.0, -rh / 2.0);
    cairo_matrix_invert(&m);
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(raster);
    cairo_pattern_set_matrix(pattern, &m);
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_BILINEAR);
    if (isMask) {
        cairo_mask(cr_, pattern);
    } else {
        cairo_set_source(cr_, pattern);
        cairo_paint_with_alpha(cr_, alpha);
    }
    cairo_pattern_destroy(pattern);
}

void CairoPainter::DrawRibbon(std::span<const RibbonPoint> points) {
    if (points.size() < 2 || Opacity() <= 0)
        return;
    // One outline, left edge from tail to head and right edge back, shaded from the tail's
    // colour to the head's.
    auto normalAt = [&](std::size_t i) {
        const Vec2 a = points[i == 0 ? 0 : i - 1].position;
        const Vec2 b = points[i + 1 < points.size() ? i + 1 : i].position;
        const float dx = b.x - a.x, dy = b.y - a.y;
        const float length = std::hypot(dx, dy);
        return length > 1e-4f ? Vec2{-dy / length, dx / length} : Vec2{0, 0};
    };
    cairo_new_path(cr_);
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Vec2 n = normalAt(i) * (points[i].width / 2);
        const Vec2 p = points[i].position + n;
        if (i == 0)
            cairo_move_to(cr_, p.x, p.y);
        else
            cairo_line_to(cr_, p.x, p.y);
    }
    // A round cap in front of the head, from its left edge to its right.
    const RibbonPoint& head = points.back();
    const Vec2 headNormal = normalAt(points.size() - 1);
    const double side = std::atan2(headNormal.y, headNormal.x);
    cairo_arc_negative(cr_, head.position.x, head.position.y, head.width / 2, side, side - Pi);
    for (std::size_t i = points.size(); i-- > 0;) {
        const Vec2 p = points[i].position - normalAt(i) * (points[i].width / 2);
        cairo_line_to(cr_, p.x, p.y);
    }
    cairo_close_path(cr_);
    const RibbonPoint& tail = points.front();
    const RibbonPoint& middle = points[points.size() / 2];
    cairo_pattern_t* shade =
        cairo_pattern_create_linear(tail.position.x, tail.position.y, head.position.x, head.position.y);
    const double opacity = Opacity();
    for (const auto& [at, point] : {std::pair{0.0, &tail}, std::pair{0.5, &middle}, std::pair{1.0, &head}})
        cairo_pattern_add_color_stop_rgba(shade, at, point->color.r, point->color.g, point->color.b,
                                          point->color.a * opacity);
    cairo_set_source(cr_, shade);
    cairo_fill(cr_);
    cairo_pattern_destroy(shade);
}

} // namespace tk
