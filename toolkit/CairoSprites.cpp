// Particles and trails of the cairo painter. A particle is one composite of a raster at whole
// device pixels: built-in shapes as alpha masks drawn in the particle's colour, pictures as they
// are (or as masks when tinted). Rasters are made once per whole pixel size, turn (in steps of
// 360 / 32 degrees) and stretch (in steps of a tenth, a quarter above 1) and kept, because
// compositing a raster that is already turned is many times cheaper than turning it for every
// pixel of every frame. Once the rasters in use exist, drawing allocates nothing of its own.

#include "toolkit/CairoPainter.h"
#include "toolkit/CairoPtr.h"
#include "toolkit/PictureCache.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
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
        const PatternPtr glow(cairo_pattern_create_radial(0.5, 0.5, 0, 0.5, 0.5, 0.5));
        cairo_pattern_add_color_stop_rgba(glow.get(), 0, 1, 1, 1, 1);
        cairo_pattern_add_color_stop_rgba(glow.get(), 0.35, 1, 1, 1, 0.55);
        cairo_pattern_add_color_stop_rgba(glow.get(), 1, 1, 1, 1, 0);
        cairo_set_source(cr, glow.get());
        cairo_paint(cr);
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

// How a raster is turned and stretched, in the steps rasters are kept for.
struct RasterPose {
    int pixels = 1;   // height before turning
    int turn = 0;     // steps of TurnStep degrees
    int stretch = 10; // width in tenths of the height below 1, in quarters (plus 10) above
};

constexpr int TurnSteps = 32;
constexpr double TurnStep = 360.0 / TurnSteps;
constexpr std::size_t RasterBudget = 24u << 20;

// Whole pixels up to 64, then every fourth, so that a growing particle reuses a few rasters.
int PixelStep(double wanted) {
    const int whole = std::max(1, static_cast<int>(std::lround(wanted)));
    return whole <= 64 ? whole : std::min(MaxMaskPixels, (whole + 2) / 4 * 4);
}

RasterPose PoseOf(const Sprite& sprite, double wanted) {
    RasterPose pose;
    pose.pixels = PixelStep(wanted);
    if (!TurnsAlike(sprite.shape)) {
        const int turn = static_cast<int>(std::lround(sprite.rotation / TurnStep)) % TurnSteps;
        pose.turn = turn < 0 ? turn + TurnSteps : turn;
    }
    const float w = sprite.widthScale;
    if (w < 1)
        pose.stretch = std::clamp(static_cast<int>(std::lround(w * 10)), 1, 10);
    else if (w > 1)
        pose.stretch = 10 + std::clamp(static_cast<int>(std::lround((w - 1) * 4)), 0, 20);
    return pose;
}

double StretchOf(const RasterPose& pose) {
    return pose.stretch <= 10 ? pose.stretch / 10.0 : 1 + (pose.stretch - 10) / 4.0;
}

std::uint32_t KeyOf(int shape, const RasterPose& pose) {
    return (static_cast<std::uint32_t>(shape) << 24) | (static_cast<std::uint32_t>(pose.pixels) << 12) |
           (static_cast<std::uint32_t>(pose.turn) << 6) | static_cast<std::uint32_t>(pose.stretch);
}

// A raster of `width` x `height` (the natural box at its pose's size) turned and stretched
// about its centre, as large as its turned box; `draw` paints into the unit box.
template <class Draw>
SurfacePtr Posed(cairo_format_t format, double width, double height, const RasterPose& pose, Draw&& draw) {
    const double angle = pose.turn * TurnStep * std::numbers::pi / 180.0;
    const double w = width * StretchOf(pose), h = height;
    const double c = std::abs(std::cos(angle)), s = std::abs(std::sin(angle));
    const int bw = static_cast<int>(std::ceil(w * c + h * s)) + 2,
              bh = static_cast<int>(std::ceil(w * s + h * c)) + 2;
    SurfacePtr surface(cairo_image_surface_create(format, bw, bh));
    const CairoPtr cr(cairo_create(surface.get()));
    cairo_translate(cr.get(), bw / 2.0, bh / 2.0);
    cairo_rotate(cr.get(), angle);
    cairo_translate(cr.get(), -w / 2, -h / 2);
    cairo_scale(cr.get(), w, h);
    draw(cr.get());
    return surface;
}

