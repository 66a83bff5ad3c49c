/*
 * Checks texel storage, filtered sampling and scaling on pictures small enough to work out by
 * hand. The tests start from a tiny texture with known colours, read it at chosen coordinates and
 * compare the result with the arithmetic. Texel centres lie at half steps, so in a picture two
 * texels wide they are at u = 0.25 and u = 0.75. The remaining tests cover rejected input, the
 * revision number that follows writes and the identity a copy receives.
 */
#include "engine/Texture.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

using eng::Color32;
using eng::ColorF;
using eng::Texture;

constexpr Color32 Red{255, 0, 0, 255};
constexpr Color32 Green{0, 255, 0, 255};
constexpr Color32 Blue{0, 0, 255, 255};
constexpr Color32 White{255, 255, 255, 255};

// 2 x 2: red green / blue white.
Texture Quad() {
    Texture t(2, 2);
    // Row by row from (0, 0): green is at (1, 0), blue at (0, 1) and white at (1, 1).
    const Color32 pixels[] = {Red, Green, Blue, White};
    EXPECT_TRUE(t.SetPixels(pixels));
    return t;
}

void ExpectColorNear(ColorF actual, ColorF expected) {
    EXPECT_NEAR(actual.r, expected.r, 1e-4);
    EXPECT_NEAR(actual.g, expected.g, 1e-4);
    EXPECT_NEAR(actual.b, expected.b, 1e-4);
    EXPECT_NEAR(actual.a, expected.a, 1e-4);
}

TEST(Texture, BilinearSamplingInterpolatesBetweenTexelCentres) {
    const Texture t = Quad();
    struct Case {
        float u, v;
        ColorF expected;
    } cases[] = {
        {0.25f, 0.25f, {1, 0, 0, 1}},        // centre of the red texel
        {0.75f, 0.25f, {0, 1, 0, 1}},        // centre of the green texel
        {0.5f, 0.25f, {0.5f, 0.5f, 0, 1}},   // half way between red and green
        {0.5f, 0.5f, {0.5f, 0.5f, 0.5f, 1}}, // the middle: all four equally
        {0.25f, 0.5f, {0.5f, 0, 0.5f, 1}},   // between red and blue
        {0.0f, 0.0f, {1, 0, 0, 1}},          // the corner clamps to the corner texel
        {1.0f, 1.0f, {1, 1, 1, 1}},
        {-3.0f, 0.75f, {0, 0, 1, 1}},          // outside: clamped to the edge
        {0.625f, 0.25f, {0.25f, 0.75f, 0, 1}}, // a quarter of the way from green's centre back to red
    };
    // The position in texels is u * width - 0.5. For u = 0.625 and width 2 that is 0.75, so green
    // weighs 0.75 and red 0.25.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "u=" << c.u << " v=" << c.v);
        ExpectColorNear(t.GetPixelBilinear(c.u, c.v), c.expected);
    }
}

TEST(Texture, RepeatWrapBlendsAcrossTheEdge) {
    Texture t = Quad();
    t.SetWrapMode(eng::WrapMode::Repeat);
    // u = 0 lies between the last column (green) and the first (red).
    ExpectColorNear(t.GetPixelBilinear(0.0f, 0.25f), {0.5f, 0.5f, 0, 1});
    // 1.25 wraps to 0.25, the centre of the red texel.
    ExpectColorNear(t.GetPixelBilinear(1.25f, 0.25f), {1, 0, 0, 1});
}

TEST(Texture, TransparentTexelsDoNotDarkenTheColourNextToThem) {
    Texture t(2, 1);
    const Color32 pixels[] = {{255, 255, 255, 255}, {0, 0, 0, 0}};
    t.SetPixels(pixels);
    // A plain average would give a red of 0.5. Weighting colour by alpha gives (1 * 1 + 0 * 0) /
    // (1 + 0) = 1, while alpha itself averages to 0.5.
    const ColorF mid = t.GetPixelBilinear(0.5f, 0.5f);
    EXPECT_NEAR(mid.a, 0.5f, 1e-4);
    EXPECT_NEAR(mid.r, 1.0f, 1e-4) << "colour must stay white while alpha fades";
    // At this centre the total alpha is zero, so dividing the weighted colour by it must not
    // produce NaN.
    ExpectColorNear(t.GetPixelBilinear(0.75f, 0.5f), {0, 0, 0, 0});
}

