/*
 * Runs the demo mediation over a demo ad network in simulated time and checks which signals it
 * raises and in what order. The fixture pumps the mediation in each Update phase and records the
 * rewarded signals as words, so a test compares the whole sequence at once; the interstitial and
 * banner tests connect handlers of their own. Timing rests on the 500 ms load latency set for
 * every test: a run of 600 ms is enough for a load to finish. The network core is shared and can
 * outlive a mediation that uses it.
 */
#include "sdk/MediationDemo.h"

#include "engine/Connection.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "sdk/DemoAdNetwork.h"
#include "tests/support/SteppedEngine.h"

#include <chrono>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace sdk {
namespace {

using namespace std::chrono_literals;

class MediationDemoTest : public ::testing::Test {
public:
    MediationDemoTest() {
        eng::LogStream::SetQuiet(true);
        // The settings and the demo mode are shared by the whole process, so both are put into a
        // known state before each test. A fill rate of 1.0 keeps chance out of the loads.
        eng::Settings::Clear();
        eng::Settings::Set("ads.demo.latencyMs", 500);
        eng::Settings::Set("ads.demo.fillRate", 1.0);
        DemoAdNetworkCore::ResetMode();
        // Nothing else in the fixture calls Pump(), so the mediation's progress is tied to the
        // engine's frames.
        connections.push_back(
            engine.GetPlayer().AddStep(eng::FramePhase::Update, [this] { mediation.Pump(); }));
        connections.push_back(mediation.InitCompleted.Connect([this] { events.push_back("init"); }));
        connections.push_back(mediation.RewardedAvailable.Connect(
            [this](const MediationAdInfo&) { events.push_back("available"); }));
        connections.push_back(
            mediation.RewardedUnavailable.Connect([this] { events.push_back("unavailable"); }));
        connections.push_back(
            mediation.RewardedOpened.Connect([this](const MediationAdInfo&) { events.push_back("opened"); }));
        connections.push_back(mediation.RewardedEarned.Connect(
            [this](const std::string& placement, const MediationAdInfo& info) {
                events.push_back("earned:" + placement);
                // Missing revenue is stored as -1, which the later check for a positive value
                // rejects.
                revenue.push_back(info.revenue.value_or(-1));
            }));
        connections.push_back(
            mediation.RewardedClosed.Connect([this](const MediationAdInfo&) { events.push_back("closed"); }));
    }
    // Resets the mode again at the end, because a test may have switched it to None and other
    // tests in the process would inherit that.
    ~MediationDemoTest() override { DemoAdNetworkCore::ResetMode(); }

protected:
    mivo::test::SteppedEngine engine;
    std::shared_ptr<DemoAdNetworkCore> core = std::make_shared<DemoAdNetworkCore>();
    MediationDemo mediation{core};
    std::vector<std::string> events;
    std::vector<double> revenue;
    // Declared last and so destroyed first, while the mediation and the lists its handlers write
    // to still exist.
    std::vector<eng::Connection> connections;
};

TEST_F(MediationDemoTest, KeepsARewardedVideoAvailableByItself) {
    mediation.Init("key", {MediationAdUnit::RewardedVideo});
    engine.RunFor(100ms);
    EXPECT_EQ(events, (std::vector<std::string>{"init"}));
    // Brings the clock to 700 ms, past the load latency. Init alone set the load going; the test
    // never asks for one.
    engine.RunFor(600ms);
    EXPECT_EQ(events, (std::vector<std::string>{"init", "available"}));
    ASSERT_TRUE(mediation.IsRewardedVideoAvailable());

    mediation.ShowRewardedVideo();
    EXPECT_FALSE(mediation.IsRewardedVideoAvailable());
    engine.RunFor(5100ms);
    core->CloseFullScreen();
    // Long enough for the next 500 ms load, which starts without a request and gives the second
    // "available" in the list.
    engine.RunFor(600ms);
    EXPECT_EQ(events, (std::vector<std::string>{"init", "available", "opened", "unavailable",
                                                "earned:DefaultRewardedVideo", "closed", "available"}));
    ASSERT_EQ(revenue.size(), 1u);
    EXPECT_GT(revenue[0], 0.0);
    EXPECT_LT(revenue[0], 0.05);
}

TEST_F(MediationDemoTest, WithoutFillNoVideoEverBecomesAvailable) {
    DemoAdNetworkCore::SetMode(DemoAdMode::None);
    mediation.Init("key", {MediationAdUnit::RewardedVideo});
    // Twenty times the load latency. Not even "unavailable" is raised, since there was never a
    // video to lose.
    engine.RunFor(10s);
    EXPECT_EQ(events, (std::vector<std::string>{"init"}));
    EXPECT_FALSE(mediation.IsRewardedVideoAvailable());
}

TEST_F(MediationDemoTest, InterstitialReportsRevenueWhenClosed) {
    std::vector<std::string> inter;
    std::vector<std::optional<double>> closedRevenue;
    auto ready =
        mediation.InterstitialReady.Connect([&](const MediationAdInfo&) { inter.push_back("ready"); });
    auto opened =
        mediation.InterstitialOpened.Connect([&](const MediationAdInfo&) { inter.push_back("opened"); });
    auto closed = mediation.InterstitialClosed.Connect([&](const MediationAdInfo& info) {
        inter.push_back("closed");
        closedRevenue.push_back(info.revenue);
    });
    auto failed = mediation.InterstitialShowFailed.Connect(
        [&](const MediationError&, const MediationAdInfo&) { inter.push_back("show failed"); });
    // Shown before anything is loaded, which must end in "show failed" and not in a show that
    // waits for the load.
    mediation.ShowInterstitial();
    mediation.LoadInterstitial();
    engine.RunFor(600ms);
    ASSERT_TRUE(mediation.IsInterstitialReady());
    mediation.ShowInterstitial();
    engine.RunFor(3100ms);
    core->CloseFullScreen();
    engine.RunFor(100ms);
    EXPECT_EQ(inter, (std::vector<std::string>{"show failed", "ready", "opened", "closed"}));
    ASSERT_EQ(closedRevenue.size(), 1u);
    EXPECT_TRUE(closedRevenue[0].has_value());
}

TEST_F(MediationDemoTest, BannerIsDrawnOnlyWhileLoadedAndDisplayed) {
    bool loaded = false;
    auto c = mediation.BannerLoaded.Connect([&](const MediationAdInfo&) { loaded = true; });
    // Asking for the banner before it is loaded draws nothing yet, but the wish is remembered: it
    // appears once the load finishes, without a second call.
    mediation.DisplayBanner();
    mediation.LoadBanner(MediationBannerSize::Banner(), MediationBannerPosition::Bottom, "");
    EXPECT_EQ(core->BannersShown(), 0);
    engine.RunFor(600ms);
    EXPECT_TRUE(loaded);
    EXPECT_EQ(core->BannersShown(), 1);
    mediation.HideBanner();
    EXPECT_EQ(core->BannersShown(), 0);
    mediation.DisplayBanner();
    // Destroying a displayed banner takes it off the screen within the call, with no hide before
    // it and no frame after it.
    mediation.DestroyBanner();
    EXPECT_EQ(core->BannersShown(), 0);
}

TEST_F(MediationDemoTest, EventsOfAGoneMediationAreDropped) {
    {
        MediationDemo gone(core);
        gone.Init("key", {MediationAdUnit::RewardedVideo});
        // The mediation is destroyed before any frame is stepped, so its interstitial load is
        // still open when it goes.
        gone.LoadInterstitial();
    }

    // Pumps the core directly, since the mediation that asked for the load can no longer do so.
    // The one second that follows is twice the latency, and the load must finish without reaching
    // its former owner.
    connections.push_back(engine.GetPlayer().AddStep(eng::FramePhase::Update, [this] { core->Pump(); }));
    engine.RunFor(1s);
    EXPECT_EQ(core->LoadsInFlight(), 0);
}

} // namespace
} // namespace sdk
