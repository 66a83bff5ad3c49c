/*
 * Paints small scenes through CairoPainter into off-screen targets, reads the pixels back and
 * compares them with exact colours, reference images or a second way of drawing. Apart from
 * pixels, the tests look at two sets of counters: the painter's statistics tell which path a
 * picture took (blit, scaled draw or vector draw), and the cache's counts tell whether a raster
 * was made or reused. The cache belongs to the fixture and outlives each painter, so several Paint
 * calls in one test act like successive frames. The statistics are replaced by each Paint and
 * describe the last one only.
 */
#include "engine/Log.h"
#include "engine/RenderTarget.h"
#include "tests/support/ImageCompare.h"
#include "toolkit/CairoPainter.h"
#include "toolkit/CairoPtr.h"

#include <gtest/gtest.h>
#include <numbers>

namespace {

using eng::Color32;
using eng::RenderTarget;
using eng::Texture;
using mivo::test::FixturePath;
using mivo::test::MatchesReference;
using tk::CairoPainter;

// The log's quiet flag is global, so the destructor sets it back for whatever test runs next.
// Google Test builds a new fixture for each test, which is why the cache counts below can be given
// as absolute numbers.
struct PainterTest : testing::Test {
    PainterTest() { eng::LogStream::SetQuiet(true); }
    ~PainterTest() override { eng::LogStream::SetQuiet(false); }

    // Paints into a fresh target of w x h pixels at `scale` pixels per UI unit.
    template <class Fn> Texture Paint(int w, int h, float scale, Fn&& fn, eng::ColorF clear = {1, 1, 1, 1}) {
        RenderTarget target(w, h);
        target.Clear(clear);
        {
            // The inner block ends the painter before ToTexture reads the target. Its statistics
            // have to be copied out inside the block, while it still exists.
            CairoPainter painter(target, scale, cache);
            fn(painter);
            stats = painter.GetStats();
        }
        return target.ToTexture();
    }

    std::shared_ptr<const tk::Picture> Load(const char* fixture) {
        // An EXPECT is used because a fatal ASSERT needs a function returning void. A null picture
        // can therefore come back, so callers that dereference the result assert on it first.
        auto picture = tk::LoadPictureFile(FixturePath(fixture).string());
        EXPECT_TRUE(picture) << fixture;
        return picture;
    }

