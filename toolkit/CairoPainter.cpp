#include "toolkit/CairoPainter.h"

#include "engine/Log.h"
#include "engine/RenderTarget.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <iterator>
#include <numbers>
#include <string>

namespace tk {

namespace {

// Rasters beyond this many pixels are only made when most of them are visible; a part pinched
// to many times the screen's size is drawn as vectors instead.
constexpr double LargeRasterPixels = 2048.0 * 2048.0;
constexpr int MaxRasterSide = 8192;

bool NearZero(double v) {
    return std::abs(v) < 1e-6;
}

std::uint32_t Pack(const Color& c) {
    auto b = [](float v) {
        return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    return (b(c.r) << 24) | (b(c.g) << 16) | (b(c.b) << 8) | b(c.a);
}

// The unit square of `dest` (optionally mirrored about its centre) as a device transform.
cairo_matrix_t DestMatrix(cairo_t* cr, const Rect& dest, bool flipX, bool flipY) {
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    cairo_matrix_t d;
    cairo_matrix_init(&d, dest.width, 0, 0, dest.height, dest.x, dest.y);
    if (flipX) {
        d.x0 += d.xx;
        d.xx = -d.xx;
    }
    if (flipY) {
        d.y0 += d.yy;
        d.yy = -d.yy;
    }
    cairo_matrix_t out;
    cairo_matrix_multiply(&out, &d, &m); // d first, then m
    return out;
}

// Draws a layout at the current point of `cr`: its outline first when it has one, so the fill
// covers the inner half of the stroke.
void ShowLayout(cairo_t* cr, PangoLayout* layout, const TextStyle& style, double strokePx) {
    if (strokePx > 0) {
        pango_cairo_layout_path(cr, layout);
        cairo_set_source_rgba(cr, style.strokeColor.r, style.strokeColor.g, style.strokeColor.b,
                              style.strokeColor.a);
        cairo_set_line_width(cr, 2 * strokePx);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
    }
    cairo_set_source_rgba(cr, style.color.r, style.color.g, style.color.b, style.color.a);
    pango_cairo_show_layout(cr, layout);
}

} // namespace

CairoPainter::CairoPainter(eng::RenderTarget& target, float scale, PictureCache& cache, Fonts& fonts)
    : target_(&target), cache_(cache), fonts_(fonts) {
    surface_.reset(cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(target.Data()),
                                                       CAIRO_FORMAT_ARGB32, target.Width(), target.Height(),
                                                       target.Stride()));
    cr_.reset(cairo_create(surface_.get()));
    cairo_scale(cr_.get(), scale, scale);
}

CairoPainter::CairoPainter(cairo_t* cr, PictureCache& cache, Fonts& fonts)
    : cr_(cairo_reference(cr)), cache_(cache), fonts_(fonts) {}

CairoPainter::~CairoPainter() {
    // The context goes first, so that the flush finds everything it drew in the surface.
    cr_.reset();
    if (surface_)
        cairo_surface_flush(surface_.get());
    surface_.reset();
    if (target_)
        target_->MarkChanged();
}

void CairoPainter::Save() {
    cairo_save(cr_.get());
    if (depth_ + 1 < MaxDepth) {
        const State top = Top();
        ++depth_;
        Top() = top;
    } else {
        ++overflow_;
    }
}

void CairoPainter::Restore() {
    if (depth_ == 0 && overflow_ == 0) {
        ENG_ASSERT(!"Painter::Restore without a matching Save");
        return;
    }
    if (overflow_ > 0)
        --overflow_;
    else
        --depth_;
    cairo_restore(cr_.get());
}

void CairoPainter::Transform(const Affine& t) {
    cairo_matrix_t m;
    cairo_matrix_init(&m, t.a, t.b, t.c, t.d, t.tx, t.ty);
    // A degenerate transform (scale 0) would put cairo into an error state for good; nothing
    // drawn through it would be visible anyway, so collapse it to an empty clip instead.
    if (cairo_matrix_invert(&m) != CAIRO_STATUS_SUCCESS) {
        cairo_new_path(cr_.get());
        cairo_rectangle(cr_.get(), 0, 0, 0, 0);
        cairo_clip(cr_.get());
        return;
    }
    cairo_matrix_init(&m, t.a, t.b, t.c, t.d, t.tx, t.ty);
    cairo_transform(cr_.get(), &m);
}

void CairoPainter::ClipRect(const Rect& r) {
    cairo_new_path(cr_.get());
    cairo_rectangle(cr_.get(), r.x, r.y, std::max(r.width, 0.0f), std::max(r.height, 0.0f));
    cairo_clip(cr_.get());
}

void CairoPainter::MultiplyOpacity(float alpha) {
    Top().opacity *= std::clamp(alpha, 0.0f, 1.0f);
}

void CairoPainter::Desaturate() {
    Top().grey = true;
}

void CairoPainter::PaintGroup() {
    const PatternPtr group(cairo_pop_group(cr_.get()));
    if (Grey()) {
        cairo_surface_t* surface = nullptr;
        if (cairo_pattern_get_surface(group.get(), &surface) == CAIRO_STATUS_SUCCESS)
            DesaturateSurface(surface);
    }
    cairo_set_source(cr_.get(), group.get());
    cairo_paint_with_alpha(cr_.get(), Opacity());
}

float CairoPainter::DeviceScale() const {
    cairo_matrix_t m;
    cairo_get_matrix(cr_.get(), &m);
    return static_cast<float>(std::sqrt(std::abs(m.xx * m.yy - m.xy * m.yx)));
}

void CairoPainter::SetSource(const Color& c) {
    if (Grey()) {
        const double l = 0.299 * c.r + 0.587 * c.g + 0.114 * c.b;
        cairo_set_source_rgba(cr_.get(), l, l, l, c.a * Opacity());
    } else {
        cairo_set_source_rgba(cr_.get(), c.r, c.g, c.b, c.a * Opacity());
    }
}

void CairoPainter::DrawPicture(const Picture& picture, const Rect& dest, bool flipX, bool flipY) {
    const auto* raster = dynamic_cast<const RasterPicture*>(&picture);
    const Vec2 natural = picture.Size();
    if (!raster || Opacity() <= 0 || dest.width == 0 || dest.height == 0 || natural.x <= 0 || natural.y <= 0)
        return;
    double cx0, cy0, cx1, cy1;
    cairo_clip_extents(cr_.get(), &cx0, &cy0, &cx1, &cy1);
    if (cx1 <= cx0 || cy1 <= cy0)
        return;

    const cairo_matrix_t d = DestMatrix(cr_.get(), dest, flipX, flipY);
    cairo_save(cr_.get());
    cairo_identity_matrix(cr_.get());
    double vx0, vy0, vx1, vy1; // the clip in device pixels
    cairo_clip_extents(cr_.get(), &vx0, &vy0, &vx1, &vy1);

    if (NearZero(d.yx) && NearZero(d.xy)) {
        // Axis-aligned: a raster of the exact device size, composed at whole pixels.
        // The size is rounded on its own, not from rounded edges, so a picture that moves by
        // fractions of a pixel keeps one raster.
        const bool fx = d.xx < 0, fy = d.yy < 0;
        const long pw = std::lround(std::abs(d.xx)), ph = std::lround(std::abs(d.yy));
        const long left = std::lround(std::min(d.x0, d.x0 + d.xx)),
                   top = std::lround(std::min(d.y0, d.y0 + d.yy));
        const long right = left + pw, bottom = top + ph;
        const bool visible = right > vx0 && left < vx1 && bottom > vy0 && top < vy1;
        const double visibleArea = (std::min<double>(right, vx1) - std::max<double>(left, vx0)) *
                                   (std::min<double>(bottom, vy1) - std::max<double>(top, vy0));
        const double area = static_cast<double>(pw) * static_cast<double>(ph);
        if (pw > 0 && ph > 0 && visible) {
            if (pw > MaxRasterSide || ph > MaxRasterSide ||
                area > static_cast<double>(PictureCache::MaxRasterPixels) ||
                (area > LargeRasterPixels && area > 4 * visibleArea)) {
                cairo_set_matrix(cr_.get(), &d);
                cairo_push_group(cr_.get());
                raster->DrawDirect(cr_.get());
                PaintGroup();
                ++stats_.vectorDraws;
            } else if (SurfacePtr image = cache_.Raster(*raster, static_cast<int>(pw), static_cast<int>(ph),
                                                        fx, fy, Grey())) {
                cairo_set_source_surface(cr_.get(), image.get(), static_cast<double>(left),
                                         static_cast<double>(top));
                cairo_rectangle(cr_.get(), static_cast<double>(left), static_cast<double>(top),
                                static_cast<double>(pw), static_cast<double>(ph));
                cairo_clip(cr_.get());
                cairo_paint_with_alpha(cr_.get(), Opacity());
                ++stats_.blits;
            }
        }
    } else {
        // Rotated or skewed: a raster as large as the picture appears (within the raster
        // limit, which a huge picture meets at a lower resolution), drawn transformed.
        double sw = std::clamp(std::ceil(std::hypot(d.xx, d.yx)), 1.0, double{MaxRasterSide});
        double sh = std::clamp(std::ceil(std::hypot(d.xy, d.yy)), 1.0, double{MaxRasterSide});
        if (const double k = std::sqrt(static_cast<double>(PictureCache::MaxRasterPixels) / (sw * sh));
            k < 1) {
            sw = std::max(1.0, std::floor(sw * k));
            sh = std::max(1.0, std::floor(sh * k));
        }
        const int pw = static_cast<int>(sw);
        const int ph = static_cast<int>(sh);
        if (SurfacePtr image = cache_.Raster(*raster, pw, ph, false, false, Grey())) {
            cairo_matrix_t m;
            cairo_matrix_init(&m, d.xx / pw, d.yx / pw, d.xy / ph, d.yy / ph, d.x0, d.y0);
            cairo_set_matrix(cr_.get(), &m);
            cairo_set_source_surface(cr_.get(), image.get(), 0, 0);
            cairo_pattern_set_filter(cairo_get_source(cr_.get()), CAIRO_FILTER_BILINEAR);
            cairo_rectangle(cr_.get(), 0, 0, pw, ph);
            cairo_clip(cr_.get());
            cairo_paint_with_alpha(cr_.get(), Opacity());
            ++stats_.scaledDraws;
        }
    }
    cairo_restore(cr_.get());
}

std::shared_ptr<const TextLayout> CairoPainter::FitLayout(std::string_view text, const TextStyle& style,
                                                          const Rect& box, float scale) {
    auto layout = fonts_.Layout(text, style, box.width, scale);
    if (!style.shrinkToFit || box.width <= 0 || box.height <= 0)
        return layout;
    // Shrink the font until the text fits; wrapped text may re-wrap, so try a few times.
    TextStyle smaller = style;
    for (int attempt = 0; attempt < 6; ++attempt) {
        const float fit = std::min(box.width * scale / std::max(layout->Width(), 1e-3f),
                                   box.height * scale / std::max(layout->Height(), 1e-3f));
        if (fit >= 0.999f)
            break;
        smaller.size = std::max(smaller.size * std::min(fit, 0.97f), 1.0f);
        layout = fonts_.Layout(text, smaller, box.width, scale);
        if (smaller.size <= 1.0f)
            break;
    }
    return layout;
}

void CairoPainter::DrawText(std::string_view text, const TextStyle& style, const Rect& box) {
    if (text.empty() || Opacity() <= 0 || style.size <= 0)
        return;
    const float scale = DeviceScale();
    if (scale <= 0)
        return;
    auto layout = FitLayout(text, style, box, scale);
    if (layout->InkWidth() <= 0 || layout->InkHeight() <= 0)
        return;

    // Where the layout's origin goes, in UI units. Wrapped text is aligned by pango within the
    // box width; a single-line layout is as wide as its text and is placed here.
    const float w = layout->Width() / scale, h = layout->Height() / scale;
    float ox = 0;
    if (!style.wrap)
        ox = style.align == HAlign::Center  ? (box.width - w) / 2
             : style.align == HAlign::Right ? box.width - w
                                            : 0;
    const float oy = style.valign == VAlign::Middle   ? (box.height - h) / 2
                     : style.valign == VAlign::Bottom ? box.height - h
                                                      : 0;
    const float strokePx = style.strokeWidth > 0 ? style.strokeWidth * scale : 0;

    cairo_matrix_t m;
    cairo_get_matrix(cr_.get(), &m);
    const bool upright =
        NearZero(m.yx) && NearZero(m.xy) && m.xx > 0 && m.yy > 0 && std::abs(m.xx - m.yy) < 1e-3 * m.xx;
    if (upright) {
        double x = box.x + ox, y = box.y + oy;
        cairo_user_to_device(cr_.get(), &x, &y);
        const double originX = std::round(x), originY = std::round(y);
        const double margin = std::ceil(strokePx) + 1;
        const double inkLeft = std::floor(layout->InkX() - margin),
                     inkTop = std::floor(layout->InkY() - margin);
        const int rw = static_cast<int>(std::ceil(layout->InkX() + layout->InkWidth() + margin) - inkLeft);
        const int rh = static_cast<int>(std::ceil(layout->InkY() + layout->InkHeight() + margin) - inkTop);
        // Built in a buffer that lives on, so that a text drawn again allocates nothing.
        static std::string key;
        key.clear();
        fmt::format_to(std::back_inserter(key), "text|{}|{:08x}|{:08x}|{:.2f}{}", layout->Key(),
                       Pack(style.color), Pack(style.strokeColor), strokePx, Grey() ? "|grey" : "");
        SurfacePtr image = cache_.Find(key);
        if (!image) {
            image.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, rw, rh));
            {
                const CairoPtr tcr(cairo_create(image.get()));
                cairo_translate(tcr.get(), -inkLeft, -inkTop);
                ShowLayout(tcr.get(), layout->Get(), style, strokePx);
            }
            if (Grey())
                DesaturateSurface(image.get());
            cache_.Store(key, image.get());
        }
        cairo_save(cr_.get());
        cairo_identity_matrix(cr_.get());
        cairo_set_source_surface(cr_.get(), image.get(), originX + inkLeft, originY + inkTop);
        cairo_rectangle(cr_.get(), originX + inkLeft, originY + inkTop, rw, rh);
        cairo_clip(cr_.get());
        cairo_paint_with_alpha(cr_.get(), Opacity());
        cairo_restore(cr_.get());
        ++stats_.textBlits;
        return;
    }

    // Rotated, mirrored or unevenly scaled: draw the glyphs through the transform.
    cairo_save(cr_.get());
    cairo_translate(cr_.get(), box.x + ox, box.y + oy);
    cairo_scale(cr_.get(), 1.0 / scale, 1.0 / scale);
    cairo_push_group(cr_.get());
    ShowLayout(cr_.get(), layout->Get(), style, strokePx);
    PaintGroup();
    cairo_restore(cr_.get());
    ++stats_.textDraws;
}

