// The flash material of the cairo painter: the picture as it is, then, inside the picture's own
// shape, the added main colour and a soft band of light that sweeps across it.

#include "toolkit/CairoPainter.h"
#include "toolkit/CairoPtr.h"
#include "toolkit/Material.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace tk {

namespace {

// The part of `dest` between the two lines {p : p.n = a} and {p : p.n = b}, as a box: the box's
// own width where the band runs along it, its x range across its height otherwise.
Rect BandBounds(const Rect& dest, double nx, double ny, double a, double b) {
    if (std::abs(nx) < 0.2)
        return dest;
    const double top = dest.y, bottom = dest.y + dest.height;
    double lo = dest.x + dest.width, hi = dest.x;
    for (double along : {a, b})
        for (double y : {top, bottom}) {
            const double x = (along - y * ny) / nx;
            lo = std::min(lo, x);
            hi = std::max(hi, x);
        }
    lo = std::max<double>(lo - 1, dest.x);
    hi = std::min<double>(hi + 1, dest.x + dest.width);
    return {static_cast<float>(lo), dest.y, static_cast<float>(std::max(hi - lo, 0.0)), dest.height};
}

constexpr int BandTexels = 64;

// The band's colour across its width, clear at both edges, brightest in the middle; made again
// only when the colour changes.
cairo_surface_t* BandProfile(const Color& flash) {
    static SurfacePtr profile;
    static Color made{-1, -1, -1, -1};
    if (profile && made == flash)
        return profile.get();
    profile.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, BandTexels, 1));
    auto* row = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(profile.get()));
    auto byte = [](double v) {
        return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255));
    };
    for (int i = 0; i < BandTexels; ++i) {
        const double t = (i + 0.5) / BandTexels;
        const double alpha = flash.a * std::max(0.0, 1 - std::abs(2 * t - 1));
        row[i] = (byte(alpha) << 24) | (byte(flash.r * alpha) << 16) | (byte(flash.g * alpha) << 8) |
                 byte(flash.b * alpha);
    }
    cairo_surface_mark_dirty(profile.get());
    made = flash;
    return profile.get();
}

} // namespace

void CairoPainter::GroupOfPicture(const Rect& area, const Picture& picture, const Rect& dest, bool flipX,
                                  bool flipY) {
    cairo_save(cr_.get());
    cairo_new_path(cr_.get());
    cairo_rectangle(cr_.get(), area.x, area.y, area.width, area.height);
    cairo_clip(cr_.get());
    cairo_push_group(cr_.get());
    DrawPicture(picture, dest, flipX, flipY);
}

void CairoPainter::DrawPictureWithMaterial(const Picture& picture, const Rect& dest, bool flipX, bool flipY,
                                           const Material& material, double time) {
    DrawPicture(picture, dest, flipX, flipY);
    if (!material.IsFlash() || Opacity() <= 0 || dest.width <= 0 || dest.height <= 0)
        return;
    const Color main = material.GetColor("_MainColor");
    if (main.a > 0) {
        // The picture's shape, opacity included, drawn once more into a group no larger than it,
        // and the main colour added through it.
        GroupOfPicture(dest, picture, dest, flipX, flipY);
        const PatternPtr shape(cairo_pop_group(cr_.get()));
        cairo_set_operator(cr_.get(), CAIRO_OPERATOR_ADD);
        cairo_set_source_rgba(cr_.get(), main.r, main.g, main.b, main.a);
        cairo_mask(cr_.get(), shape.get());
        cairo_restore(cr_.get());
    }
    const float progress = material.FlashProgress(time);
    if (progress >= 0)
        DrawFlashBand(picture, dest, flipX, flipY, material, progress);
}

void CairoPainter::DrawFlashBand(const Picture& picture, const Rect& dest, bool flipX, bool flipY,
                                 const Material& material, float progress) {
    const Color flash = material.GetColor("_FlashColor");
    const float width = std::max(material.GetFloat("_Width"), 0.0f) * dest.width;
    if (flash.a <= 0 || width <= 0)
        return;
    // The band runs at the angle (counter-clockwise on screen, where y grows downwards) and
    // travels along its normal from the corner where it first touches the picture to the
    // corner where it leaves it.
    const double angle = material.GetFloat("_Angle") * std::numbers::pi / 180.0;
    const double nx = std::sin(angle), ny = std::cos(angle);
    const double corners[4] = {dest.x * nx + dest.y * ny, (dest.x + dest.width) * nx + dest.y * ny,
                               dest.x * nx + (dest.y + dest.height) * ny,
                               (dest.x + dest.width) * nx + (dest.y + dest.height) * ny};
    const double from = *std::min_element(corners, corners + 4) - width / 2;
    const double to = *std::max_element(corners, corners + 4) + width / 2;
    const double centre = from + (to - from) * progress;
    const double a = centre - width / 2, b = centre + width / 2;

    // Only the strip the band crosses is worked on: the picture's shape drawn into a group of
    // that strip, the band's light put into it (IN), which leaves the rest of the strip clear,
    // and the group then laid over the picture.
    const Rect strip = BandBounds(dest, nx, ny, a, b);
    if (strip.width <= 0 || strip.height <= 0)
        return;
    GroupOfPicture(strip, picture, dest, flipX, flipY);
    // The band's profile across its width comes from a one-row raster, stretched along the
    // band's normal: sampling it costs far less per pixel than working a gradient out.
    const PatternPtr band(cairo_pattern_create_for_surface(BandProfile(flash)));
    cairo_matrix_t m;
    const double scale = BandTexels / (b - a);
    // Across the band.get(): the profile; along it: the one row, padded (which keeps the matrix
    // invertible, as cairo needs).
    cairo_matrix_init(&m, nx * scale, -ny, ny * scale, nx, -a * scale, 0);
    cairo_pattern_set_matrix(band.get(), &m);
    cairo_pattern_set_extend(band.get(), CAIRO_EXTEND_PAD);
    cairo_pattern_set_filter(band.get(), CAIRO_FILTER_FAST);
    cairo_set_operator(cr_.get(), CAIRO_OPERATOR_IN);
    cairo_set_source(cr_.get(), band.get());
    cairo_paint(cr_.get());
    cairo_pop_group_to_source(cr_.get());
    cairo_paint(cr_.get());
    cairo_restore(cr_.get());
}

} // namespace tk