    // Shared by the Paint calls of one test, so a raster made in one frame can be found in the
    // next.
    tk::PictureCache cache;
    CairoPainter::Stats stats;
};

TEST_F(PainterTest, ShapesClipAndOpacityMatchTheReference) {
    // At scale 1 a unit is a pixel, so the coordinates in the checks below are those of the
    // shapes.
    const Texture image = Paint(64, 48, 1, [](CairoPainter& p) {
        p.FillRect({2, 2, 20, 12}, {0.9f, 0.2f, 0.2f, 1});
        p.FillRect({26, 2, 20, 12}, {0.2f, 0.6f, 0.9f, 1}, 5);
        p.StrokeRect({50, 2, 12, 12}, {0, 0, 0, 1}, 2);
        p.FillEllipse({2, 18, 24, 14}, {0.1f, 0.7f, 0.3f, 1});
        p.Save();
        p.MultiplyOpacity(0.5f);
        p.FillRect({30, 18, 30, 12}, {0, 0, 0, 1});
        p.Restore();
        p.Save();
        p.ClipRect({4, 36, 20, 8});
        p.FillEllipse({0, 30, 40, 20}, {0.5f, 0.2f, 0.8f, 1});
        p.Restore();
        p.FillRect({40, 36, 10, 8}, {0, 0, 0, 1}); // after Restore: no clip, full opacity
    });
    EXPECT_TRUE(MatchesReference(image, "render/shapes.png", 8, 0.5));
    // Pixel (45, 24) lies in the black rectangle spanning 30 to 60 by 18 to 30. Half of white's
    // 255 is 127.5, so 127 and 128 are both right.
    EXPECT_NEAR(image.GetPixel(45, 24).r, 128, 1) << "half-opaque black over white";
    // The ellipse spans 0 to 40 by 30 to 50 and would cover (2, 40), but the clip starts at x = 4.
    // White here is the work of the clip, not of the shape.
    EXPECT_EQ(image.GetPixel(2, 40), (Color32{255, 255, 255, 255})) << "clipped away";
    EXPECT_EQ(image.GetPixel(45, 40), (Color32{0, 0, 0, 255}));
}

TEST_F(PainterTest, PicturesAreRasterisedAtTheExactDevicePixelSizeAndComposedOneToOne) {
    auto part = Load("render/part.svg");
    ASSERT_TRUE(part);
    EXPECT_EQ(part->Size(), (tk::Vec2{40, 30}));
    // 1.44 pixels per unit, as on a 1080 x 2340 screen: 40 x 30 units cover 57.6 x 43.2 pixels.
    const Texture image = Paint(90, 70, 1.44f, [&](CairoPainter& p) {
        p.DrawPicture(*part, {10, 5, 40, 30});
    });
    EXPECT_EQ(stats.blits, 1);
    EXPECT_EQ(stats.scaledDraws, 0);
    EXPECT_EQ(cache.Count(), 1u);
    EXPECT_TRUE(MatchesReference(image, "render/picture-scaled.png", 8, 0.5));

    // The composed raster looks like the vectors drawn straight into the target at the rounded
    // device rectangle: 10 x 1.44 and 5 x 1.44 place it at (14, 7), 57.6 x 43.2 pixels round to 58 x 43.
    RenderTarget direct(90, 70);
    direct.Clear({1, 1, 1, 1});
    {
        // The surface wraps the target's own memory without copying it, so the target must outlive
        // it and the stride must be the target's. The block releases the surface and context
        // before the pixels are read.
        const tk::SurfacePtr s(cairo_image_surface_create_for_data(
            reinterpret_cast<unsigned char*>(direct.Data()), CAIRO_FORMAT_ARGB32, 90, 70, direct.Stride()));
        const tk::CairoPtr cr(cairo_create(s.get()));
        cairo_translate(cr.get(), 14, 7);
        // DrawDirect fills the unit square, so this scale alone gives the picture its size of 58 x
        // 43 pixels.
        cairo_scale(cr.get(), 58, 43);
        dynamic_cast<const tk::RasterPicture&>(*part).DrawDirect(cr.get());
    }
    EXPECT_LE(mivo::test::CompareImages(direct.ToTexture(), image).maxChannel, 2);
}

TEST_F(PainterTest, TheSameRasterServesEveryFrameUntilTheSizeChanges) {
    auto part = Load("render/part.svg");
    ASSERT_TRUE(part);
    // The picture moves to x = 0, 10.3 and 20.6 units while its size stays 40 x 30 units, or 58 x
    // 43 pixels. Position is no part of what the cache looks up, so the first frame misses and the
    // next two hit.
    for (int frame = 0; frame < 3; ++frame)
        Paint(90, 70, 1.44f, [&](CairoPainter& p) { p.DrawPicture(*part, {10.3f * frame, 5, 40, 30}); });
    EXPECT_EQ(cache.Misses(), 1u);
    EXPECT_EQ(cache.Hits(), 2u);
    // At scale 2 the raster is 80 x 60 pixels. It joins the 58 x 43 one, which stays cached.
    Paint(90, 70, 2.0f, [&](CairoPainter& p) { p.DrawPicture(*part, {0, 0, 40, 30}); });
    EXPECT_EQ(cache.Misses(), 2u) << "a new pixel size needs a new raster";
    EXPECT_EQ(cache.Count(), 2u);
}

TEST_F(PainterTest, MirroringDrawsTheMirrorImage) {
    auto part = Load("render/part.svg");
    ASSERT_TRUE(part);
    const Texture plain = Paint(40, 30, 1, [&](CairoPainter& p) { p.DrawPicture(*part, {0, 0, 40, 30}); });
    const Texture flipped = Paint(40, 30, 1, [&](CairoPainter& p) {
        p.DrawPicture(*part, {0, 0, 40, 30}, true, false);
    });
    // A negative scale from the element's transform mirrors the same way.
    const Texture negative = Paint(40, 30, 1, [&](CairoPainter& p) {
        // Maps x to 40 - x. The shift by 40 brings the mirrored picture back into view; with the
        // negative scale alone it would lie between -40 and 0.
        p.Transform({-1, 0, 0, 1, 40, 0});
        p.DrawPicture(*part, {0, 0, 40, 30});
    });
    // These are the statistics of the negative-scale paint, the last one made. Mirroring keeps the
    // picture's edges parallel to the axes, so it can still be blitted.
    EXPECT_EQ(stats.blits, 1);
    Texture mirrored(40, 30);
    // The expected image is built from the plain one: column 0 takes column 39, column 1 takes
    // column 38, and so on.
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            mirrored.SetPixel(x, y, plain.GetPixel(39 - x, y));
    // Antialiasing of a mirrored outline may differ by a level or two.
    EXPECT_LE(mivo::test::CompareImages(flipped, mirrored).maxChannel, 3);
    EXPECT_LE(mivo::test::CompareImages(negative, mirrored).maxChannel, 3);
}

TEST_F(PainterTest, RotatedPicturesFallBackToATransformedDraw) {
    auto part = Load("render/part.svg");
    ASSERT_TRUE(part);
    const Texture image = Paint(80, 80, 1.5f, [&](CairoPainter& p) {
        // The product applies from right to left: the picture's centre (20, 15) goes to the
        // origin, is turned by 30 degrees, then moves to (26, 26). At scale 1.5 that is pixel (39,
        // 39), close to the middle of the target.
        p.Transform(tk::Affine::Translate(26, 26) * tk::Affine::Rotate(std::numbers::pi_v<float> / 6) *
                    tk::Affine::Translate(-20, -15));
        p.DrawPicture(*part, {0, 0, 40, 30});
    });
    EXPECT_EQ(stats.scaledDraws, 1);
    EXPECT_EQ(stats.blits, 0);
    EXPECT_TRUE(MatchesReference(image, "render/picture-rotated.png", 12, 0.8));
}

TEST_F(PainterTest, APictureMagnifiedFarBeyondTheScreenIsDrawnAsVectors) {
    auto part = Load("render/part.svg");
    ASSERT_TRUE(part);
    // 400 times its size: a raster would be 16000 x 12000 pixels, of which 50 x 50 are visible,
    // the middle of them showing the point (30, 5) of the picture.
    const Texture image = Paint(50, 50, 1, [&](CairoPainter& p) {
        // One picture unit is 400 pixels here, so the point (30, 5) lands at 12000 - 11975 = 25
        // and 2000 - 1975 = 25, the pixel checked below.
        p.DrawPicture(*part, {-11975, -1975, 16000, 12000});
    });
    EXPECT_EQ(stats.vectorDraws, 1);
    // The vector path leaves the cache untouched. At four bytes a pixel the full raster would have
    // taken 768 million bytes.
    EXPECT_EQ(cache.Count(), 0u);
    EXPECT_EQ(image.GetPixel(25, 25), (Color32{0xf6, 0xc2, 0x8b, 255}))
        << "the skin-coloured box above the red bar";
}

// Rotated and magnified 200 times, a raster as large as the picture appears would have 48
// million pixels; it is made within the raster limit instead, at a lower resolution.
TEST_F(PainterTest, ARotatedPictureMagnifiedFarBeyondTheScreenStaysWithinTheRasterLimit) {
    auto part = Load("render/part.svg");
    ASSERT_TRUE(part);
    Paint(50, 50, 1, [&](CairoPainter& p) {
        p.Transform(tk::Affine::Rotate(std::numbers::pi_v<float> / 6));
        // The rectangle is centred on the origin, about which the rotation turns, so the visible
        // corner lies well inside the picture.
        p.DrawPicture(*part, {-4000, -3000, 8000, 6000});
    });
    EXPECT_EQ(stats.scaledDraws, 1);
    // Unlike the upright case above, the rotated one goes through a cached raster, so its size has
    // to be limited.
    EXPECT_EQ(cache.Count(), 1u);
    EXPECT_LE(cache.Bytes(), static_cast<std::size_t>(tk::PictureCache::MaxRasterPixels) * 4);
}

TEST_F(PainterTest, PngPicturesAtTheirOwnSizeKeepEveryPixel) {
    auto sprite = Load("render/sprite.png");
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->Size(), (tk::Vec2{6, 4}));
    const Texture image = Paint(6, 4, 1,
                                [&](CairoPainter& p) {
                                    p.DrawPicture(*sprite, {0, 0, 6, 4});
                                },
                                {0, 0, 0, 0});
    EXPECT_EQ(image.GetPixel(0, 0), (Color32{0, 255, 0, 255}));
    EXPECT_EQ(image.GetPixel(2, 3), (Color32{255, 0, 0, 255}));
    // The target was cleared to transparent, so the sprite's alpha of 128 can be read back; over
    // the default white it would have become 255. The blue of 255 shows that GetPixel gives
    // colours not multiplied by alpha.
    EXPECT_EQ(image.GetPixel(4, 1), (Color32{0, 0, 255, 128}));
}

