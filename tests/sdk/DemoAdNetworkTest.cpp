/*
 * Runs the demo ad network against a real frame loop, with an overlay that records instead of
 * drawing. Ad objects ask the network to load and show, and the network calls the overlay
 * directly, but the events go through a queue that is emptied by Pump, once in the Update phase of
 * each frame. That is why tests look at the overlay right after a call and step a frame before
 * they look at the journal. Latency, fill rate and mode come from settings and a process-wide
 * mode, which the fixture resets around each test.
 */
#include "sdk/DemoAdNetwork.h"

#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "engine/Time.h"
#include "tests/support/SteppedEngine.h"

#include <chrono>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sdk {
namespace {

using namespace std::chrono_literals;

// Remembers what the network asked the overlay to show.
class RecordingOverlay final : public AdOverlayView {
public:
    void ShowFullScreen(const AdOverlayFullScreen& ad) override { fullScreen = ad; }
    void UpdateFullScreen(const AdOverlayCountdown& c) override { countdown = c; }
    void HideFullScreen() override { fullScreen.reset(); }
    // Showing a handle that is already present overwrites its entry, so a moved banner is still
    // counted once.
    void ShowBanner(int handle, const AdOverlayBanner& banner) override { banners[handle] = banner; }
    void HideBanner(int handle) override { banners.erase(handle); }

    // Empty means that no full-screen ad is up, which lets the tests use it as a condition.
    std::optional<AdOverlayFullScreen> fullScreen;
    AdOverlayCountdown countdown;
    std::map<int, AdOverlayBanner> banners;
};

// Every event of an ad object, in order, with the time it arrived.
struct Journal {
    // The events and times lists grow together, so the same index in both describes the same
    // event. The paid list has its own numbering.
    std::vector<std::string> events;
    std::vector<double> times;
    std::vector<AdValue> paid;
    void Add(const std::string& e) {
        events.push_back(e);
        times.push_back(eng::Time::unscaledTime());
    }
    bool Has(const std::string& e) const {
        return std::find(events.begin(), events.end(), e) != events.end();
    }
};

class DemoAdNetworkTest : public ::testing::Test {
public:
    DemoAdNetworkTest() {
        eng::LogStream::SetQuiet(true);
        eng::Settings::Clear();
        // A fixed latency of 500 ms and a fill rate of 1 make loads predictable; tests that need
        // something else change the setting before loading.
        eng::Settings::Set("ads.demo.latencyMs", 500);
        eng::Settings::Set("ads.demo.fillRate", 1.0);
        // A mode chosen through SetMode belongs to the process and not to one network, so it is
        // dropped here as well as in the destructor.
        DemoAdNetworkCore::ResetMode();
        auto view = std::make_unique<RecordingOverlay>();
        // The plain pointer is taken before ownership moves to the network's core. It stays usable
        // as long as that core keeps the view.
        overlay = view.get();
        network.Core()->SetOverlayView(std::move(view));
        // Without this step no event would ever arrive, however long the engine ran. It covers the
        // fixture's own network; another one created in a test is not pumped.
        engine.GetPlayer().AddStep(eng::FramePhase::Update, [this] { network.Pump(); });
    }
    ~DemoAdNetworkTest() override { DemoAdNetworkCore::ResetMode(); }

protected:
    void Frame(int count = 1) { engine.StepFrames(16ms, count); }

    // The callbacks hold the journal by reference, so the journal has to outlive every event the
    // ad can still raise. Tests declare it before the ad for that reason.
    std::shared_ptr<InterstitialAd> Interstitial(Journal& j) {
        auto ad = network.CreateInterstitial("demo-interstitial");
        ad->OnLoaded = [&j] { j.Add("loaded"); };
        ad->OnLoadFailed = [&j](const AdError&) { j.Add("failed"); };
        ad->OnOpened = [&j] { j.Add("opened"); };
        ad->OnClosed = [&j] { j.Add("closed"); };
        ad->OnFailedToShow = [&j](const AdError&) { j.Add("failed to show"); };
        ad->OnPaid = [&j](const AdValue& v) {
            j.Add("paid");
            j.paid.push_back(v);
        };
        return ad;
    }

