// The flash material of the cairo painter: the picture as it is, then, inside the picture's own
// shape, the added main colour and a soft band of light that sweeps across it.

#include "toolkit/CairoPainter.h"
#include "toolkit/Material.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tk {

void CairoPainter::DrawPictureWithMaterial(const Picture& picture, const Rect& dest, bool flipX, bool flipY,
                                           const Material& material, double time) {
    DrawPicture(picture, dest, flipX, flipY);
    if (!material.IsFlash() || Opacity() <= 0 || dest.width <= 0 || dest.height <= 0)
        return;
    const Color main = material.GetColor("_MainColor");
    const float progress = material.FlashProgress(time);
    if (main.a <= 0 && progress < 0)
        return;

    cairo_save(cr_);
    // The picture's shape, opacity included, drawn once more into a group no larger than it.
    cairo_new_path(cr_);
    cairo_rectangle(cr_, dest.x, dest.y, dest.width, dest.height);
    cairo_clip(cr_);
    cairo_push_group(cr_);
    DrawPicture(picture, dest, flipX, flipY);
    cairo_pattern_t* shape = cairo_pop_group(cr_);
    if (main.a > 0) {
        cairo_set_operator(cr_, CAIRO_OPERATOR_ADD);
        cairo_set_source_rgba(cr_, main.r, main.g, main.b, main.a);
        cairo_mask(cr_, shape);
    }
    if (progress >= 0)
        DrawFlashBand(dest, material, progress, shape);
    cairo_pattern_destroy(shape);
    cairo_restore(cr_);
}

void CairoPainter::DrawFlashBand(const Rect& dest, const Material& material, float progress,
                                 cairo_pattern_t* shape) {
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
    cairo_pattern_t* band = cairo_pattern_create_linear(nx * a, ny * a, nx * b, ny * b);
    cairo_pattern_add_color_stop_rgba(band, 0, flash.r, flash.g, flash.b, 0);
    cairo_pattern_add_color_stop_rgba(band, 0.5, flash.r, flash.g, flash.b, flash.a);
    cairo_pattern_add_color_stop_rgba(band, 1, flash.r, flash.g, flash.b, 0);
    cairo_set_operator(cr_, CAIRO_OPERATOR_OVER);
    cairo_set_source(cr_, band);
    cairo_mask(cr_, shape);
    cairo_pattern_destroy(band);
}

} // namespace tk
