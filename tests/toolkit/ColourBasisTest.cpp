#include "toolkit/ColourBasis.h"

#include "tests/support/ImageCompare.h"
#include "toolkit/PictureCache.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace {

using mivo::test::FixturePath;
using tk::Rgb;
using tk::StyleColour;
using tk::SurfacePtr;

// A colour counts only as # with three or six hex digits in a declaration's value. #fe0 doubles
// each digit to ff ee 00, while four or eight digits, a bad digit such as g and a colour name give
// nothing.
TEST(StyleColours, AreTheColourValuesOfDeclarationsOnly) {
    struct Case {
        const char* style;
        std::vector<Rgb> colours;
    };
    const Case cases[] = {
        {".hair{fill:#4a2f24 !important}.line{stroke:#fe0}", {{0x4a, 0x2f, 0x24}, {0xff, 0xee, 0x00}}},
        {"#face{fill:#ABC}", {{0xaa, 0xbb, 0xcc}}}, // an id selector is no colour
        {".a{fill:#12345678}.b{fill:#abcd}.c{fill:#12345g}", {}},
        {".a{fill:red}", {}},
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        std::vector<Rgb> found;
        for (const StyleColour& colour : tk::StyleColours(c.style))
            found.push_back(colour.rgb);
        EXPECT_EQ(found, c.colours);
    }
}

TEST(StyleColours, ShapeAndReplacementKeepEverythingButTheColours) {
    const std::string style = "#face{fill:#abc}.hair{fill:#4a2f24 !important}";
    EXPECT_EQ(tk::StyleShape(style), "#face{fill:#}.hair{fill:# !important}");
    // The length of a colour leaves no trace in the shape, so #abc and #ffffff both shrink to #. A
    // different property name still makes a different shape.
    EXPECT_EQ(tk::StyleShape(style), tk::StyleShape("#face{fill:#000}.hair{fill:#ffffff !important}"));
    EXPECT_NE(tk::StyleShape(style), tk::StyleShape("#face{stroke:#abc}.hair{fill:#4a2f24 !important}"));
    // The values go in by the order of the colours found. The first one turns #abc into #010203,
    // three characters longer, and the second must still land on its own colour.
    const std::vector<StyleColour> colours = tk::StyleColours(style);
    const std::vector<Rgb> values = {{1, 2, 3}, {0xff, 0x80, 0}};
    EXPECT_EQ(tk::WithStyleColours(style, colours, values),
              "#face{fill:#010203}.hair{fill:#ff8000 !important}");
}

// Rasters of a picture in one style after another at one size: from the second colour on they
// are mixed from the picture's colour basis and must look as the picture drawn in that colour.
struct Recolouring : testing::Test {
    static const tk::RasterPicture& Raster(const std::shared_ptr<const tk::Picture>& picture) {
        return dynamic_cast<const tk::RasterPicture&>(*picture);
    }