// Rasters of the built-in shapes and of particle pictures, by pose, within a memory budget.
class SpriteRasters {
public:
    static SpriteRasters& Shared() {
        static SpriteRasters rasters;
        return rasters;
    }

    SpriteRasters() { shapes_.reserve(8192); }

    cairo_surface_t* Mask(eng::ParticleShape shape, const RasterPose& pose) {
        SurfacePtr& slot = Slot(shapes_, KeyOf(static_cast<int>(shape), pose));
        if (!slot) {
            slot = Posed(CAIRO_FORMAT_A8, pose.pixels, pose.pixels, pose, [shape](cairo_t* cr) {
                cairo_set_source_rgba(cr, 1, 1, 1, 1);
                PaintShape(cr, shape);
            });
            Count(slot.get());
        }
        return slot.get();
    }

    cairo_surface_t* Picture(const RasterPicture& picture, const RasterPose& pose) {
        auto& poses = pictures_[picture.CacheKey()];
        SurfacePtr& slot = Slot(poses, KeyOf(0, pose));
        if (!slot) {
            const Vec2 natural = picture.Size();
            const double width = pose.pixels * natural.x / std::max(natural.y, 1e-3f);
            const int rw = std::clamp(static_cast<int>(std::lround(width)), 1, 4 * MaxMaskPixels);
            SurfacePtr upright = picture.Rasterize(rw, pose.pixels, false, false);
            if (!upright)
                return nullptr;
            slot = Posed(CAIRO_FORMAT_ARGB32, rw, pose.pixels, pose, [&](cairo_t* cr) {
                cairo_scale(cr, 1.0 / rw, 1.0 / pose.pixels);
                cairo_set_source_surface(cr, upright.get(), 0, 0);
                cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
                cairo_paint(cr);
            });
            Count(slot.get());
        }
        return slot.get();
    }

private:
    using Poses = std::unordered_map<std::uint32_t, SurfacePtr>;

    SurfacePtr& Slot(Poses& poses, std::uint32_t key) {
        // Rasters of sizes that came and went are let go all at once when they grow too many.
        if (bytes_ > RasterBudget) {
            shapes_.clear();
            pictures_.clear();
            bytes_ = 0;
            shapes_.reserve(8192);
        }
        return poses[key];
    }
    void Count(cairo_surface_t* surface) {
        if (surface != nullptr)
            bytes_ += static_cast<std::size_t>(cairo_image_surface_get_stride(surface)) *
                      static_cast<std::size_t>(cairo_image_surface_get_height(surface));
    }

    Poses shapes_;
    std::unordered_map<std::string, Poses> pictures_;
    std::size_t bytes_ = 0;
};

} // namespace

void CairoPainter::DrawSprites(std::span<const Sprite> sprites) {
    if (sprites.empty() || Opacity() <= 0)
        return;
    cairo_matrix_t device;
    cairo_get_matrix(cr_.get(), &device);
    const float deviceScale = DeviceScale();
    if (deviceScale <= 0)
        return;
    cairo_save(cr_.get());
    cairo_identity_matrix(cr_.get());
    for (const Sprite& sprite : sprites)
        DrawSprite(sprite, device, deviceScale);
    cairo_restore(cr_.get());
}

