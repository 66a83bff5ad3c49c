/*
 * Checks the scale factor, interface size and centre that AppParam derives from one SetScreen
 * call. The results live in static state shared by the whole process, so the fixture clears them
 * after each test and the zero-state test can rely on that.
 */
#include "core/AppParam.h"

#include <gtest/gtest.h>

namespace mivo {
namespace {

struct AppParamTest : ::testing::Test {
    void TearDown() override { AppParam::Clear(); }
};

TEST_F(AppParamTest, DerivesUiSizesAndTheScreenCentreFromTheScreen) {
    struct Case {
        int width, height;
        float factor;
        int uiWidth, uiHeight;
        tk::Vec2 centre;
    };
    // The expected factor is the smaller of width / 750 and height / 1624. For 1080x2340 these are
    // 1.44 and about 1.441, so width limits and the height is 2340 / 1.44 = 1625. The centre is
    // half the whole-number size, hence 913 / 2 = 456.5.
    const Case cases[] = {
        {1080, 2340, 1.44f, 750, 1625, {375, 812.5f}},
        {720, 1280, 1280.0f / 1624.0f, 913, 1624, {456.5f, 812}}, // height limits: 913.5 truncated
        {750, 1624, 1.0f, 750, 1624, {375, 812}},
        {1440, 2560, 2560.0f / 1624.0f, 913, 1624, {456.5f, 812}}, // wide screen
        {1125, 2436, 1.5f, 750, 1624, {375, 812}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        AppParam::SetScreen(c.width, c.height, 0);
        EXPECT_FLOAT_EQ(AppParam::ScaleFactor(), c.factor);
        EXPECT_EQ(AppParam::GUIBaseWidth(), c.uiWidth);
        EXPECT_EQ(AppParam::GUIBaseHeight(), c.uiHeight);
        EXPECT_EQ(AppParam::GUIBaseFitHeight(), 0);
        EXPECT_EQ(AppParam::offxy, c.centre);
    }
}

TEST_F(AppParamTest, AFitHeightShortensTheScreenAndShiftsTheCentre) {
    // The fit height comes off first: 2484 - 144 = 2340, giving the same 1.44 factor as a
    // 1080x2340 screen. It then scales to 144 / 1.44 = 100 and pushes the centre down from 812.5
    // to 912.5.
    AppParam::SetScreen(1080, 2484, 144);
    EXPECT_EQ(AppParam::ScreenHeight_, 2340);
    EXPECT_EQ(AppParam::FitHeight, 144);
    EXPECT_EQ(AppParam::GUIBaseHeight(), 1625);
    EXPECT_EQ(AppParam::GUIBaseFitHeight(), 100);
    EXPECT_EQ(AppParam::offxy, (tk::Vec2{375, 912.5f}));
}

TEST_F(AppParamTest, EverythingReadsZeroBeforeTheScreenIsKnown) {
    EXPECT_EQ(AppParam::ScaleFactor(), 0);
    EXPECT_EQ(AppParam::GUIBaseWidth(), 0);
    EXPECT_EQ(AppParam::GUIBaseHeight(), 0);
    EXPECT_EQ(AppParam::offxy, tk::Vec2{});
}

} // namespace
} // namespace mivo