    // Differs from the interstitial in its events: a rewarded ad announces "opening" instead of
    // "opened" and adds "reward".
    std::shared_ptr<RewardedAd> Rewarded(Journal& j) {
        auto ad = network.CreateRewarded("demo-rewarded");
        ad->OnLoaded = [&j] { j.Add("loaded"); };
        ad->OnLoadFailed = [&j](const AdError&) { j.Add("failed"); };
        ad->OnOpening = [&j] { j.Add("opening"); };
        ad->OnUserEarnedReward = [&j](const AdReward&) { j.Add("reward"); };
        ad->OnClosed = [&j] { j.Add("closed"); };
        ad->OnFailedToShow = [&j](const AdError&) { j.Add("failed to show"); };
        ad->OnPaid = [&j](const AdValue& v) {
            j.Add("paid");
            j.paid.push_back(v);
        };
        return ad;
    }
    // 600 ms covers the 500 ms latency plus the frame that delivers the event. A failed ASSERT
    // leaves this helper, not the test that called it.
    template <class Ad> void LoadNow(const std::shared_ptr<Ad>& ad, Journal& j) {
        ad->Load({});
        engine.RunFor(600ms);
        ASSERT_TRUE(j.Has("loaded"));
    }

    mivo::test::SteppedEngine engine;
    DemoAdNetwork network;
    RecordingOverlay* overlay = nullptr;
};

TEST_F(DemoAdNetworkTest, LoadsFinishAfterTheLatencyAsTheModeSays) {
    struct Case {
        const char* name;
        DemoAdMode mode;
        double fill;
        const char* outcome;
        double earliest, latest;
    };
    // The mode comes before the fill rate: None fails even at a rate of 1, and Instant loads even
    // at a rate of 0 and without latency. The upper limits allow one 16 ms frame for delivery, so
    // 0.5 s of latency may show up as late as 0.52 s.
    const Case cases[] = {
        {"demo, full fill", DemoAdMode::Demo, 1.0, "loaded", 0.5, 0.52},
        {"demo, no fill", DemoAdMode::Demo, 0.0, "failed", 0.5, 0.52},
        {"none", DemoAdMode::None, 1.0, "failed", 0.5, 0.52},
        {"instant", DemoAdMode::Instant, 0.0, "loaded", 0.0, 0.02},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DemoAdNetworkCore::SetMode(c.mode);
        eng::Settings::Set("ads.demo.fillRate", c.fill);
        Journal j;
        auto ad = Interstitial(j);
        const double start = eng::Time::unscaledTime();
        ad->Load({});
        engine.RunFor(1s);
        ASSERT_EQ(j.events, (std::vector<std::string>{c.outcome}));
        // The tiny allowance absorbs rounding in the summed frame times, which could otherwise put
        // an event just under the limit.
        EXPECT_GE(j.times[0] - start, c.earliest - 1e-9);
        EXPECT_LE(j.times[0] - start, c.latest);
        EXPECT_EQ(ad->IsLoaded(), std::string(c.outcome) == "loaded");
    }
}

TEST_F(DemoAdNetworkTest, AnEmptyUnitIdIsAskedForLikeAnyOtherAndNeverFills) {
    // Instant mode loads even at a fill rate of 0, so neither chance nor latency can account for
    // the failures expected here.
    DemoAdNetworkCore::SetMode(DemoAdMode::Instant);
    Journal j;
    auto interstitial = network.CreateInterstitial("");
    interstitial->OnLoaded = [&j] { j.Add("interstitial loaded"); };
    interstitial->OnLoadFailed = [&j](const AdError&) { j.Add("interstitial failed"); };
    auto rewarded = network.CreateRewarded("");
    rewarded->OnLoaded = [&j] { j.Add("rewarded loaded"); };
    rewarded->OnLoadFailed = [&j](const AdError&) { j.Add("rewarded failed"); };
    auto banner = network.CreateBannerView("", AdSize::Banner(), AdPosition::Bottom);
    banner->OnLoaded = [&j] { j.Add("banner loaded"); };
    banner->OnLoadFailed = [&j](const AdError&) { j.Add("banner failed"); };
    interstitial->Load({});
    rewarded->Load({});
    banner->LoadAd({});
    // Showing is requested before the load has an outcome. As the load fails, the overlay must
    // never receive the banner.
    banner->Show();
    network.LoadRewardedInterstitial(
        "", {}, [&](std::shared_ptr<RewardedInterstitialAd>, const std::optional<AdError>& e) {
            j.Add(e ? "rewarded interstitial failed" : "rewarded interstitial loaded");
        });
    engine.RunFor(100ms);
    // Sorting takes the order of arrival out of the comparison, so the test checks that each of
    // the four formats reports exactly once.
    std::sort(j.events.begin(), j.events.end());
    EXPECT_EQ(j.events, (std::vector<std::string>{"banner failed", "interstitial failed", "rewarded failed",
                                                  "rewarded interstitial failed"}));
    EXPECT_FALSE(interstitial->IsLoaded());
    EXPECT_TRUE(overlay->banners.empty());
}

TEST_F(DemoAdNetworkTest, FillRateDecidesTheShareOfFilledLoads) {
    eng::Settings::Set("ads.demo.fillRate", 0.25);
    Journal j;
    std::vector<std::shared_ptr<InterstitialAd>> ads;
    // 400 loads at a rate of 0.25 give 100 filled ones on average. For independent draws the
    // standard deviation is the root of 400 * 0.25 * 0.75, about 8.7, so the allowance of 35 is
    // about four deviations wide and chance alone will hardly ever fail the test.
    for (int i = 0; i < 400; ++i) {
        ads.push_back(Interstitial(j));
        ads.back()->Load({});
    }
    engine.RunFor(600ms);
    const auto filled = std::count(j.events.begin(), j.events.end(), "loaded");
    EXPECT_EQ(j.events.size(), 400u);
    EXPECT_NEAR(static_cast<double>(filled), 100.0, 35.0);
}

TEST_F(DemoAdNetworkTest, RewardedAdGrantsItsRewardWhenTheCountdownEnds) {
    Journal j;
    auto ad = Rewarded(j);
    LoadNow(ad, j);
    ad->Show();
    // The overlay is filled inside Show, before any frame has run, while the opening and paid
    // events wait for the next pump.
    ASSERT_TRUE(overlay->fullScreen);
    EXPECT_EQ(overlay->fullScreen->kind, AdOverlayKind::Rewarded);
    EXPECT_EQ(overlay->fullScreen->unitId, "demo-rewarded");
    EXPECT_FALSE(ad->IsLoaded()) << "a shown ad is used up";
    Frame();
    EXPECT_EQ(j.events, (std::vector<std::string>{"loaded", "opening", "paid"}));
    // The seconds left are rounded up: one frame into a five-second countdown still reads 5, and
    // after roughly 4.9 seconds the remaining tenth reads 1. Zero is thus reached only when the
    // time is really over.
    EXPECT_EQ(overlay->countdown.secondsLeft, 5);
    EXPECT_TRUE(overlay->countdown.closable) << "a rewarded ad may be left early";

    engine.RunFor(4900ms);
    EXPECT_FALSE(j.Has("reward"));
    EXPECT_EQ(overlay->countdown.secondsLeft, 1);
    engine.RunFor(200ms);
    EXPECT_TRUE(j.Has("reward"));
    EXPECT_TRUE(overlay->countdown.rewardEarned);
    EXPECT_TRUE(overlay->fullScreen) << "stays until closed";

    // Closing clears the overlay at once, but the closed event is queued, so a frame is needed
    // before the journal has it.
    overlay->OnCloseClicked();
    EXPECT_FALSE(overlay->fullScreen);
    Frame();
    EXPECT_EQ(j.events.back(), "closed");
    ASSERT_EQ(j.paid.size(), 1u);
    EXPECT_EQ(j.paid[0].currencyCode, "USD");
    EXPECT_EQ(j.paid[0].precision, AdPrecision::Estimated);
    // Values are in millionths of the currency unit, so the accepted range runs from 0.008 to 0.03
    // dollars.
    EXPECT_GE(j.paid[0].valueMicros, 8000);
    EXPECT_LE(j.paid[0].valueMicros, 30000);
}

TEST_F(DemoAdNetworkTest, ClosingARewardedAdEarlyEarnsNothing) {
    Journal j;
    auto ad = Rewarded(j);
    LoadNow(ad, j);
    ad->Show();
    engine.RunFor(2s);
    overlay->OnCloseClicked();
    // The ad was closed about two seconds into its five-second countdown. Running well past the
    // end shows that closing stopped the countdown, since a late reward would appear in the
    // journal.
    engine.RunFor(10s);
    EXPECT_FALSE(j.Has("reward"));
    EXPECT_EQ(j.events.back(), "closed");
}

TEST_F(DemoAdNetworkTest, InterstitialClosesOnlyOnceItsCountdownHasRun) {
    Journal j;
    auto ad = Interstitial(j);
    LoadNow(ad, j);
    ad->Show();
    Frame();
    EXPECT_FALSE(overlay->countdown.closable);
    // The network checks for itself whether closing is allowed, so a click that comes too early is
    // ignored even though it was reported.
    overlay->OnCloseClicked();
    EXPECT_TRUE(overlay->fullScreen) << "close is not offered yet";
    engine.RunFor(3s);
    EXPECT_TRUE(overlay->countdown.closable);
    EXPECT_EQ(overlay->countdown.secondsLeft, 0);
    overlay->OnCloseClicked();
    Frame();
    // The early click leaves no trace: a single "closed" follows, from the click made after the
    // countdown.
    EXPECT_EQ(j.events, (std::vector<std::string>{"loaded", "opened", "paid", "closed"}));
    EXPECT_GE(j.paid.at(0).valueMicros, 4000);
    EXPECT_LE(j.paid.at(0).valueMicros, 15000);
}

TEST_F(DemoAdNetworkTest, InstantModeShowsForOneFrameAndAlwaysRewards) {
    DemoAdNetworkCore::SetMode(DemoAdMode::Instant);
    Journal j;
    auto ad = Rewarded(j);
    ad->Load({});
    Frame();
    ASSERT_TRUE(ad->IsLoaded());
    ad->Show();
    EXPECT_TRUE(overlay->fullScreen);
    Frame();
    EXPECT_FALSE(overlay->fullScreen);
    // The ad has already left the overlay after the previous frame. One more pump makes sure that
    // the events raised by its ending are delivered before the order is compared.
    Frame();
    EXPECT_EQ(j.events, (std::vector<std::string>{"loaded", "opening", "paid", "reward", "closed"}));
}

TEST_F(DemoAdNetworkTest, OnlyOneFullScreenAdAtATimeAndOnlyLoadedOnesShow) {
    Journal first, second, unloaded;
    auto a = Interstitial(first);
    auto b = Rewarded(second);
    LoadNow(a, first);
    LoadNow(b, second);
    auto c = Interstitial(unloaded);
    a->Show();
    // Refused because the first ad is on screen. The refusal arrives as an event, and the ad stays
    // loaded so that it can be shown later; a successful show would have used it up.
    b->Show();
    c->Show();
    Frame();
    EXPECT_TRUE(first.Has("opened"));
    EXPECT_EQ(second.events.back(), "failed to show");
    EXPECT_TRUE(b->IsLoaded()) << "a refused show keeps the ad";
    EXPECT_EQ(unloaded.events, (std::vector<std::string>{"failed to show"}));
}

TEST_F(DemoAdNetworkTest, ShownAdOutlivesItsOwnerUntilClosed) {
    Journal j;
    auto ad = Rewarded(j);
    LoadNow(ad, j);
    ad->Show();
    std::weak_ptr<RewardedAd> weak = ad;
    // Drops the last reference held by the test. From here the running presentation keeps the ad
    // alive, and with it the callbacks that still have to report the reward and the closing.
    ad.reset();
    EXPECT_FALSE(weak.expired()) << "the presentation keeps it";
    engine.RunFor(6s);
    EXPECT_TRUE(j.Has("reward"));
    overlay->OnCloseClicked();
    Frame();
    // Once the closing has been delivered nothing may hold on to the ad, or each shown ad would
    // stay in memory.
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(j.events.back(), "closed");
}

TEST_F(DemoAdNetworkTest, BannerAppearsWhenLoadedAndShownAndEarnsOncePerLoad) {
    Journal j;
    auto view =
        network.CreateBannerView("demo-banner", network.AnchoredAdaptiveBannerSize(360), AdPosition::Bottom);
    view->OnLoaded = [&j] { j.Add("loaded"); };
    view->OnPaid = [&j](const AdValue& v) {
        j.Add("paid");
        j.paid.push_back(v);
    };
    // Showing before loading is allowed: the wish is remembered, and the banner appears by itself
    // when the load succeeds.
    view->Show();
    view->LoadAd({});
    EXPECT_TRUE(overlay->banners.empty()) << "nothing to draw before the ad loaded";
    engine.RunFor(600ms);
    ASSERT_EQ(overlay->banners.size(), 1u);
    // The reference points into the overlay's map and dies when Hide erases the entry, so the
    // later checks look the banner up again.
    const AdOverlayBanner& shown = overlay->banners.begin()->second;
    EXPECT_EQ(shown.position, AdPosition::Bottom);
    EXPECT_EQ(shown.size, (AdSize{360, 54, true}));
    EXPECT_EQ(shown.unitId, "demo-banner");

    view->SetPosition(AdPosition::Top);
    EXPECT_EQ(overlay->banners.begin()->second.position, AdPosition::Top);
    view->Hide();
    EXPECT_TRUE(overlay->banners.empty());
    // No new load is needed to bring the banner back. The journal still has a single "paid"
    // afterwards, because earnings are tied to the load and not to each appearance.
    view->Show();
    EXPECT_EQ(overlay->banners.size(), 1u);
    Frame();
    EXPECT_EQ(j.events, (std::vector<std::string>{"loaded", "paid"}));

    view->Destroy();
    EXPECT_TRUE(overlay->banners.empty());
    // Destroying is final: a later Show must not bring the banner back, though calling it is
    // allowed.
    view->Show();
    EXPECT_TRUE(overlay->banners.empty());
}

TEST_F(DemoAdNetworkTest, DestroyedBannerRaisesNothingMore) {
    Journal j;
    auto view = network.CreateBannerView("demo-banner", AdSize::MediumRectangle(), AdPosition::Top);
    view->OnLoaded = [&j] { j.Add("loaded"); };
    view->LoadAd({});
    // The load is still pending here, with 500 ms to go. The engine then runs for a full second,
    // so an event that had survived the destruction would have arrived.
    view->Destroy();
    engine.RunFor(1s);
    EXPECT_TRUE(j.events.empty());
}

TEST_F(DemoAdNetworkTest, RewardedInterstitialLoadsShowsAndRewards) {
    Journal j;
    std::shared_ptr<RewardedInterstitialAd> loaded;
    // This format has no ad object before the load ends. The callback receives either the ad or an
    // error, and the test has to keep the ad it is given.
    network.LoadRewardedInterstitial(
        "demo-ri", {}, [&](std::shared_ptr<RewardedInterstitialAd> ad, const std::optional<AdError>& e) {
            j.Add(e ? "failed" : "loaded");
            loaded = std::move(ad);
        });
    engine.RunFor(600ms);
    ASSERT_TRUE(loaded);
    loaded->OnPresented = [&j] { j.Add("presented"); };
    loaded->OnDismissed = [&j] { j.Add("dismissed"); };
    loaded->Show([&j](const AdReward&) { j.Add("reward"); });
    EXPECT_EQ(overlay->fullScreen->kind, AdOverlayKind::RewardedInterstitial);
    // Slightly longer than the five-second countdown, so the reward is granted before the click
    // closes the ad. The reward goes to the callback given to Show, not to a member of the ad.
    engine.RunFor(5100ms);
    overlay->OnCloseClicked();
    Frame();
    EXPECT_EQ(j.events, (std::vector<std::string>{"loaded", "presented", "reward", "dismissed"}));
}

TEST_F(DemoAdNetworkTest, AdObjectsOutliveTheirNetworkSafely) {
    std::shared_ptr<RewardedAd> ad;
    std::shared_ptr<BannerView> view;
    {
        // This network is destroyed with both loads still pending, and it was never pumped. The ad
        // and the banner must notice that it is gone and turn later calls into nothing, without
        // touching the dead network.
        DemoAdNetwork other;
        ad = other.CreateRewarded("x");
        view = other.CreateBannerView("y", AdSize::Banner(), AdPosition::Top);
        ad->Load({});
        view->LoadAd({});
    }
    ad->Show();
    view->Show();
    view->Destroy();
    EXPECT_FALSE(ad->IsLoaded());
}

TEST_F(DemoAdNetworkTest, ModeIsChosenByNameOrBySetting) {
    EXPECT_EQ(DemoAdNetwork::Mode(), DemoAdMode::Demo);
    // The setting counts as long as no mode has been chosen by call. After SetMode("instant") the
    // call wins, although the setting still says "none". An unknown name returns false and leaves
    // the current mode as it was.
    eng::Settings::Set("ads.demo.mode", "none");
    EXPECT_EQ(DemoAdNetwork::Mode(), DemoAdMode::None);
    EXPECT_TRUE(DemoAdNetwork::SetMode("instant"));
    EXPECT_EQ(DemoAdNetwork::Mode(), DemoAdMode::Instant);
    EXPECT_FALSE(DemoAdNetwork::SetMode("sometimes"));
    EXPECT_EQ(DemoAdNetwork::Mode(), DemoAdMode::Instant);
    EXPECT_EQ(DemoAdNetworkCore::ModeName(DemoAdMode::None), "none");
}

TEST_F(DemoAdNetworkTest, InitialisationCompletesInTheNextPump) {
    bool done = false;
    // The callback is queued like any other event, so a caller can finish its own setup before it
    // runs.
    network.Initialize([&] { done = true; });
    EXPECT_FALSE(done);
    Frame();
    EXPECT_TRUE(done);
    EXPECT_TRUE(network.Initialized());
    EXPECT_FLOAT_EQ(network.DeviceScale(), 3.0f);
}

} // namespace
} // namespace sdk
