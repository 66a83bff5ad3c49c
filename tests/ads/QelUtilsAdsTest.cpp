/*
 * Tests the ads adapter against scripted doubles for the ad network, mediation, consent form,
 * third network and revenue log. Nothing loads or opens by itself: a test fires each event by hand
 * and then runs a frame so that the adapter can act on it. The usual path is a first frame that
 * asks for consent, an answer, a frame that creates the slots, another frame, then loads and show
 * requests. Requests go through static methods, while the state they lead to is read from the
 * adapter component.
 */
#include "ads/QelUtilsAds.h"

#include "engine/Application.h"
#include "engine/Time.h"
#include "platform/NullUtils.h"
#include "platform/SDKUtils.h"
#include "tests/ads/AdsFixture.h"
#include "tests/support/ScopedOverride.h"

#include <chrono>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace mivo::test {
namespace {

using namespace std::chrono_literals;

// Puts a live adapter on a scene object before each test. The scene owns the component and the
// fixture keeps only a reference, so a test must not use it after destroying that object.
class QelUtilsAdsTest : public AdsFixture {
protected:
    QelUtilsAdsTest() : adapter(engine.GetScene().CreateObject("main").AddComponent<QelUtilsAds>()) {}

    // Brings the adapter to the running state: consent answered, slots created.
    void Consent(const char* answer = "NON_PERSONALIZED") {
        // The first frame makes the consent request, without which there is nothing to answer; the
        // second lets the adapter act on the answer.
        Frame();
        ads.consent->Answer(answer);
        Frame();
    }

    // Searches from the back to find the newest ad, as a unit may have been requested more than
    // once. Gives null if the unit was never requested, and most callers dereference the result
    // directly, so run Consent() and a frame first.
    std::shared_ptr<sdk::ScriptedRewarded> Rewarded(const std::string& unitId) const {
        for (auto it = ads.network->rewardeds.rbegin(); it != ads.network->rewardeds.rend(); ++it)
            if ((*it)->unitId == unitId)
                return *it;
        return nullptr;
    }

    // Same newest-first search as Rewarded(), for banner views.
    std::shared_ptr<sdk::ScriptedBannerView> Banner(const std::string& unitId) const {
        for (auto it = ads.network->banners.rbegin(); it != ads.network->banners.rend(); ++it)
            if ((*it)->unitId == unitId)
                return *it;
        return nullptr;
    }

    // Loads the interstitial slot's primary ad.
    void LoadInterstitial() {
        // Needs an interstitial to have been requested already, since back() on an empty list is
        // undefined. A failed ASSERT below leaves only this helper, and the calling test carries
        // on.
        ads.network->interstitials.back()->FireLoaded();
        Frame();
        ASSERT_TRUE(QelUtilsAds::CanLookInter_());
    }

