/*
 * Checks the layer that draws ads over the game, using a real stage and simulated touches. The
 * overlay is never handed a stage: it keeps what it was told to show and, on Update, places it on
 * the stage that exists by then. Hiding takes effect at once, without another Update. Banners let
 * touches pass, while a full-screen ad catches them and reports a tap on its close button through
 * OnCloseClicked.
 */
#include "sdk/AdOverlayStage.h"

#include "tests/support/TouchSimulator.h"
#include "toolkit/Stage.h"

#include <gtest/gtest.h>
#include <memory>

namespace sdk {
namespace {

class AdOverlayStageTest : public ::testing::Test {
protected:
    AdOverlayStageTest() {
        stage.SetScreenSize(1080, 2340);
        overlay.OnCloseClicked = [this] { ++closes; };
    }

    // Gives null both when there is no layer and when the layer has no such child, so a null
    // result alone does not prove that the layer exists.
    tk::Element* Child(const char* name) const {
        return overlay.Layer() ? overlay.Layer()->GetChild(name) : nullptr;
    }

    tk::Stage stage;
    AdOverlayStage overlay;
    int closes = 0;
};

TEST_F(AdOverlayStageTest, BannersSitAtTheirEdgeAndLetTouchesThrough) {
    overlay.ShowBanner(1, {AdPosition::Bottom, {360, 54, true}, "Demo network", "btm"});
    overlay.ShowBanner(2, {AdPosition::Top, AdSize::MediumRectangle(), "Demo network", "big"});
    overlay.Update();
    tk::Element* bottom = Child("_AdBanner1");
    tk::Element* big = Child("_AdBanner2");
    ASSERT_TRUE(bottom && big);
    const tk::Vec2 size = stage.Size();
    EXPECT_FLOAT_EQ(bottom->Width(), size.x);
    EXPECT_NEAR(bottom->Y() + bottom->Height(), size.y, 0.01);
    // Ad sizes are scaled as if the stage were 360 units wide. A medium rectangle of 300 by 250
    // therefore takes 300/360 of the stage width, and its height is 250/360 of that same width,
    // not of the stage height.
    EXPECT_NEAR(big->Width(), size.x * 300 / 360, 0.01);
    EXPECT_NEAR(big->Height(), size.x * 250 / 360, 0.01);
    EXPECT_FLOAT_EQ(big->Y(), 0);
    EXPECT_NEAR(big->X() + big->Width() / 2, size.x / 2, 0.01);
    EXPECT_EQ(stage.HitTest({size.x / 2, size.y - 10}), nullptr) << "a banner takes no touch";
    EXPECT_EQ(bottom->EffectiveRenderLayer(), AdOverlayStage::RenderLayer);

    overlay.HideBanner(1);
    EXPECT_EQ(Child("_AdBanner1"), nullptr);
    EXPECT_NE(Child("_AdBanner2"), nullptr);
}

TEST_F(AdOverlayStageTest, FullScreenAdTakesEveryTouchAndOffersCloseWhenAllowed) {
    overlay.ShowFullScreen({AdOverlayKind::Interstitial, "Demo network", "inter"});
    // With the second value false the close button exists but stays hidden; the later update sets
    // it to true and the button appears.
    overlay.UpdateFullScreen({3, false, false});
    overlay.Update();
    tk::Element* full = Child("_AdFullScreen");
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(stage.HitTest({375, 1200}), full);
    ASSERT_NE(overlay.CloseButton(), nullptr);
    EXPECT_FALSE(overlay.CloseButton()->Visible());

    overlay.UpdateFullScreen({0, true, false});
    ASSERT_TRUE(overlay.CloseButton()->Visible());
    mivo::test::TouchSimulator touch(stage);
    touch.Tap(*overlay.CloseButton());
    // The tap merely raises the callback. The ad stays up until HideFullScreen is called, so the
    // owner decides when it goes.
    EXPECT_EQ(closes, 1);

    overlay.HideFullScreen();
    EXPECT_EQ(Child("_AdFullScreen"), nullptr);
    EXPECT_EQ(stage.HitTest({375, 1200}), nullptr);
}

TEST_F(AdOverlayStageTest, StaysAboveElementsAddedLater) {
    overlay.ShowBanner(1, {AdPosition::Bottom, {360, 54, true}, "Demo network", "btm"});
    // This component joins the root after the banner was shown. Update must leave the overlay's
    // layer as the last child of the root, since later children are drawn above earlier ones.
    stage.Root().AddChild(std::make_unique<tk::Component>());
    overlay.Update();
    EXPECT_EQ(stage.Root().ChildAt(stage.Root().NumChildren() - 1), overlay.Layer());
}

TEST(AdOverlayStageWithoutStage, RemembersWhatToShowUntilAStageExists) {
    AdOverlayStage overlay;
    overlay.ShowBanner(7, {AdPosition::Top, AdSize::Banner(), "Demo mediation", "m"});
    overlay.Update();
    EXPECT_EQ(overlay.Layer(), nullptr);
    // The stage is created after the overlay and so is destroyed before it, which means the
    // overlay also has to cope with its stage going away first.
    tk::Stage stage;
    overlay.Update();
    ASSERT_NE(overlay.Layer(), nullptr);
    EXPECT_NE(overlay.Layer()->GetChild("_AdBanner7"), nullptr);
}

} // namespace
} // namespace sdk