Vec2 CairoPainter::MeasureText(std::string_view text, const TextStyle& style, float maxWidth) {
    if (text.empty() || style.size <= 0)
        return {0, 0};
    const float scale = std::max(DeviceScale(), 1e-3f);
    auto layout = fonts_.Layout(text, style, maxWidth, scale);
    return {layout->Width() / scale, layout->Height() / scale};
}

void CairoPainter::RoundedRectPath(const Rect& r, float radius) {
    cairo_new_path(cr_.get());
    const double rad = std::min<double>(radius, std::min(std::abs(r.width), std::abs(r.height)) / 2);
    if (rad <= 0) {
        cairo_rectangle(cr_.get(), r.x, r.y, r.width, r.height);
        return;
    }
    const double x0 = r.x, y0 = r.y, x1 = r.x + r.width, y1 = r.y + r.height;
    constexpr double pi = std::numbers::pi;
    cairo_arc(cr_.get(), x1 - rad, y0 + rad, rad, -pi / 2, 0);
    cairo_arc(cr_.get(), x1 - rad, y1 - rad, rad, 0, pi / 2);
    cairo_arc(cr_.get(), x0 + rad, y1 - rad, rad, pi / 2, pi);
    cairo_arc(cr_.get(), x0 + rad, y0 + rad, rad, pi, 3 * pi / 2);
    cairo_close_path(cr_.get());
}

