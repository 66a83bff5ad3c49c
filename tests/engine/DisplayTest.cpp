/*
 * Checks how brightness requests become a stored brightness and a dim factor, when the revision
 * counter moves, and which sizes are accepted. The display state is static and outlives a test, so
 * each test begins with Reset.
 */
#include "engine/Display.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

TEST(Display, BrightnessRequestsMapToADimFactorThatStaysReadable) {
    eng::Display::Reset();
    struct Case {
        float requested;
        float brightness;
        float dim;
    };
    const float min = eng::Display::MinDimFactor;
    // Requests from 0 to 1 scale the factor linearly from min to 1, and larger ones are capped, so
    // 7 acts like 1. Negative values and NaN all become -1, which leaves the factor at 1.
    const Case cases[] = {
        {-1.0f, -1.0f, 1.0f},
        {1.0f, 1.0f, 1.0f},
        {0.0f, 0.0f, min},
        {0.01f, 0.01f, min + (1 - min) * 0.01f},
        {0.5f, 0.5f, min + (1 - min) * 0.5f},
        {7.0f, 1.0f, 1.0f},
        {-0.2f, -1.0f, 1.0f},
        {std::numeric_limits<float>::quiet_NaN(), -1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.requested);
        eng::Display::SetBrightness(c.requested);
        EXPECT_FLOAT_EQ(eng::Display::Brightness(), c.brightness);
        EXPECT_FLOAT_EQ(eng::Display::DimFactor(), c.dim);
    }
}

TEST(Display, RevisionGrowsOnlyWhenBrightnessChanges) {
    eng::Display::Reset();
    const unsigned start = eng::Display::Revision();
    eng::Display::SetBrightness(-1);
    // Reset already left the brightness at -1, so this request changes nothing. The repeated 0.01
    // below likewise counts once.
    EXPECT_EQ(eng::Display::Revision(), start);
    eng::Display::SetBrightness(0.01f);
    eng::Display::SetBrightness(0.01f);
    EXPECT_EQ(eng::Display::Revision(), start + 1);
}

TEST(Display, KeepsTheScreenSizeAndIgnoresEmptySizes) {
    eng::Display::Reset();
    EXPECT_EQ(eng::Display::Width(), 1080);
    EXPECT_EQ(eng::Display::Height(), 2340);
    eng::Display::SetSize(900, 1950);
    // One empty side rejects the whole call, so the height of 100 is not taken over either.
    eng::Display::SetSize(0, 100);
    EXPECT_EQ(eng::Display::Width(), 900);
    EXPECT_EQ(eng::Display::Height(), 1950);
}

} // namespace