    // The largest channel difference between two ARGB32/RGB24 rasters of one size.
    static int Difference(cairo_surface_t* a, cairo_surface_t* b) {
        const int w = cairo_image_surface_get_width(a), h = cairo_image_surface_get_height(a);
        EXPECT_EQ(w, cairo_image_surface_get_width(b));
        EXPECT_EQ(h, cairo_image_surface_get_height(b));
        // RGB24 leaves its top byte unused, so if either surface has that format the byte at shift
        // 24 is not compared.
        const bool opaque = cairo_image_surface_get_format(a) == CAIRO_FORMAT_RGB24 ||
                            cairo_image_surface_get_format(b) == CAIRO_FORMAT_RGB24;
        int most = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const auto pa = reinterpret_cast<const std::uint32_t*>(
                    cairo_image_surface_get_data(a) + y * cairo_image_surface_get_stride(a))[x];
                const auto pb = reinterpret_cast<const std::uint32_t*>(
                    cairo_image_surface_get_data(b) + y * cairo_image_surface_get_stride(b))[x];
                for (const int shift : {0, 8, 16, 24})
                    if (!(opaque && shift == 24))
                        most = std::max(most, std::abs(static_cast<int>((pa >> shift) & 0xff) -
                                                       static_cast<int>((pb >> shift) & 0xff)));
            }
        return most;
    }

    // Asks the cache for each style in turn and compares its raster with the picture drawn in
    // that style; returns how many rasters the cache made beyond one per style.
    std::size_t CheckStyles(const std::string& file, const std::vector<std::string>& styles, int w, int h,
                            bool flipX, bool flipY) {
        // Four styles that share one basis add five rasters, and 5 - 4 = 1. This holds only if
        // none of them was cached before at this size and mirroring; with fewer new rasters than
        // styles the unsigned result would wrap.
        const std::size_t before = cache.Count();
        for (const std::string& style : styles) {
            SCOPED_TRACE(style);
            const auto picture = tk::LoadPictureFile(file, style);
            const SurfacePtr cached = cache.Raster(Raster(picture), w, h, flipX, flipY);
            const SurfacePtr drawn = Raster(picture).Rasterize(w, h, flipX, flipY);
            if (!cached || !drawn) {
                ADD_FAILURE() << "no raster";
                continue;
            }
            // Mixing may round differently from drawing, so a channel may be off by up to 2 of
            // 255.
            EXPECT_LE(Difference(cached.get(), drawn.get()), 2);
        }
        return cache.Count() - before - styles.size();
    }

    tk::PictureCache cache;
};

std::vector<std::string> HairStyles() {
    // Hair and shine change together while the shade stays fixed, so the styles have one shape and
    // differ in colour values only.
    std::vector<std::string> styles;
    for (const char* hair : {"#e0b050", "#202020", "#ff00ff", "#5a8f3c"})
        styles.push_back(fmt::format(".hair{{fill:{} !important}}.hair-shade{{fill:#102040 !important}}"
                                     ".hair-shine{{stroke:{} !important}}",
                                     hair, hair));
    return styles;
}

TEST_F(Recolouring, MixedRastersLookAsDrawnOnesAtOddSizesAndMirrored) {
    const std::string file = FixturePath("render/recolour.svg").string();
    // 37 and 83 pixels wide: rows are mixed four pixels at a time and the rest one by one.
    EXPECT_EQ(CheckStyles(file, HairStyles(), 37, 29, false, false), 1u) << "one basis is kept";
    EXPECT_EQ(CheckStyles(file, HairStyles(), 83, 61, true, false), 1u) << "a basis per size";
    // Depends on the call before it: the size is the same and only the mirroring differs, so the
    // new rasters need no new basis.
    EXPECT_EQ(CheckStyles(file, HairStyles(), 83, 61, false, true), 0u) << "mirrored from the same basis";
}

TEST_F(Recolouring, AnOpaquePictureStaysOpaqueInEveryColour) {
    const std::string file = FixturePath("render/recolour-opaque.svg").string();
    std::vector<std::string> styles;
    for (const char* bg : {"#ffffff", "#000000", "#3366cc"})
        styles.push_back(fmt::format(".bg{{fill:{} !important}}.bg-shade{{fill:#aa5500 !important}}", bg));
    EXPECT_EQ(CheckStyles(file, styles, 45, 45, false, false), 1u);
    // Asks again for the third style, one that is mixed rather than drawn, to check that mixing
    // keeps the format without alpha.
    const auto last = tk::LoadPictureFile(file, styles.back());
    const SurfacePtr mixed = cache.Raster(Raster(last), 45, 45, false, false);
    EXPECT_EQ(cairo_image_surface_get_format(mixed.get()), CAIRO_FORMAT_RGB24);
}

TEST_F(Recolouring, APictureWhoseColoursFeedAFilterIsAlwaysDrawn) {
    const std::string file = FixturePath("render/recolour-filter.svg").string();
    std::vector<std::string> styles;
    for (const char* hair : {"#ffffff", "#000000", "#3366cc"})
        styles.push_back(fmt::format(".hair{{fill:{} !important}}", hair));
    EXPECT_EQ(CheckStyles(file, styles, 30, 30, false, false), 0u) << "no basis";
}

} // namespace