void CairoPainter::FillRect(const Rect& r, const Color& color, float radius) {
    if (r.width <= 0 || r.height <= 0 || Opacity() <= 0)
        return;
    if (radius <= 0 && FillLargeAlignedRect(r, color))
        return;
    RoundedRectPath(r, radius);
    SetSource(color);
    cairo_fill(cr_.get());
}

bool CairoPainter::FillLargeAlignedRect(const Rect& r, const Color& color) {
    // A large upright rectangle (a window's backdrop) is filled to whole device pixels: cairo
    // then blends it as plain boxes instead of through a coverage mask as large as the screen,
    // and an edge moved by less than half a pixel does not show at that size.
    constexpr double LargeSidePixels = 256;
    cairo_matrix_t m;
    cairo_get_matrix(cr_.get(), &m);
    if (!NearZero(m.xy) || !NearZero(m.yx))
        return false;
    double x0 = r.x, y0 = r.y, x1 = r.x + r.width, y1 = r.y + r.height;
    cairo_user_to_device(cr_.get(), &x0, &y0);
    cairo_user_to_device(cr_.get(), &x1, &y1);
    if (std::abs(x1 - x0) < LargeSidePixels || std::abs(y1 - y0) < LargeSidePixels)
        return false;
    cairo_save(cr_.get());
    cairo_identity_matrix(cr_.get());
    cairo_new_path(cr_.get());
    const double left = std::round(std::min(x0, x1)), top = std::round(std::min(y0, y1));
    cairo_rectangle(cr_.get(), left, top, std::round(std::max(x0, x1)) - left,
                    std::round(std::max(y0, y1)) - top);
    SetSource(color);
    cairo_fill(cr_.get());
    cairo_restore(cr_.get());
    return true;
}