TEST_F(PainterTest, TexturePicturesFollowChangesToTheirTexture) {
    auto texture = std::make_shared<Texture>(2, 2);
    texture->Fill({255, 0, 0, 255});
    auto picture = tk::PictureFromTexture(texture);
    ASSERT_TRUE(picture);
    EXPECT_EQ(tk::PictureFromTexture(nullptr), nullptr);
    // Two units at scale 2 fill the 4 x 4 target, so pixel (3, 3) comes from the texture's last
    // pixel.
    auto draw = [&] {
        return Paint(4, 4, 2, [&](CairoPainter& p) { p.DrawPicture(*picture, {0, 0, 2, 2}); });
    };
    EXPECT_EQ(draw().GetPixel(3, 3), (Color32{255, 0, 0, 255}));
    // The texture is changed behind the picture made from it. The next draw must notice this
    // although neither the picture object nor its size has changed.
    texture->Fill({0, 0, 255, 255});
    EXPECT_EQ(draw().GetPixel(3, 3), (Color32{0, 0, 255, 255}));
    EXPECT_EQ(cache.Count(), 1u) << "the stale raster was replaced, not kept beside the new one";
}

TEST_F(PainterTest, OpacityAndClipApplyToPicturesToo) {
    auto sprite = Load("render/sprite.png");
    ASSERT_TRUE(sprite);
    const Texture image = Paint(12, 8, 2,
                                [&](CairoPainter& p) {
                                    p.Save();
                                    p.MultiplyOpacity(0.5f);
                                    // Two units at scale 2 leave pixel columns 0 to 3 open. The
                                    // checks take column 3, the last one inside, and column 5,
                                    // which the sprite would cover without the clip.
                                    p.ClipRect({0, 0, 2, 4});
                                    p.DrawPicture(*sprite, {0, 0, 6, 4});
                                    p.Restore();
                                },
                                {0, 0, 0, 0});
    EXPECT_EQ(image.GetPixel(3, 5), (Color32{255, 0, 0, 128}));
    EXPECT_EQ(image.GetPixel(5, 5).a, 0) << "right of the clip";
}

