/*
 * Runs the ads controller end to end against the demo network and judges it by what a player or
 * the analytics would see. The fixture configures the network, installs its services and starts
 * the controller; tests then send requests through Msg and let engine time pass so that loads,
 * rewards and closings can happen. Results are read back from the overlay's layer, the callback's
 * answer, the collected notices, the analytics file and the store.
 */
#include "ads/AdsCtrl.h"
#include "ads/AdsData.h"
#include "ads/QelUtilsAds.h"
#include "core/MessageCenter.h"
#include "core/Msg.h"
#include "data/LocalisedText.h"
#include "engine/Json.h"
#include "engine/Settings.h"
#include "sdk/AdOverlayStage.h"
#include "sdk/AdServices.h"
#include "sdk/DemoAdNetwork.h"
#include "tests/ads/AdsFixture.h"
#include "tests/support/ScopedOverride.h"
#include "toolkit/Stage.h"

#include <chrono>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace mivo::test {
namespace {

using namespace std::chrono_literals;

// The ads controller against the desktop's own demo network, with its overlay on a stage.
class DemoAdsFlow : public AdsFixture {
public:
    // The members, hooks included, are constructed before this body runs, so a notice raised as
    // early as InitMgr is already collected. InitMgr comes last because the controller needs the
    // settings, mode and services in place when it starts.
    DemoAdsFlow() {
        stage.SetScreenSize(1080, 2340);
        eng::Settings::Set("ads.demo.latencyMs", 500);
        eng::Settings::Set("ads.demo.fillRate", 1.0);
        sdk::DemoAdNetwork::SetMode(sdk::DemoAdMode::Demo);
        sdk::AdServices::Install(sdk::DemoAdNetwork::CreateServices());
        ctrl.InitMgr();
    }
    // The mode is set through static calls and outlives the fixture; without the reset, a test
    // that chose "none" could leave the next one without ads.
    ~DemoAdsFlow() override { sdk::DemoAdNetworkCore::ResetMode(); }

protected:
    // Looks the overlay up afresh on each call and gives null when the installed network or its
    // overlay is of another type, or when there is no overlay yet.
    sdk::AdOverlayStage* Overlay() const {
        auto* network = dynamic_cast<sdk::DemoAdNetwork*>(sdk::AdServices::Current().network.get());
        return network ? dynamic_cast<sdk::AdOverlayStage*>(network->Core()->OverlayView()) : nullptr;
    }
    // Null can mean a missing overlay, layer or child. A test that expects an ad to be gone
    // therefore first asserts that it was there.
    tk::Element* OverlayChild(const char* name) const {
        auto* overlay = Overlay();
        return overlay && overlay->Layer() ? overlay->Layer()->GetChild(name) : nullptr;
    }
    // Reads the whole file again on each call, one JSON document per line. A file that cannot be
    // opened gives an empty list, not an error.
    std::vector<eng::Json> AnalyticsLines() const {
        std::vector<eng::Json> lines;
        std::ifstream in(engine.Dir().Data() / "analytics.jsonl");
        for (std::string line; std::getline(in, line);)
            lines.push_back(eng::Json::parse(line));
        return lines;
    }