void CairoPainter::StrokeRect(const Rect& r, const Color& color, float lineWidth, float radius) {
    if (r.width <= 0 || r.height <= 0 || lineWidth <= 0 || Opacity() <= 0)
        return;
    // The outline lies inside the rectangle, so an element's border never spills past its bounds.
    const float inset = std::min({lineWidth / 2, r.width / 2, r.height / 2});
    RoundedRectPath({r.x + inset, r.y + inset, r.width - 2 * inset, r.height - 2 * inset},
                    std::max(radius - inset, 0.0f));
    SetSource(color);
    cairo_set_line_width(cr_.get(), lineWidth);
    cairo_stroke(cr_.get());
}

void CairoPainter::FillEllipse(const Rect& r, const Color& color) {
    if (r.width <= 0 || r.height <= 0 || Opacity() <= 0)
        return;
    cairo_new_path(cr_.get());
    cairo_save(cr_.get());
    cairo_translate(cr_.get(), r.x + r.width / 2, r.y + r.height / 2);
    cairo_scale(cr_.get(), r.width / 2, r.height / 2);
    cairo_arc(cr_.get(), 0, 0, 1, 0, 2 * std::numbers::pi);
    cairo_restore(cr_.get());
    SetSource(color);
    cairo_fill(cr_.get());
}

} // namespace tk
