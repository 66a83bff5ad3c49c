#pragma once

#include "toolkit/HandlePtr.h"

#include <cairo.h>

namespace tk {

/// Owns one reference to a cairo surface.
using SurfacePtr = HandlePtr<cairo_surface_t, cairo_surface_destroy>;
/// Owns one reference to a cairo drawing context.
using CairoPtr = HandlePtr<cairo_t, cairo_destroy>;
/// Owns one reference to a cairo pattern (a popped group, a gradient).
using PatternPtr = HandlePtr<cairo_pattern_t, cairo_pattern_destroy>;
/// Owns a set of cairo font options.
using FontOptionsPtr = HandlePtr<cairo_font_options_t, cairo_font_options_destroy>;

} // namespace tk