    tk::Stage stage;
    MessageCenter bus;
    AdsCtrl ctrl;
    std::vector<std::string> notices;
    // Declared after notices, so it is destroyed first and the vector its lambda writes to
    // outlives the override.
    const ScopedOverride<Msg::PopTextHook> popText{
        Msg::PopText, [this](tk::Vec2, const std::string& text, float, int) { notices.push_back(text); }};
    // Notices show the current language's texts through the lookup that start-up installs.
    const ScopedOverride<Msg::LocaliseHook> localise{Msg::Localise, LocalisedTextOrKey};
};

TEST_F(DemoAdsFlow, BottomBannerAppearsAboveTheWindowsOnceLoaded) {
    Msg::Send(MsgID::AdsPos, 4);
    engine.RunFor(2s);
    ASSERT_NE(Overlay(), nullptr);
    ASSERT_NE(Overlay()->Layer(), nullptr);
    EXPECT_EQ(Overlay()->Layer()->NumChildren(), 1) << "the bottom banner only";
    // Position 6 adds the big banner and keeps the bottom one, and one second is enough for the
    // 500 ms latency. Position 0 below clears both.
    Msg::Send(MsgID::AdsPos, 6);
    engine.RunFor(1s);
    EXPECT_EQ(Overlay()->Layer()->NumChildren(), 2) << "bottom banner and big banner";
    Msg::Send(MsgID::AdsPos, 0);
    Frame();
    EXPECT_EQ(Overlay()->Layer()->NumChildren(), 0);
}

TEST_F(DemoAdsFlow, AUnitWithNoIdIsAskedForButNeverFills) {
    // The shipped settings give the rewarded interstitial and the top banner no unit id.
    eng::Settings::LoadDefault();
    AdsData::Load();
    // Guards the premise: should the shipped settings gain an id here, the test stops at this line
    // instead of failing on the fill below.
    ASSERT_EQ(AdsData::IntersVideoIDs_, std::vector<std::string>{""});
    sdk::DemoAdNetwork::SetMode(sdk::DemoAdMode::Instant);
    engine.RunFor(2s);
    // The control for the next line: since other units do fill, the missing rewarded interstitial
    // cannot be blamed on a network that fills nothing.
    EXPECT_TRUE(Msg::HasVideo()) << "units with ids fill";
    EXPECT_FALSE(Msg::HasIntersVideo());
}

TEST_F(DemoAdsFlow, RewardedVideoWatchedToTheEndEarnsAndIsReported) {
    engine.RunFor(2s);
    ASSERT_TRUE(Msg::HasVideo());
    std::optional<bool> watched;
    Msg::ShowVideo([&](bool b) { watched = b; });
    Frame();
    ASSERT_NE(OverlayChild(sdk::AdOverlayStage::FullScreenName), nullptr);
    engine.RunFor(5100ms);
    // Checked before the close click, so the answer cannot depend on the player closing the ad.
    EXPECT_EQ(watched, true) << "answered when the reward is earned";
    Overlay()->OnCloseClicked();
    Frame();
    EXPECT_EQ(OverlayChild(sdk::AdOverlayStage::FullScreenName), nullptr);
    EXPECT_EQ(AdsCtrl::OnlineShowVideoNum_, 1);

    std::vector<eng::Json> impressions;
    for (const auto& line : AnalyticsLines())
        if (line["event"] == "Ad_Impression_Revenue")
            impressions.push_back(line);
    // Has to be an ASSERT, because back() on an empty vector is undefined.
    ASSERT_FALSE(impressions.empty());
    EXPECT_EQ(impressions.back()["params"]["currency"], "USD");
    EXPECT_EQ(impressions.back()["params"]["precisionType"], "ESTIMATED");
    EXPECT_GT(impressions.back()["params"]["value"].get<double>(), 0.0);
    // Only presence is checked: the stored sum goes back to 0 once a total is reported, so its
    // value depends on the revenue of the ad.
    EXPECT_TRUE(engine.Store().GetFloat(QelUtilsAds::RevenueCacheKey).has_value());
}

TEST_F(DemoAdsFlow, RewardedVideoClosedEarlyEarnsNothing) {
    engine.RunFor(2s);
    std::optional<bool> watched;
    Msg::ShowVideo([&](bool b) { watched = b; });
    engine.RunFor(2s);
    Overlay()->OnCloseClicked();
    // Runs well past the roughly five seconds a full viewing takes, to show that no late reward
    // arrives. The optional stays empty, which differs from an answer of false: the caller hears
    // nothing.
    engine.RunFor(10s);
    EXPECT_EQ(watched, std::nullopt);
    EXPECT_EQ(AdsCtrl::OnlineShowVideoNum_, 0);
}

TEST_F(DemoAdsFlow, InstantModeAnswersWithinAFewFrames) {
    sdk::DemoAdNetwork::SetMode("instant");
    // 200 ms is shorter than the fixture's 500 ms latency, so an ad can only be ready here if the
    // mode change took effect after start-up.
    engine.RunFor(200ms);
    std::optional<bool> watched;
    Msg::ShowVideo([&](bool b) { watched = b; });
    Frame(3);
    EXPECT_EQ(watched, true);
    EXPECT_TRUE(notices.empty());
}

TEST_F(DemoAdsFlow, NoFillShowsTheNoticeAndAnswersFalse) {
    sdk::DemoAdNetwork::SetMode("none");
    engine.RunFor(3s);
    std::optional<bool> watched;
    Msg::ShowVideo([&](bool b) { watched = b; });
    // No frame runs between the request and this check, so the refusal has to come within the
    // ShowVideo call itself.
    EXPECT_EQ(watched, false);
    const std::string key = AdsCtrl::NoVideoNotice;
    // The expected text goes through the same lookup as the notice, so the test does not depend on
    // the current language.
    EXPECT_EQ(notices, (std::vector<std::string>{Msg::Localise(key)}));
}

TEST_F(DemoAdsFlow, InterstitialAfterTheFirst15SecondsShowsAndAnswersWhenOpened) {
    engine.RunFor(16s);
    std::optional<bool> shown;
    Msg::ShowInterstitial([&](bool b) { shown = b; });
    Frame(2);
    // The ad is still on screen at this point: an interstitial answers on opening, whereas a
    // rewarded video answers on its reward.
    EXPECT_EQ(shown, true);
    ASSERT_NE(OverlayChild(sdk::AdOverlayStage::FullScreenName), nullptr);
    engine.RunFor(3100ms);
    Overlay()->OnCloseClicked();
    Frame();
    EXPECT_EQ(OverlayChild(sdk::AdOverlayStage::FullScreenName), nullptr);
}

} // namespace
} // namespace mivo::test