TEST_F(PainterTest, GrayedDrawingHasNoColourUntilRestore) {
    auto part = Load("render/part.svg");
    ASSERT_TRUE(part);
    tk::TextStyle style;
    style.color = {1, 0, 0, 1};
    const Texture image = Paint(120, 40, 1, [&](CairoPainter& p) {
        p.Save();
        p.Desaturate();
        p.DrawPicture(*part, {0, 0, 40, 30});
        p.FillRect({40, 0, 20, 20}, {0, 0.8f, 0.2f, 1});
        p.DrawText("[color=#00FF00]Go[/color]!", style, {60, 0, 60, 30});
        // The inner Save inherits the grey state, so the first Restore drops only the rotation and
        // the second one brings colour back.
        p.Save();
        p.Transform(tk::Affine::Rotate(0.3f));
        p.FillEllipse({45, 20, 10, 10}, {0, 0, 1, 1});
        p.Restore();
        p.Restore();
        p.FillRect({0, 32, 10, 8}, {1, 0, 0, 1});
    });
    int coloured = 0;
    // The scan stops before row 32, where the red rectangle painted after the last Restore begins.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 120; ++x) {
            const Color32 c = image.GetPixel(x, y);
            // Grey means equal channels; a difference of one level is let through as rounding.
            coloured += (std::abs(c.r - c.g) > 1 || std::abs(c.g - c.b) > 1) ? 1 : 0;
        }
    EXPECT_EQ(coloured, 0);
    EXPECT_LT(image.GetPixel(12, 12).r, 100) << "the dark circle is still dark";
    EXPECT_EQ(image.GetPixel(5, 36), (Color32{255, 0, 0, 255})) << "colour is back after Restore";
    // The grey raster is cached beside the coloured one, never instead of it.
    const Texture colour = Paint(40, 30, 1, [&](CairoPainter& p) { p.DrawPicture(*part, {0, 0, 40, 30}); });
    EXPECT_EQ(colour.GetPixel(30, 24), (Color32{0xd2, 0x45, 0x3c, 255}));
}

