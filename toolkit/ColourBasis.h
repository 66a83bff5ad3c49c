#pragma once

// Recolouring a picture without drawing it again. A picture whose colours only paint (fills,
// strokes, gradient stops; no masks, filters or blend modes that read a colour's value) comes
// out, pixel by pixel, as a linear function of the colours its style sheet gives: cairo
// composes every shape as colour times coverage plus what lies beneath, and the coverage does
// not depend on the colour. So two rasters of a (picture, style shape, size) — one with every
// colour of the sheet black, one with the colours coded as pure red, green and blue — give the
// raster for any colours of that sheet by a few multiplications per pixel.

#include "toolkit/CairoPtr.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tk {

using Rgb = std::array<std::uint8_t, 3>;

/// A colour value in a declaration of a style sheet: "#rgb" or "#rrggbb" after a property.
struct StyleColour {
    std::size_t at = 0;     ///< offset of the '#'
    std::size_t length = 0; ///< the '#' and its digits
    Rgb rgb{};
};

/// The colours of a style sheet's declarations, in order. A '#' in a selector is no colour.
std::vector<StyleColour> StyleColours(std::string_view style);
/// The style with the digits of its colours removed: styles of one shape set the same
/// properties of the same selectors and differ at most in their colours.
std::string StyleShape(std::string_view style);
/// The style with its colours (as StyleColours found them) replaced by `values`, one each.
std::string WithStyleColours(std::string_view style, std::span<const StyleColour> colours,
                             std::span<const Rgb> values);

/// What a picture drawn with a style sheet of one shape is made of, at one pixel size: the
/// picture with the sheet's colours black, and per colour the share of it in every pixel.
/// Kept as one image surface of stacked bands of the picture's height: the first band the
/// black picture, each further band the shares of three colours in its red, green and blue.
/// ARGB32, or RGB24 when the picture is opaque all over.
class ColourBasis {
public:
    /// Draws the picture with a style sheet of the basis' shape over the unit square of the
    /// current transform of `cr`.
    using Draw = std::function<void(cairo_t* cr, std::string_view style)>;

    /// The basis at width x height pixels of pictures drawn with styles of the shape of `style`
    /// (whose colours `colours` are); null when it could not be made.
    static SurfacePtr Make(std::string_view style, std::span<const StyleColour> colours, int width,
                           int height, const Draw& draw);
    /// Bytes of such a basis.
    static std::size_t Bytes(int width, int height, std::size_t colours);

    /// The raster of the picture with the sheet's colours set to `values` (one per colour of
    /// the basis' shape), mirrored as asked: an ARGB32 surface, or RGB24 when the picture is
    /// opaque all over. Null when `basis` does not hold that many colours.
    static SurfacePtr Mix(cairo_surface_t* basis, std::span<const Rgb> values, bool flipX, bool flipY);

    /// Bands a basis of `colours` colours holds.
    static int Bands(std::size_t colours) { return 1 + static_cast<int>((colours + 2) / 3); }
};

} // namespace tk