TEST(Texture, EmptyTextureAndBadCoordinatesSampleTransparent) {
    EXPECT_EQ(Texture().GetPixelBilinear(0.5f, 0.5f), ColorF{});
    EXPECT_EQ(Quad().GetPixelBilinear(std::numeric_limits<float>::quiet_NaN(), 0.5f), ColorF{});
    EXPECT_EQ(Texture(-4, 3).Width(), 0);
    EXPECT_TRUE(Texture(-4, 3).Empty());
}

TEST(Texture, PixelAccessClampsReadsAndIgnoresWritesOutside) {
    Texture t = Quad();
    // Taken before the writes: the two ignored ones must leave it as it is, and the one inside
    // must raise it.
    const auto revision = t.Revision();
    EXPECT_EQ(t.GetPixel(-1, -1), Red);
    EXPECT_EQ(t.GetPixel(5, 5), White);
    t.SetPixel(2, 0, Blue);
    t.SetPixel(-1, 0, Blue);
    EXPECT_EQ(t.Revision(), revision);
    t.SetPixel(1, 0, Blue);
    EXPECT_EQ(t.GetPixel(1, 0), Blue);
    EXPECT_GT(t.Revision(), revision);
}

TEST(Texture, SetPixelsRejectsAWrongCountWithoutChangingAnything) {
    Texture t = Quad();
    // Three colours for four texels; the old picture has to remain whole, not partly overwritten.
    const Color32 three[] = {Blue, Blue, Blue};
    EXPECT_FALSE(t.SetPixels(three));
    EXPECT_EQ(t.GetPixel(0, 0), Red);
}

TEST(Texture, ScalingKeepsFlatColourAndBlendsNeighbours) {
    Texture flat(3, 3);
    flat.Fill({10, 20, 30, 255});
    const Texture big = flat.Scaled(7, 5);
    ASSERT_EQ(big.Width(), 7);
    ASSERT_EQ(big.Height(), 5);
    for (const Color32& p : big.GetPixels32())
        EXPECT_EQ(p, (Color32{10, 20, 30, 255}));

    // 2 x 1 black-white to 4 x 1: centres at 1/8, 3/8, 5/8, 7/8 of the width.
    Texture bw(2, 1);
    const Color32 pixels[] = {{0, 0, 0, 255}, {255, 255, 255, 255}};
    bw.SetPixels(pixels);
    // Column 1 samples at 3/8 * 2 - 0.5 = 0.25, giving 63.75, rounded to 64; column 2 at 0.75
    // gives 191.25, so 191. Columns 0 and 3 fall outside the two centres and clamp to pure black
    // and white.
    const Texture wide = bw.Scaled(4, 1);
    EXPECT_EQ(wide.GetPixel(0, 0).r, 0);
    EXPECT_EQ(wide.GetPixel(1, 0).r, 64);
    EXPECT_EQ(wide.GetPixel(2, 0).r, 191);
    EXPECT_EQ(wide.GetPixel(3, 0).r, 255);
}

TEST(Texture, CopiesAreNewTexturesForCaches) {
    const Texture original = Quad();
    Texture copy = original;
    EXPECT_NE(copy.Id(), original.Id());
    EXPECT_EQ(copy.GetPixel(1, 1), White);
    Texture moved = std::move(copy);
    // The moved texture is compared only with the original; whether it keeps the copy's identity
    // is left open here.
    EXPECT_NE(moved.Id(), original.Id());
    EXPECT_EQ(moved.GetPixel(0, 1), Blue);
}

} // namespace