    QelUtilsAds& adapter;
};

TEST_F(QelUtilsAdsTest, StartsTheSdkOnTheFirstOnlineFrameAndEvery15SecondsUntilConsent) {
    Frame();
    EXPECT_EQ(ads.network->initializeCalls, 1);
    EXPECT_TRUE(ads.network->pauseOnFullScreen);
    ASSERT_EQ(ads.consent->requests.size(), 1u);
    EXPECT_EQ(ads.consent->requests[0].publisherId, "pub-test");
    EXPECT_TRUE(ads.consent->requests[0].tagForUnderAgeOfConsent);
    EXPECT_EQ(ads.consent->requests[0].privacyUrl, "https://privacy.example/mivo");

    // 14.9 s stays just short of the 15 s interval and the next 200 ms crosses it, at 15.1 s. The
    // retry repeats the network's initialisation as well as the consent request.
    engine.RunFor(14900ms);
    EXPECT_EQ(ads.consent->requests.size(), 1u);
    engine.RunFor(200ms);
    EXPECT_EQ(ads.consent->requests.size(), 2u);
    EXPECT_EQ(ads.network->initializeCalls, 2);

    ads.consent->Answer("PERSONALIZED");
    Frame();
    EXPECT_EQ(adapter.IsChildAds_, 2);
    EXPECT_TRUE(adapter.isLinkAdsed);
    // A minute would hold four more 15 s attempts, so an unchanged count shows that the answer
    // ended the retries.
    engine.RunFor(60s);
    EXPECT_EQ(ads.consent->requests.size(), 2u);
}

TEST_F(QelUtilsAdsTest, OfflineStartsNothing) {
    eng::Application::SetInternetReachability(eng::NetworkReachability::NotReachable);
    // Covers two full intervals, so neither the first attempt nor a retry gets through while
    // offline.
    engine.RunFor(30s);
    EXPECT_EQ(ads.network->initializeCalls, 0);
    EXPECT_TRUE(ads.consent->requests.empty());
    eng::Application::SetInternetReachability(eng::NetworkReachability::ViaCarrier);
    // One frame is enough after the connection returns: the start does not wait for a 15 s
    // interval to run out. A carrier connection counts as online.
    Frame();
    EXPECT_EQ(ads.network->initializeCalls, 1);
}

TEST_F(QelUtilsAdsTest, PrimaryStartConfiguresTheThirdNetwork) {
    Frame();
    EXPECT_EQ(ads.third->initializeCalls, 0);
    ads.network->FireInitialized();
    Frame();
    // No consent answer is given in this test, so both flags are set by the primary network's
    // start alone.
    EXPECT_EQ(ads.third->ageRestricted, true);
    EXPECT_EQ(ads.third->consent, true);
    EXPECT_EQ(ads.third->initializeCalls, 1);
}

TEST_F(QelUtilsAdsTest, ConsentAnswersSettleTheStateOnlyWhenKnown) {
    struct Case {
        const char* answer;
        int state;
    };
    // Both known answers settle the state, as 1 or 2, and create the slots. Any other text leaves
    // 0, no link and no slots, so the adapter can still ask again.
    for (const Case c :
         {Case{"NON_PERSONALIZED", 1}, Case{"PERSONALIZED", 2}, Case{"MAYBE", 0}, Case{"", 0}}) {
        SCOPED_TRACE(c.answer);
        // A new adapter for each case keeps the state settled by one answer from leaking into the
        // next. Calling OkBack directly also means no frame is needed.
        QelUtilsAds fresh;
        fresh.OkBack(c.answer);
        EXPECT_EQ(fresh.IsChildAds_, c.state);
        EXPECT_EQ(fresh.isLinkAdsed, c.state != 0);
        EXPECT_EQ(fresh.VideoAds1_ != nullptr, c.state != 0);
    }
}

TEST_F(QelUtilsAdsTest, NothingIsPumpedBeforeConsent) {
    engine.RunFor(5s);
    EXPECT_TRUE(ads.network->rewardeds.empty());
    EXPECT_FALSE(QelUtilsAds::CanLookVideo());
    std::optional<bool> answer;
    // A request made before the slots exist is refused at once rather than queued, unlike a banner
    // request, which is remembered.
    QelUtilsAds::OnShowVideo([&](bool b) { answer = b; });
    EXPECT_EQ(answer, false);
}

TEST_F(QelUtilsAdsTest, MachineryStartsTheMediationAndGivesItsUnitsToThreeSlots) {
    Consent();
    EXPECT_EQ(ads.mediation->initCalls, 1);
    EXPECT_EQ(ads.mediation->appKey, "mkey-test");
    EXPECT_EQ(ads.mediation->units, (std::vector<sdk::MediationAdUnit>{sdk::MediationAdUnit::RewardedVideo,
                                                                       sdk::MediationAdUnit::Interstitial,
                                                                       sdk::MediationAdUnit::Banner}));
    EXPECT_EQ(ads.network->adaptiveWidth, 540) << "1080 px at 2 px per dp";
    EXPECT_EQ(adapter.BigAds_->PrimaryAds_->AdSize_, sdk::AdSize::MediumRectangle());
    EXPECT_EQ(adapter.BtmAds_->PrimaryAds_->AdSize_.width, 540);
    // Starting the mediation is not enough: a slot gets its unit only after the completion event
    // and a frame. The three units started above then match the bottom banner, the interstitial
    // and the first video slot; the other slots stay without.
    EXPECT_FALSE(adapter.BtmAds_->MediationAds_);

    ads.mediation->FireInitCompleted();
    Frame();
    EXPECT_TRUE(adapter.BtmAds_->MediationAds_);
    EXPECT_TRUE(adapter.InterAds_->MediationAds_);
    EXPECT_TRUE(adapter.VideoAds1_->MediationAds_);
    EXPECT_FALSE(adapter.VideoAds2_->MediationAds_);
    EXPECT_FALSE(adapter.TopAds_->MediationAds_);
    EXPECT_FALSE(adapter.BigAds_->MediationAds_);
}

TEST_F(QelUtilsAdsTest, BottomBannerAskedForBeforeConsentShowsOnceLoaded) {
    QelUtilsAds::OnShowBannerBtm();
    engine.RunFor(1s);
    // The request alone creates no view; it only records the wish that is acted on after consent.
    EXPECT_TRUE(ads.network->banners.empty());
    Consent();
    Frame();
    auto banner = Banner("btm");
    ASSERT_TRUE(banner);
    EXPECT_EQ(banner->position, sdk::AdPosition::Bottom);
    banner->FireLoaded();
    Frame();
    EXPECT_TRUE(banner->visible);
    // The big banner's view exists too, but stays hidden because nobody asked for it.
    EXPECT_FALSE(Banner("big")->visible);
}

TEST_F(QelUtilsAdsTest, BigBannerAskedForAtTheBottomBeforeConsentLoadsThere) {
    QelUtilsAds::OnShowBigBanner(sdk::AdPosition::Bottom);
    Consent();
    Frame();
    auto big = Banner("big");
    ASSERT_TRUE(big);
    // The position given before any slot existed has to be kept until the view is created.
    EXPECT_EQ(big->position, sdk::AdPosition::Bottom);
}

TEST_F(QelUtilsAdsTest, BannerOperationsMarkTheWishAndHideRatherThanDestroy) {
    Consent();
    Frame();
    QelUtilsAds::OnShowBannerBtm();
    EXPECT_TRUE(QelUtilsAds::BannerShowBtm_);
    // The same view is held to the end, so the checks below show that it is hidden and shown again
    // in place. Both take effect within the call, with no frame in between.
    auto banner = Banner("btm");
    banner->FireLoaded();
    Frame();
    EXPECT_TRUE(banner->visible);
    QelUtilsAds::BtmBannerDestory();
    EXPECT_FALSE(QelUtilsAds::BannerShowBtm_);
    EXPECT_FALSE(banner->visible);
    EXPECT_FALSE(banner->destroyed);
    QelUtilsAds::OnShowBannerBtm();
    EXPECT_TRUE(banner->visible);
    // A reload would have added a third view.
    EXPECT_EQ(ads.network->banners.size(), 2u) << "bottom and big views only, no reload";
}

TEST_F(QelUtilsAdsTest, ShowsTheRewardedVideoThatHasBeenReadyLonger) {
    Consent();
    Frame();
    engine.RunFor(12s);
    Rewarded("v2")->FireLoaded();
    engine.RunFor(28s);
    Rewarded("v1")->FireLoaded();
    Frame();
    // The value is the moment a slot became ready, not how long it has waited: v1 loaded just now,
    // at 12 + 28 = 40 s, and v2 at 12 s. The smaller value wins, so v2 is shown although it is the
    // second slot.
    ASSERT_EQ(adapter.VideoAds1_->CanLookVideoTime_(), 40);
    ASSERT_EQ(adapter.VideoAds2_->CanLookVideoTime_(), 12);

    std::vector<bool> answers;
    QelUtilsAds::OnShowVideo([&](bool b) { answers.push_back(b); });
    EXPECT_EQ(Rewarded("v2")->shows, 1);
    EXPECT_EQ(Rewarded("v1")->shows, 0);
    EXPECT_TRUE(answers.empty());

    Rewarded("v2")->FireOpening();
    Rewarded("v2")->FireReward();
    Frame();
    EXPECT_EQ(answers, (std::vector<bool>{true}));
    // More frames after the reward must not call the callback again.
    Frame(10);
    EXPECT_EQ(answers.size(), 1u);
}

TEST_F(QelUtilsAdsTest, TieGoesToTheFirstSlot) {
    Consent();
    Frame();
    Rewarded("v1")->FireLoaded();
    Rewarded("v2")->FireLoaded();
    Frame();
    // Passing no callback is allowed and the ad still shows.
    QelUtilsAds::OnShowVideo(nullptr);
    EXPECT_EQ(Rewarded("v1")->shows, 1);
    EXPECT_EQ(Rewarded("v2")->shows, 0);
}

TEST_F(QelUtilsAdsTest, NoReadyVideoAnswersFalseInTheSameCall) {
    Consent();
    Frame();
    std::optional<bool> answer;
    QelUtilsAds::OnShowVideo([&](bool b) { answer = b; });
    EXPECT_EQ(answer, false);
    // A refused request must not stay pending, as a pending callback would hold back the
    // interstitial shown on return to the app.
    EXPECT_FALSE(adapter.CallBack_);
}

TEST_F(QelUtilsAdsTest, NewRequestReplacesThePendingCallback) {
    Consent();
    Frame();
    Rewarded("v1")->FireLoaded();
    // Both videos are loaded so that the second request has an ad of its own. By the tie rule the
    // first request takes v1.
    Rewarded("v2")->FireLoaded();
    Frame();
    int first = 0, second = 0;
    QelUtilsAds::OnShowVideo([&](bool) { ++first; });
    Rewarded("v1")->FireOpening();
    // Closed without a reward, so the first callback stays pending until the next request
    // overwrites it.
    Rewarded("v1")->FireClosed();
    Frame();
    QelUtilsAds::OnShowVideo([&](bool) { ++second; });
    Rewarded("v2")->FireOpening();
    Rewarded("v2")->FireReward();
    Frame(3);
    EXPECT_EQ(first, 0) << "a video closed early leaves its caller unanswered until replaced";
    EXPECT_EQ(second, 1);
}

TEST_F(QelUtilsAdsTest, CallbackThatAsksForTheNextAdKeepsThatRequestsCallback) {
    Consent();
    Frame();
    Rewarded("v1")->FireLoaded();
    LoadInterstitial();
    std::vector<std::string> calls;
    QelUtilsAds::OnShowVideo([&](bool b) {
        calls.push_back(b ? "video:true" : "video:false");
        // The inner request stores its callback in the same CallBack_ field the outer one came
        // from. The adapter therefore has to empty the field before it runs a callback; emptying
        // it afterwards would drop the interstitial's callback and "inter:true" would never
        // arrive.
        QelUtilsAds::OnShowInterstitial(
            [&](bool shown) { calls.push_back(shown ? "inter:true" : "inter:false"); });
    });
    Rewarded("v1")->FireReward();
    Frame();
    EXPECT_EQ(ads.network->interstitials.back()->shows, 1);
    ASSERT_TRUE(adapter.CallBack_) << "the interstitial's callback is still pending";
    ads.network->interstitials.back()->FireOpened();
    Frame();
    EXPECT_EQ(calls, (std::vector<std::string>{"video:true", "inter:true"}));
}

TEST_F(QelUtilsAdsTest, InterstitialAndRewardedInterstitialAnswerFalseWhenNotLoaded) {
    Consent();
    Frame();
    std::vector<bool> answers;
    QelUtilsAds::OnShowInterstitial([&](bool b) { answers.push_back(b); });
    QelUtilsAds::OnShowInterVideo([&](bool b) { answers.push_back(b); });
    EXPECT_EQ(answers, (std::vector<bool>{false, false}));
    // With no ad loaded and no callback given, the refusal has nobody to tell and must cope with
    // that.
    QelUtilsAds::OnShowInterstitial(nullptr);
    EXPECT_FALSE(adapter.CallBack_);
}

TEST_F(QelUtilsAdsTest, ReturningAfterMoreThanTenSecondsAwayShowsAnInterstitial) {
    Consent();
    Frame();
    LoadInterstitial();
    struct Case {
        std::chrono::milliseconds away;
        int shows;
    };
    auto& player = engine.GetPlayer();
    int expected = 0;
    for (const Case c : {Case{8s, 0}, Case{12s, 1}}) {
        SCOPED_TRACE(c.away.count());
        player.SetFocus(false);
        engine.RunFor(c.away);
        player.SetFocus(true);
        // The counter on the scripted ad is never reset, so the expectation adds up as well: 0
        // after 8 s away, then 0 + 1 = 1 after 12 s.
        expected += c.shows;
        EXPECT_EQ(ads.network->interstitials.back()->shows, expected);
    }
}

TEST_F(QelUtilsAdsTest, ReturningWhileACallbackIsPendingShowsNothing) {
    Consent();
    Frame();
    Rewarded("v1")->FireLoaded();
    LoadInterstitial();
    // The video is neither opened nor rewarded, so its callback is still pending when the app
    // loses focus.
    QelUtilsAds::OnShowVideo([](bool) {});
    auto& player = engine.GetPlayer();
    player.SetFocus(false);
    // Twelve seconds away with an interstitial loaded would normally show it, so the zero below
    // can only come from the pending callback.
    engine.RunFor(12s);
    player.SetFocus(true);
    EXPECT_EQ(ads.network->interstitials.back()->shows, 0);
}

// A device bridge that remembers the badge counts it was given.
class BadgeBridge final : public NullUtils {
public:
    void SetBadger(int num) override { badges.push_back(num); }
    std::vector<int> badges;
};

TEST_F(QelUtilsAdsTest, LeavingTheAppSetsTheLauncherBadge) {
    auto& bridge = engine.GetScene().CreateObject("bridge").AddComponent<BadgeBridge>();
    // Declared after the bridge is created and gone when the test body ends, before the fixture
    // tears down the scene that owns the bridge.
    const test::ScopedOverride sdkUtils(SDKUtils::inst, &bridge);
    // Consent has not been answered here, so the badge does not depend on the ads running.
    engine.GetPlayer().SetFocus(false);
    EXPECT_EQ(bridge.badges, (std::vector<int>{1}));
}

TEST_F(QelUtilsAdsTest, FirstFocusOfTheRunIsNotAReturn) {
    Consent();
    Frame();
    LoadInterstitial();
    engine.RunFor(20s);
    // Called directly to deliver a gain of focus with no loss before it. The 20 s already run
    // exceed the ten-second limit, so counting from the start of the run would wrongly show the
    // loaded interstitial.
    adapter.OnApplicationFocus(true);
    EXPECT_EQ(ads.network->interstitials.back()->shows, 0);
}

TEST_F(QelUtilsAdsTest, PauseAndResumeReachTheMediation) {
    // Works without consent or slots: the pause state is passed on even before the mediation has
    // been started.
    engine.GetPlayer().SetPaused(true);
    EXPECT_TRUE(ads.mediation->paused);
    engine.GetPlayer().SetPaused(false);
    EXPECT_FALSE(ads.mediation->paused);
}

TEST_F(QelUtilsAdsTest, RevenueAccumulatesUntilItReachesACent) {
    QelUtilsAds::ReportRevenue(0.004, "USD", "ESTIMATED");
    QelUtilsAds::ReportRevenue(0.004, "USD", "ESTIMATED");
    // Two reports make 0.008, below the 0.01 limit, so the sum is only stored. The comparison
    // allows a tolerance because the store keeps floats.
    EXPECT_NEAR(*engine.Store().GetFloat(QelUtilsAds::RevenueCacheKey), 0.008, 1e-6);
    EXPECT_TRUE(ads.revenue->Named("Total_Ads_Revenue_001").empty());

    // The third report brings the sum to 0.012, which is sent whole as one total.
    QelUtilsAds::ReportRevenue(0.004, "EUR", "PRECISE");
    const auto totals = ads.revenue->Named("Total_Ads_Revenue_001");
    ASSERT_EQ(totals.size(), 1u);
    EXPECT_NEAR(*totals[0].Number("value"), 0.012, 1e-6);
    EXPECT_EQ(*totals[0].Text("currency"), "EUR");
    // The store is set back to zero, not reduced by a cent, which would leave 0.002; hence the
    // exact comparison.
    EXPECT_EQ(*engine.Store().GetFloat(QelUtilsAds::RevenueCacheKey), 0.0f);

    const auto impressions = ads.revenue->Named("Ad_Impression_Revenue");
    ASSERT_EQ(impressions.size(), 3u);
    EXPECT_EQ(*impressions[2].Text("precisionType"), "PRECISE");
    EXPECT_EQ(ads.revenue->events.back().name, "Total_Ads_Revenue_001") << "the total follows its impression";
}

TEST_F(QelUtilsAdsTest, RevenueTotalSurvivesARestart) {
    QelUtilsAds::ReportRevenue(0.006, "USD", "ESTIMATED");
    engine.ReopenStore();
    // 0.006 + 0.006 = 0.012 passes a cent only if the first amount was read back from the reopened
    // store; either report alone stays below it.
    QelUtilsAds::ReportRevenue(0.006, "USD", "ESTIMATED");
    ASSERT_EQ(ads.revenue->Named("Total_Ads_Revenue_001").size(), 1u);
}

TEST_F(QelUtilsAdsTest, MediationEventWithoutRevenueIsNotReported) {
    QelUtilsAds::ReportPaid(sdk::MediationAdInfo{"demo", "banner", std::nullopt});
    EXPECT_TRUE(ads.revenue->events.empty());
    QelUtilsAds::ReportPaid(sdk::MediationAdInfo{"demo", "banner", 0.02});
    // 0.02 is over a cent by itself, so a single report gives two events: the impression first,
    // then the total.
    ASSERT_EQ(ads.revenue->events.size(), 2u);
    EXPECT_EQ(*ads.revenue->events[0].Text("currency"), "USD");
    EXPECT_EQ(*ads.revenue->events[0].Text("precisionType"), "UNKNOWN");
}

TEST(QelUtilsAdsWithoutComponent, ReadinessIsFalseAndRequestsAnswerFalse) {
    // No fixture is used, so no adapter component exists. Statics left by an earlier test are
    // cleared first, and the reset at the end keeps the remembered banner wish from reaching later
    // tests.
    QelUtilsAds::ResetStatics();
    EXPECT_FALSE(QelUtilsAds::CanLookVideo());
    EXPECT_FALSE(QelUtilsAds::CanLookInter_());
    EXPECT_FALSE(QelUtilsAds::CanLookInterVideo_());
    std::vector<bool> answers;
    QelUtilsAds::OnShowVideo([&](bool b) { answers.push_back(b); });
    QelUtilsAds::OnShowInterVideo([&](bool b) { answers.push_back(b); });
    QelUtilsAds::OnShowInterstitial([&](bool b) { answers.push_back(b); });
    EXPECT_EQ(answers, (std::vector<bool>{false, false, false}));
    QelUtilsAds::OnShowBannerBtm();
    EXPECT_TRUE(QelUtilsAds::BannerShowBtm_) << "remembered for when the slots exist";
    QelUtilsAds::ResetStatics();
}

} // namespace
} // namespace mivo::test