TEST_F(PainterTest, UnbalancedRestoreAndDegenerateTransformsAreHarmless) {
    const Texture image = Paint(8, 8, 1, [](CairoPainter& p) {
        p.Restore(); // nothing to restore: reported, ignored
        p.Save();
        // A scale of zero cannot be inverted. Cairo answers such a matrix with an error that stays
        // on the context and silences later drawing, so the rectangle drawn after Restore is the
        // real check.
        p.Transform(tk::Affine::Scale(0, 1));
        p.FillRect({0, 0, 8, 8}, {0, 0, 0, 1});
        p.Restore();
        p.FillRect({0, 0, 4, 4}, {0, 0, 0, 1}); // the painter still works afterwards
    });
    // Inside the collapsed 8 x 8 rectangle but outside the later 4 x 4 one, so white means that
    // the first drew nothing here.
    EXPECT_EQ(image.GetPixel(6, 6), (Color32{255, 255, 255, 255}));
    EXPECT_EQ(image.GetPixel(1, 1), (Color32{0, 0, 0, 255}));
}

TEST_F(PainterTest, AStyleSheetRecoloursThePicturesClassesAndMakesAPictureOfItsOwn) {
    const std::string file = FixturePath("render/roles.svg").string();
    const auto plain = tk::LoadPictureFile(file);
    const auto blue = tk::LoadPictureFile(file, ".skin{fill:#0000ff !important}");
    const auto quiet = tk::LoadPictureFile(file, ".skin{fill:#0000ff}");
    ASSERT_TRUE(plain && blue && quiet);
    EXPECT_NE(plain->CacheKey(), blue->CacheKey()) << "rasters of both never mix";
    EXPECT_EQ(tk::LoadPictureFile(file, ".skin{fill:#0000ff !important}").get(), blue.get())
        << "shared while in use";
    // The draws below share the fixture's cache and ask for one size, so the cache keys alone keep
    // the rasters of the three pictures apart.
    const auto draw = [this](const tk::Picture& picture) {
        return Paint(20, 10, 1, [&picture](CairoPainter& p) { p.DrawPicture(picture, {0, 0, 20, 10}); });
    };
    EXPECT_EQ(draw(*plain).GetPixel(5, 5), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(draw(*blue).GetPixel(5, 5), (Color32{0, 0, 255, 255}));
    EXPECT_EQ(draw(*blue).GetPixel(15, 5), (Color32{0, 255, 0, 255})) << "other classes keep their colour";
    EXPECT_EQ(draw(*plain).GetPixel(5, 5), (Color32{255, 0, 0, 255})) << "the plain picture is unchanged";
    EXPECT_EQ(draw(*quiet).GetPixel(5, 5), (Color32{255, 0, 0, 255}))
        << "only important rules win over the file's own";
}

TEST_F(PainterTest, MissingOrBrokenFilesGiveNoPicture) {
    for (const char* name : {"render/nothing.svg", "render/broken.svg", "render/gray8.pngx"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(tk::LoadPictureFile(FixturePath(name).string()), nullptr);
    }
    auto viewBoxOnly = Load("render/noviewbox.svg");
    ASSERT_TRUE(viewBoxOnly);
    EXPECT_EQ(viewBoxOnly->Size(), (tk::Vec2{20, 10}));
    // Both temporaries live until the end of the full expression, so two live pictures are
    // compared. Were the first released earlier, the second could be a new object at the same
    // address.
    EXPECT_EQ(tk::LoadPictureFile(FixturePath("render/part.svg").string()).get(),
              Load("render/part.svg").get())
        << "one picture per file while it is in use";
}

} // namespace
