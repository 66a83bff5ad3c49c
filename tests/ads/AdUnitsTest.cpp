/*
 * Tests the single ad units against a scripted ad network. Rules shared by the four primary kinds,
 * such as the order of unit ids, the reload period and the revenue report, run over a table of
 * kinds that hides how each one is created, loaded and failed. The later tests treat what is
 * special to one kind: banner visibility and position, the interstitial watchdog, and the reward
 * reports. Events fired on the scripted side take effect in the unit's next step, whose result is
 * 1 for success, 0 for failure and -1 for nothing to report.
 */
#include "ads/BannerAds.h"
#include "ads/InterstitialAds.h"
#include "ads/InterstitialVideoAds.h"
#include "ads/VideoAds.h"
#include "tests/ads/AdsFixture.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace mivo::test {
namespace {

using Ids = std::vector<std::string>;

// What the table of primary units needs to know about each kind.
struct UnitKind {
    const char* name;
    // Seconds from the first load of a round of ids until a new round may start, if the whole
    // round failed.
    float refresh;
    // Builds the unit on the network passed in, so it must be called after the test has installed
    // a fresh one.
    std::function<std::unique_ptr<IAds>(sdk::ScriptedAdNetwork&, Ids)> make;
    // Unit ids the network was asked to load, in order.
    std::function<Ids(const sdk::ScriptedAdNetwork&)> requested;
    // Fails the most recent load, which needs a step beforehand that made the request.
    std::function<void(sdk::ScriptedAdNetwork&)> failLast;
    std::function<void(sdk::ScriptedAdNetwork&)> loadLast;
    // Pays for the newest ad. For the rewarded interstitial loadLast must have run before, since
    // its ad object exists only after a successful load.
    std::function<void(sdk::ScriptedAdNetwork&)> payLast;
};

// Lists one id per ad object in creation order. Objects that were created but never told to load
// are left out, so the result holds requests and not mere constructions.
template <class T> Ids LoadedIds(const std::vector<std::shared_ptr<T>>& ads) {
    Ids ids;
    for (const auto& ad : ads)
        if (ad->loads > 0)
            ids.push_back(ad->unitId);
    return ids;
}

// The amount is in millionths of the currency: 4000 must arrive in the report as 0.004.
const sdk::AdValue Paid{4000, "EUR", sdk::AdPrecision::Precise};

std::vector<UnitKind> Kinds() {
    return {
        {"banner", 15,
         [](sdk::ScriptedAdNetwork& n, Ids ids) {
             // The last argument leaves the banner unwanted, so the shared tests exercise its
             // loading without showing it.
             return std::make_unique<BannerAds>(n, sdk::AdPosition::Bottom, sdk::AdSize::Banner(),
                                                std::move(ids), false);
         },
         [](const sdk::ScriptedAdNetwork& n) { return LoadedIds(n.banners); },
         [](sdk::ScriptedAdNetwork& n) { n.banners.back()->FireLoadFailed(); },
         [](sdk::ScriptedAdNetwork& n) { n.banners.back()->FireLoaded(); },
         [](sdk::ScriptedAdNetwork& n) { n.banners.back()->FirePaid(Paid); }},
        {"interstitial", 15,
         [](sdk::ScriptedAdNetwork& n, Ids ids) {
             return std::make_unique<InterstitialAds>(n, std::move(ids));
         },
         [](const sdk::ScriptedAdNetwork& n) { return LoadedIds(n.interstitials); },
         [](sdk::ScriptedAdNetwork& n) { n.interstitials.back()->FireLoadFailed(); },
         [](sdk::ScriptedAdNetwork& n) { n.interstitials.back()->FireLoaded(); },
         [](sdk::ScriptedAdNetwork& n) { n.interstitials.back()->FirePaid(Paid); }},
        {"rewarded", 20,
         [](sdk::ScriptedAdNetwork& n, Ids ids) { return std::make_unique<VideoAds>(n, std::move(ids)); },
         [](const sdk::ScriptedAdNetwork& n) { return LoadedIds(n.rewardeds); },
         [](sdk::ScriptedAdNetwork& n) { n.rewardeds.back()->FireLoadFailed(); },
         [](sdk::ScriptedAdNetwork& n) { n.rewardeds.back()->FireLoaded(); },
         [](sdk::ScriptedAdNetwork& n) { n.rewardeds.back()->FirePaid(Paid); }},
        {"rewarded interstitial", 20,
         [](sdk::ScriptedAdNetwork& n, Ids ids) {
             return std::make_unique<InterstitialVideoAds>(n, std::move(ids));
         },
         [](const sdk::ScriptedAdNetwork& n) {
             // Ids are taken from the recorded load calls and not from the ad objects, because a
             // failed load leaves no object behind.
             Ids ids;
             for (const auto& load : n.rewardedInterstitialLoads)
                 ids.push_back(load.unitId);
             return ids;
         },
         [](sdk::ScriptedAdNetwork& n) { n.FireRewardedInterstitialFailed(); },
         [](sdk::ScriptedAdNetwork& n) { n.FireRewardedInterstitialLoaded(); },
         [](sdk::ScriptedAdNetwork& n) { n.rewardedInterstitials.back()->FirePaid(Paid); }},
    };
}

// Fixture for single units, with a way to let a stretch of time pass for one of them.
class AdUnits : public AdsFixture {
protected:
    // Steps until `seconds` of frames have passed.
    void StepFor(IAds& unit, double seconds) {
        // One step stands for a frame of 16 ms, and the count is cut to whole steps: 0.3 s gives
        // 18.75 and so 18 steps, or 0.288 s.
        for (int i = 0; i < static_cast<int>(seconds / 0.016); ++i)
            Step(unit);
    }
};

// A failure moves on to the next id in the very next step, without waiting. Only when the last id
// has failed does the unit rest until the period is over.
TEST_F(AdUnits, TryTheNextIdAtOnceAndStartAgainFromTheFirstAfterTheRefreshPeriod) {
    for (const auto& kind : Kinds()) {
        SCOPED_TRACE(kind.name);
        ads = sdk::ScriptedAds::Install();
        auto unit = kind.make(*ads.network, {"first", "second"});

        Step(*unit);
        EXPECT_EQ(kind.requested(*ads.network), (Ids{"first"}));
        EXPECT_EQ(unit->Status_, ADS_STATUS::LOAD);

        kind.failLast(*ads.network);
        Step(*unit);
        EXPECT_EQ(kind.requested(*ads.network), (Ids{"first", "second"}));
        EXPECT_EQ(unit->Status_, ADS_STATUS::LOAD);

        // The list has no third id, so this failure ends the round: the status falls to NONE and
        // nothing more is requested for now.
        kind.failLast(*ads.network);
        Step(*unit);
        EXPECT_EQ(unit->Status_, ADS_STATUS::NONE);

        // The refresh period counts from the first load of the round.
        StepFor(*unit, kind.refresh - 0.2);
        EXPECT_EQ(kind.requested(*ads.network).size(), 2u);
        // For a period of 15 s, the 14.8 s before this and the two steps after the first load make
        // about 14.83 s, still too early. These 18 steps carry the time past 15 s, and the round
        // begins again.
        StepFor(*unit, 0.3);
        EXPECT_EQ(kind.requested(*ads.network), (Ids{"first", "second", "first"}));
        EXPECT_EQ(unit->IdIndex_, 0);
    }
}

// A loaded ad must not be requested again, however long it waits to be shown.
TEST_F(AdUnits, LoadedUnitStaysDoneWithoutReloading) {
    for (const auto& kind : Kinds()) {
        SCOPED_TRACE(kind.name);
        ads = sdk::ScriptedAds::Install();
        auto unit = kind.make(*ads.network, {"only"});
        Step(*unit);
        kind.loadLast(*ads.network);
        Step(*unit);
        EXPECT_EQ(unit->Status_, ADS_STATUS::DONE);
        // Three periods are 45 or 60 seconds, long enough for several reloads if the timer still
        // counted for a loaded unit.
        StepFor(*unit, kind.refresh * 3);
        EXPECT_EQ(unit->Status_, ADS_STATUS::DONE);
        EXPECT_EQ(kind.requested(*ads.network).size(), 1u);
    }
}

TEST_F(AdUnits, EveryLoadAsksWithTheGameKeywordAndPaidEventsReachTheRevenueReport) {
    for (const auto& kind : Kinds()) {
        SCOPED_TRACE(kind.name);
        ads = sdk::ScriptedAds::Install();
        auto unit = kind.make(*ads.network, {"only"});
        Step(*unit);
        kind.loadLast(*ads.network);
        Step(*unit);
        kind.payLast(*ads.network);
        Step(*unit);
        const auto events = ads.revenue->Named("Ad_Impression_Revenue");
        // The installation is new for each kind, so exactly one event also rules out a payment
        // being reported twice.
        ASSERT_EQ(events.size(), 1u);
        EXPECT_DOUBLE_EQ(*events[0].Number("value"), 0.004);
        EXPECT_EQ(*events[0].Text("currency"), "EUR");
        EXPECT_EQ(*events[0].Text("precisionType"), "PRECISE");
    }
    ads = sdk::ScriptedAds::Install();
    VideoAds unit(*ads.network, {"v"});
    Step(unit);
    EXPECT_EQ(ads.network->rewardeds.back()->lastRequest.keywords, (Ids{"game"}));
}

// The status is set by hand to test the step alone. Each outcome is consumed by the step that
// reports it, so the following step answers -1 and a caller cannot act on it twice.
TEST_F(AdUnits, StatusStepReportsShowAsSuccessAndCloseAsFailureOnce) {
    VideoAds unit(*ads.network, {"v"});
    unit.LastTime_ = 100; // no reload in this test
    unit.Status_ = ADS_STATUS::SHOW;
    EXPECT_EQ(Step(unit), 1);
    EXPECT_EQ(unit.Status_, ADS_STATUS::NONE);
    EXPECT_EQ(Step(unit), -1);
    unit.Status_ = ADS_STATUS::CLOSE;
    EXPECT_EQ(Step(unit), 0);
    EXPECT_EQ(Step(unit), -1);
}

// Even a wanted banner creates no view when it has no id to ask for.
TEST_F(AdUnits, BannerWithoutIdsNeverAsks) {
    BannerAds banner(*ads.network, sdk::AdPosition::Top, sdk::AdSize::Banner(), {}, true);
    banner.BeginLoad(false);
    // These 4200 steps are about 67 s, which is more than four banner periods of 15 s.
    for (int i = 0; i < 60 * 70; ++i)
        Step(banner);
    EXPECT_TRUE(ads.network->banners.empty());
    EXPECT_EQ(banner.Status_, ADS_STATUS::LOAD);
}

// Loading succeeds in both cases; only the wish given to the constructor decides whether the view
// appears, and loading leaves that wish as it was.
TEST_F(AdUnits, BannerShowsOnLoadOnlyWhenWanted) {
    struct Case {
        bool wanted;
        bool visible;
    };
    for (const Case c : {Case{true, true}, Case{false, false}}) {
        SCOPED_TRACE(c.wanted);
        ads = sdk::ScriptedAds::Install();
        BannerAds banner(*ads.network, sdk::AdPosition::Bottom, sdk::AdSize::Banner(), {"b"}, c.wanted);
        Step(banner);
        ads.network->banners.back()->FireLoaded();
        Step(banner);
        EXPECT_EQ(banner.Status_, ADS_STATUS::DONE);
        EXPECT_EQ(ads.network->banners.back()->visible, c.visible);
        EXPECT_EQ(banner.NeedOpen_, c.wanted);
    }
}

TEST_F(AdUnits, BeginLoadOnALoadedBannerShowsItOnlyWhenAskedTo) {
    BannerAds banner(*ads.network, sdk::AdPosition::Bottom, sdk::AdSize::Banner(), {"b"}, false);
    Step(banner);
    auto view = ads.network->banners.back();
    view->FireLoaded();
    Step(banner);
    ASSERT_FALSE(view->visible);

    // With true the call only makes sure that an ad is there: a loaded banner stays hidden and the
    // wish stays off. With false it shows the view at once and records the wish.
    banner.BeginLoad(true);
    EXPECT_FALSE(view->visible);
    EXPECT_FALSE(banner.NeedOpen_);
    banner.BeginLoad(false);
    EXPECT_TRUE(view->visible);
    EXPECT_TRUE(banner.NeedOpen_);
    EXPECT_EQ(ads.network->banners.size(), 1u) << "a loaded banner is shown, not reloaded";

    banner.Hide();
    EXPECT_FALSE(view->visible);
    EXPECT_FALSE(banner.NeedOpen_);
}

// The moved position belongs to the unit and not to the view, so it has to survive both hiding and
// the replacement of the view.
TEST_F(AdUnits, BannerKeepsAMovedPositionForLaterShowsAndLoads) {
    BannerAds banner(*ads.network, sdk::AdPosition::Top, sdk::AdSize::MediumRectangle(), {"big"}, true);
    Step(banner);
    ads.network->banners.back()->FireLoaded();
    Step(banner);
    banner.SetPos(sdk::AdPosition::Bottom);
    banner.Hide();
    banner.BeginLoad(false);
    EXPECT_EQ(ads.network->banners.back()->position, sdk::AdPosition::Bottom);

    banner.CloseAds();
    EXPECT_EQ(banner.Status_, ADS_STATUS::NONE);
    EXPECT_TRUE(ads.network->banners.back()->destroyed);
    // Closing has set the status back to NONE, so this call creates the second view directly,
    // without a step in between.
    banner.BeginLoad(false);
    EXPECT_EQ(ads.network->banners.size(), 2u);
    EXPECT_EQ(ads.network->banners.back()->position, sdk::AdPosition::Bottom);
}

// Guards against a show for which no event ever arrives: the unit then reports success by itself.
// At 16 ms a step, 62 steps make 0.992 s and 63 make 1.008 s, so the report comes with the first
// step past one second.
TEST_F(AdUnits, InterstitialShownWithoutAnyEventIsTakenAsShownOnThe63rdStep) {
    InterstitialAds unit(*ads.network, {"i"});
    Step(unit);
    ads.network->interstitials.back()->FireLoaded();
    Step(unit);
    ASSERT_TRUE(unit.IsLoaded());
    unit.Show();
    for (int i = 1; i <= 62; ++i)
        ASSERT_EQ(Step(unit), -1) << "step " << i;
    EXPECT_EQ(Step(unit), 1);
    EXPECT_EQ(unit.Status_, ADS_STATUS::NONE);
    // Here -1 means the watchdog is off; if it kept running, the 100 steps below would bring a
    // second report.
    EXPECT_EQ(unit.OpenTouchTime_, -1);
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(Step(unit), -1);
}

// The opened event must switch the watchdog off, otherwise one show would be reported twice.
TEST_F(AdUnits, InterstitialOpenedEventReportsOnceAndDisarmsTheWatchdog) {
    InterstitialAds unit(*ads.network, {"i"});
    Step(unit);
    ads.network->interstitials.back()->FireLoaded();
    Step(unit);
    unit.Show();
    Step(unit);
    ads.network->interstitials.back()->FireOpened();
    EXPECT_EQ(Step(unit), 1);
    int reports = 0;
    // The 100 steps go well beyond the 63rd, where the watchdog would have reported.
    for (int i = 0; i < 100; ++i)
        reports += Step(unit) == 1;
    EXPECT_EQ(reports, 0);
}

// The ready time is in whole seconds of the run and at least 1, because a slot takes only a
// positive time as ready.
TEST_F(AdUnits, RewardedVideoRecordsWhenItBecameReady) {
    VideoAds unit(*ads.network, {"v"});
    Step(unit);
    ads.network->rewardeds.back()->FireLoaded();
    Step(unit);
    // Loaded within the first second of the run: still a positive, usable ready time.
    EXPECT_EQ(unit.CanLookVideoTime_, 1);

    // Opening uses the ad up: the ready time returns to -1 and the status to NONE, which lets the
    // unit load again.
    ads.network->rewardeds.back()->FireOpening();
    Step(unit);
    EXPECT_EQ(unit.CanLookVideoTime_, -1);
    EXPECT_EQ(unit.Status_, ADS_STATUS::NONE);

    engine.RunFor(std::chrono::milliseconds(40'500));
    // Makes the next step load at once, without waiting for the rest of the refresh period.
    unit.LastTime_ = -1;
    Step(unit);
    ads.network->rewardeds.back()->FireLoaded();
    Step(unit);
    // The 40.5 s and the few steps around them are cut down to 40 whole seconds.
    EXPECT_EQ(unit.CanLookVideoTime_, 40);
}

// Closing early is not reported as a failure here: the steps go on answering -1, unlike the
// rewarded interstitial, which answers 0.
TEST_F(AdUnits, RewardedVideoReportsOnlyTheEarnedReward) {
    struct Case {
        const char* name;
        bool reward;
        int expected;
    };
    for (const Case c : {Case{"watched", true, 1}, Case{"closed early", false, -1}}) {
        SCOPED_TRACE(c.name);
        ads = sdk::ScriptedAds::Install();
        VideoAds unit(*ads.network, {"v"});
        Step(unit);
        auto video = ads.network->rewardeds.back();
        video->FireLoaded();
        Step(unit);
        unit.Show();
        EXPECT_EQ(video->shows, 1);
        video->FireOpening();
        if (c.reward)
            video->FireReward();
        video->FireClosed();
        int reported = -1;
        // Stops at the first report, and gives a late one up to ten steps to arrive.
        for (int i = 0; i < 10 && reported == -1; ++i)
            reported = Step(unit);
        EXPECT_EQ(reported, c.expected);
    }
}

// The lists hold every report in order, so {1} also demands that the dismissal following a reward
// adds no 0 of its own.
TEST_F(AdUnits, RewardedInterstitialReportsRewardAsSuccessAndDismissalAsFailure) {
    struct Case {
        const char* name;
        bool reward;
        std::vector<int> reports;
    };
    for (const Case& c : {Case{"rewarded", true, {1}}, Case{"dismissed", false, {0}}}) {
        SCOPED_TRACE(c.name);
        ads = sdk::ScriptedAds::Install();
        InterstitialVideoAds unit(*ads.network, {"iv"});
        Step(unit);
        auto ad = ads.network->FireRewardedInterstitialLoaded();
        Step(unit);
        ASSERT_TRUE(unit.CanLookVideo_);
        EXPECT_EQ(unit.Status_, ADS_STATUS::DONE);

        unit.Show();
        // Presenting alone already uses up readiness, before it is known whether the user earns
        // the reward.
        ad->FirePresented();
        Step(unit);
        EXPECT_FALSE(unit.CanLookVideo_);
        EXPECT_EQ(unit.Status_, ADS_STATUS::NONE);
        if (c.reward)
            ad->FireReward();
        ad->FireDismissed();
        std::vector<int> reports;
        for (int i = 0; i < 5; ++i)
            if (const int r = Step(unit); r != -1)
                reports.push_back(r);
        EXPECT_EQ(reports, c.reports);
    }
}

// A call that a unit does not support must throw and not pass silently. The banner differs in that
// it can be destroyed, even before any load.
TEST_F(AdUnits, UnsupportedOperationsFailLoudly) {
    VideoAds video(*ads.network, {"v"});
    InterstitialAds interstitial(*ads.network, {"i"});
    BannerAds banner(*ads.network, sdk::AdPosition::Top, sdk::AdSize::Banner(), {"b"}, false);
    EXPECT_THROW(video.Destroy(), NotImplementedError);
    EXPECT_THROW(video.Reset(), NotImplementedError);
    EXPECT_THROW(interstitial.Destroy(), NotImplementedError);
    EXPECT_THROW(banner.Reset(), NotImplementedError);
    EXPECT_NO_THROW(banner.Destroy());
}

TEST_F(AdUnits, EventsOfAnAdThatOutlivesItsUnitAreIgnored) {
    // Declared outside the inner block so that the ad stays alive after the unit is gone.
    std::shared_ptr<sdk::ScriptedRewarded> video;
    {
        VideoAds unit(*ads.network, {"v"});
        Step(unit);
        video = ads.network->rewardeds.back();
        // No step follows before the unit is destroyed, so this event as well as the reward below
        // is left for a delivery that finds no unit.
        video->FireLoaded();
    }
    video->FireReward();
    // A handler that still ran here would work on a destroyed unit; the test passes by getting
    // through this call.
    ads.Deliver();
    SUCCEED() << "no handler of the gone unit ran";
}

} // namespace
} // namespace mivo::test