void CairoPainter::DrawSprite(const Sprite& sprite, const cairo_matrix_t& device, float deviceScale) {
    double cx = sprite.center.x, cy = sprite.center.y;
    cairo_matrix_transform_point(&device, &cx, &cy);
    const double wanted = sprite.size * deviceScale;
    if (wanted < 0.5)
        return;
    const RasterPose pose = PoseOf(sprite, wanted);
    const double alpha = sprite.color.a * Opacity();

    cairo_surface_t* raster = nullptr;
    bool isMask = true;
    if (sprite.shape == eng::ParticleShape::Picture) {
        const auto* picture = dynamic_cast<const RasterPicture*>(sprite.picture);
        if (picture == nullptr || (raster = SpriteRasters::Shared().Picture(*picture, pose)) == nullptr)
            return;
        isMask = sprite.tint;
    } else {
        raster = SpriteRasters::Shared().Mask(sprite.shape, pose);
    }
    ++stats_.sprites;
    const int rw = cairo_image_surface_get_width(raster), rh = cairo_image_surface_get_height(raster);
    if (isMask)
        cairo_set_source_rgba(cr_.get(), sprite.color.r, sprite.color.g, sprite.color.b, alpha);
    if (wanted <= MaxMaskPixels + 2) {
        const double x = std::round(cx - rw / 2.0), y = std::round(cy - rh / 2.0);
        if (isMask) {
            cairo_mask_surface(cr_.get(), raster, x, y);
        } else {
            cairo_set_source_surface(cr_.get(), raster, x, y);
            cairo_paint_with_alpha(cr_.get(), alpha);
        }
        return;
    }
    // Larger than the largest raster: the raster scaled up about the particle's centre.
    const double scale = wanted / pose.pixels;
    cairo_matrix_t m;
    cairo_matrix_init_translate(&m, cx, cy);
    cairo_matrix_scale(&m, scale, scale);
    cairo_matrix_translate(&m, -rw / 2.0, -rh / 2.0);
    cairo_matrix_invert(&m);
    const PatternPtr pattern(cairo_pattern_create_for_surface(raster));
    cairo_pattern_set_matrix(pattern.get(), &m);
    cairo_pattern_set_filter(pattern.get(), CAIRO_FILTER_BILINEAR);
    if (isMask) {
        cairo_mask(cr_.get(), pattern.get());
    } else {
        cairo_set_source(cr_.get(), pattern.get());
        cairo_paint_with_alpha(cr_.get(), alpha);
    }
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
    cairo_new_path(cr_.get());
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Vec2 n = normalAt(i) * (points[i].width / 2);
        const Vec2 p = points[i].position + n;
        if (i == 0)
            cairo_move_to(cr_.get(), p.x, p.y);
        else
            cairo_line_to(cr_.get(), p.x, p.y);
    }
    // A round cap in front of the head, from its left edge to its right.
    const RibbonPoint& head = points.back();
    const Vec2 headNormal = normalAt(points.size() - 1);
    const double side = std::atan2(headNormal.y, headNormal.x);
    cairo_arc_negative(cr_.get(), head.position.x, head.position.y, head.width / 2, side, side - Pi);
    for (std::size_t i = points.size(); i-- > 0;) {
        const Vec2 p = points[i].position - normalAt(i) * (points[i].width / 2);
        cairo_line_to(cr_.get(), p.x, p.y);
    }
    cairo_close_path(cr_.get());
    const RibbonPoint& tail = points.front();
    const RibbonPoint& middle = points[points.size() / 2];
    const PatternPtr shade(
        cairo_pattern_create_linear(tail.position.x, tail.position.y, head.position.x, head.position.y));
    const double opacity = Opacity();
    for (const auto& [at, point] : {std::pair{0.0, &tail}, std::pair{0.5, &middle}, std::pair{1.0, &head}})
        cairo_pattern_add_color_stop_rgba(shade.get(), at, point->color.r, point->color.g, point->color.b,
                                          point->color.a * opacity);
    cairo_set_source(cr_.get(), shade.get());
    cairo_fill(cr_.get());
}

} // namespace tk
