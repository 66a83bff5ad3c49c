/*
 * Checks how a render target stores pixels and hands them out: 32-bit words whose colours are
 * already multiplied by alpha, turned back into straight colour when read as Color32 or copied
 * into a Texture. Clearing, resizing and direct writes through Data() change the words. ReadPixels
 * takes its source from whichever target is active, CopyTo from the target it is called on.
 */
#include "engine/RenderTarget.h"

#include <gtest/gtest.h>

namespace {

using eng::Color32;
using eng::RenderTarget;
using eng::Texture;

TEST(RenderTarget, PremultipliedWordsRoundTripToStraightColour) {
    const Color32 cases[] = {{255, 255, 255, 255}, {0, 0, 0, 0},       {255, 0, 0, 255},
                             {255, 128, 0, 128},   {10, 200, 30, 255}, {255, 255, 255, 1}};
    for (const Color32& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.r) << "," << int(c.g) << "," << int(c.b) << "," << int(c.a));
        const Color32 back = eng::StraightColor(eng::PremultipliedWord(c));
        EXPECT_EQ(back.a, c.a);
        // Premultiplying loses precision at low alpha; the error is at most 255 / (2 * alpha).
        const int tolerance = c.a == 0 ? 255 : 255 / (2 * c.a) + 1;
        // At alpha 1 the tolerance is 255 / 2 + 1 = 128, at alpha 128 or 255 it is 1. At alpha 0
        // the colour is lost altogether, so any value passes.
        EXPECT_NEAR(back.r, c.r, tolerance);
        EXPECT_NEAR(back.g, c.g, tolerance);
        EXPECT_NEAR(back.b, c.b, tolerance);
    }
    // Red is 255 * 128 / 255 = 128 (0x80) and green 128 * 128 / 255, about 64 (0x40). From the top
    // byte down the word holds alpha, red, green, blue.
    EXPECT_EQ(eng::PremultipliedWord({255, 128, 0, 128}), 0x80804000u);
    // With alpha 0 there is nothing to divide by, so the way back needs a case of its own.
    EXPECT_EQ(eng::StraightColor(0u), (Color32{0, 0, 0, 0}));
}

TEST(RenderTarget, StartsTransparentAndClearsToAnyColour) {
    RenderTarget target(3, 2);
    EXPECT_EQ(target.GetPixel(2, 1), (Color32{0, 0, 0, 0}));
    target.Clear({1, 0, 0, 0.5f});
    // Alpha 0.5 * 255 is 127.5, rounded up to 128 (0x80); full red times that alpha is 0x80 too.
    EXPECT_EQ(target.Data()[0], 0x80800000u);
    EXPECT_EQ(target.GetPixel(1, 1), (Color32{255, 0, 0, 128}));
    target.Clear({0, 0, 0, 0});
    EXPECT_EQ(target.GetPixel(0, 0).a, 0);
}

TEST(RenderTarget, ReadPixelsCopiesARectangleOfTheActiveTargetAsStraightAlpha) {
    RenderTarget target(4, 4);
    target.Clear({0, 0, 1, 1});
    // Row 1, column 2 of an image four wide. This is the corner of the rectangle read below, so it
    // must land at (0, 0) of the texture.
    target.Data()[1 * 4 + 2] = eng::PremultipliedWord({255, 0, 0, 128});
    target.MarkChanged();

    Texture texture(2, 2);
    EXPECT_FALSE(texture.ReadPixels({0, 0, 2, 2}, 0, 0)) << "no active target yet";
    {
        // The target is active only while this object lives; the null check after the block shows
        // that leaving it undoes the change.
        eng::ActiveRenderTarget active(&target);
        ASSERT_TRUE(texture.ReadPixels({2, 1, 2, 2}, 0, 0));
    }
    EXPECT_EQ(RenderTarget::Active(), nullptr);
    EXPECT_EQ(texture.GetPixel(0, 0), (Color32{255, 0, 0, 128}));
    EXPECT_EQ(texture.GetPixel(1, 0), (Color32{0, 0, 255, 255}));
    EXPECT_EQ(texture.GetPixel(1, 1), (Color32{0, 0, 255, 255}));
}

TEST(RenderTarget, CopiesOnlyWhatOverlapsBothImages) {
    RenderTarget target(4, 4);
    target.Clear({1, 1, 1, 1});
    // Source columns -1 to 1 meet the target only in 0 and 1, and rows likewise, so 2 * 2 = 4
    // pixels arrive. A destination x of -1 drops one column of three: 2 * 3 = 6.
    struct Case {
        const char* what;
        eng::IntRect source;
        int destX, destY;
        bool copied;
        int whitePixels;
    } cases[] = {
        {"inside", {0, 0, 3, 3}, 0, 0, true, 9},
        {"hanging off the top-left", {-1, -1, 3, 3}, 0, 0, true, 4},
        {"hanging off the bottom-right", {2, 2, 3, 3}, 0, 0, true, 4},
        {"destination offset", {0, 0, 3, 3}, 2, 2, true, 1},
        {"negative destination", {0, 0, 3, 3}, -1, 0, true, 6},
        {"outside", {5, 5, 2, 2}, 0, 0, false, 0},
        {"empty", {0, 0, 0, 3}, 0, 0, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs a fresh texture, or pixels copied by the case before would be counted
        // again.
        Texture texture(3, 3);
        EXPECT_EQ(target.CopyTo(c.source, texture, c.destX, c.destY), c.copied);
        int white = 0;
        for (const Color32& p : texture.GetPixels32())
            white += p.a == 255 ? 1 : 0;
        EXPECT_EQ(white, c.whitePixels);
    }
}

TEST(RenderTarget, ResizeClearsAndCountsAsAChange) {
    RenderTarget target(2, 2);
    target.Clear({1, 1, 1, 1});
    const auto revision = target.Revision();
    target.Resize(2, 2);
    EXPECT_EQ(target.Revision(), revision) << "same size: nothing happens";
    target.Resize(5, 1);
    EXPECT_GT(target.Revision(), revision);
    EXPECT_EQ(target.Width(), 5);
    EXPECT_EQ(target.GetPixel(4, 0).a, 0);
    // A zero width is a valid size: the target becomes empty and still converts to a texture.
    target.Resize(0, 7);
    EXPECT_TRUE(target.Empty());
    EXPECT_EQ(target.ToTexture().Width(), 0);
}

} // namespace
