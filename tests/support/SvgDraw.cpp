/*
 * Turns SVG text into a texture by letting librsvg draw through Cairo straight into a render
 * target's pixels. A document that does not parse or has no usable size records a test failure and
 * returns an empty texture.
 */
#include "tests/support/SvgDraw.h"

#include "engine/RenderTarget.h"
#include "toolkit/CairoPtr.h"
#include "toolkit/GObjectPtr.h"

#include <cairo.h>
#include <gtest/gtest.h>
#include <librsvg/rsvg.h>

namespace mivo::test {

eng::Texture DrawSvgDocument(std::string_view svg) {
    GError* raw = nullptr;
    const tk::GObjectPtr<RsvgHandle> handle(
        rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &raw));
    const tk::GErrorPtr error(raw);
    if (!handle) {
        ADD_FAILURE() << "not an SVG document: " << (error ? error->message : "?");
        return {};
    }
    double w = 0, h = 0;
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle.get(), &w, &h) || w < 1 || h < 1) {
        ADD_FAILURE() << "the SVG document has no size in pixels";
        return {};
    }
    // The casts drop fractions, so 100.5 x 40 gives a target of 100 x 40; the check above keeps
    // 0.5 from becoming 0.
    eng::RenderTarget target(static_cast<int>(w), static_cast<int>(h));
    const tk::SurfacePtr surface(cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(target.Data()), CAIRO_FORMAT_ARGB32, target.Width(), target.Height(),
        target.Stride()));
    {
        const tk::CairoPtr cr(cairo_create(surface.get()));
        const RsvgRectangle viewport{0, 0, w, h};
        GError* drawError = nullptr;
        const bool drawn = rsvg_handle_render_document(handle.get(), cr.get(), &viewport, &drawError);
        const tk::GErrorPtr drawFailure(drawError);
        if (!drawn)
            ADD_FAILURE() << "librsvg cannot draw the document: "
                          << (drawFailure ? drawFailure->message : "?");
    }
    // Cairo may hold back drawing until the flush, so the target's pixels are complete only after
    // it.
    cairo_surface_flush(surface.get());
    target.MarkChanged();
    return target.ToTexture();
}

} // namespace mivo::test
