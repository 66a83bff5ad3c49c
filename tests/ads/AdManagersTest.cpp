/*
 * Tests the slots that pair a primary ad unit with a mediation unit, using a scripted network and
 * mediation in place of real ad services. A test builds a slot, steps it so that it asks for ads,
 * fires events on the scripted side and steps again to let the slot react. The checks cover which
 * of the two sources is shown, when the second one steps in, and what number the slot's update
 * reports to its caller.
 */
#include "ads/BannerMgr.h"
#include "ads/InterstitialMgr.h"
#include "ads/InterstitialVideoMgr.h"
#include "ads/VideoMgr.h"
#include "tests/ads/AdsFixture.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace mivo::test {
namespace {

// Fixture for whole slots: it adds a step that works for every slot type and a ready-made bottom
// banner with both sources.
class AdManagers : public AdsFixture {
protected:
    // Events are delivered before the update, so whatever a test fired just before is seen by this
    // very step. A slot whose Update returns nothing yields -1, the same number a step gives when
    // there is nothing to report.
    template <class Mgr> int MgrStep(Mgr& mgr) {
        Frame();
        ads.Deliver();
        if constexpr (std::is_same_v<decltype(mgr.Update()), void>) {
            mgr.Update();
            return -1;
        } else {
            return mgr.Update();
        }
    }

    // Both units get the same position, size and wish, because the slot is meant to swap one for
    // the other in the same place.
    std::unique_ptr<BannerMgr> BottomSlot(bool wanted) {
        auto mgr = std::make_unique<BannerMgr>(*ads.network, sdk::AdPosition::Bottom, sdk::AdSize::Banner(),
                                               std::vector<std::string>{"btm"}, wanted);
        mgr->InitMediation(std::make_unique<MediationBannerAds>(
            *ads.mediation, sdk::MediationBannerPosition::Bottom, sdk::MediationBannerSize::Banner(),
            std::vector<std::string>{""}, wanted));
        return mgr;
    }
};

// The first step starts both loads side by side. The mediation banner then covers the time the
// primary needs, and gives way in the step that delivers the primary's load.
TEST_F(AdManagers, MediationBannerFillsInExactlyWhileThePrimaryBannerIsNotLoaded) {
    auto slot = BottomSlot(true);
    MgrStep(*slot);
    ASSERT_EQ(ads.network->banners.size(), 1u);
    ASSERT_EQ(ads.mediation->bannerLoads.size(), 1u);
    EXPECT_EQ(ads.mediation->bannerLoads[0].position, sdk::MediationBannerPosition::Bottom);
    EXPECT_EQ(ads.mediation->bannerLoads[0].size, sdk::MediationBannerSize::Banner());

    ads.mediation->FireBannerLoaded();
    MgrStep(*slot);
    EXPECT_TRUE(ads.mediation->bannerDisplayed) << "primary still loading";
    EXPECT_TRUE(slot->ShowAds_());

    ads.network->banners.back()->FireLoaded();
    MgrStep(*slot);
    EXPECT_TRUE(ads.network->banners.back()->visible);
    EXPECT_FALSE(ads.mediation->bannerDisplayed) << "hidden in the frame the primary reported loaded";

    // Re-applied every frame: a stray display is undone by the next step.
    ads.mediation->DisplayBanner();
    MgrStep(*slot);
    EXPECT_FALSE(ads.mediation->bannerDisplayed);
}

// The primary never loads here, so the mediation banner would be due for display in every step;
// only the withdrawn wish keeps it away.
TEST_F(AdManagers, HiddenSlotKeepsItsMediationBannerHidden) {
    auto slot = BottomSlot(true);
    MgrStep(*slot);
    ads.mediation->FireBannerLoaded();
    MgrStep(*slot);
    ASSERT_TRUE(ads.mediation->bannerDisplayed);

    slot->HideAds();
    EXPECT_FALSE(ads.mediation->bannerDisplayed);
    // Since the display state is applied again in each step, one check after HideAds would not
    // show that the banner stays hidden.
    for (int i = 0; i < 10; ++i)
        MgrStep(*slot);
    EXPECT_FALSE(ads.mediation->bannerDisplayed);

    slot->BeginLoad();
    EXPECT_TRUE(ads.mediation->bannerDisplayed) << "the loaded mediation banner shows again at once";
}

// Both banners are loaded first, so that closing has a view to destroy on either side. The wish is
// cleared in both units, otherwise a later load could bring a banner back.
TEST_F(AdManagers, CloseAdsDestroysBothBannersAndForgetsTheWish) {
    auto slot = BottomSlot(true);
    MgrStep(*slot);
    ads.mediation->FireBannerLoaded();
    ads.network->banners.back()->FireLoaded();
    MgrStep(*slot);
    slot->CloseAds();
    EXPECT_TRUE(ads.network->banners.back()->destroyed);
    EXPECT_EQ(ads.mediation->bannerDestroys, 1);
    EXPECT_FALSE(slot->PrimaryAds_->NeedOpen_);
    EXPECT_FALSE(slot->MediationAds_->NeedOpen_);
    EXPECT_FALSE(slot->ShowAds_());
}

// Readiness is a time, and only a value above 0 counts as loaded. With -1 on the primary and 10 on
// the mediation the slot answers 10 and shows the mediation; with 30 and 10 it answers 30 and
// shows the primary.
TEST_F(AdManagers, VideoSlotPrefersThePrimaryVideo) {
    struct Case {
        const char* name;
        int primary;
        bool withMediation;
        int mediation;
        int expectedTime;
        int primaryShows;
        int mediationShows;
    };
    const Case cases[] = {
        {"both ready", 30, true, 10, 30, 1, 0},
        {"only mediation ready", -1, true, 10, 10, 0, 1},
        {"neither ready", -1, true, 0, 0, 0, 0},
        {"no mediation unit", -1, false, 0, -1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new installation sets the show counters back to zero, and must come before the slot
        // that is built on its network.
        ads = sdk::ScriptedAds::Install();
        VideoMgr slot(*ads.network, {"v"});
        MgrStep(slot);
        if (c.withMediation)
            slot.InitMediation(
                std::make_unique<MediationVideoAds>(*ads.mediation, std::vector<std::string>{}));
        slot.PrimaryAds_->CanLookVideoTime_ = c.primary;
        if (slot.MediationAds_)
            slot.MediationAds_->CanLookVideoTime_ = c.mediation;
        EXPECT_EQ(slot.CanLookVideoTime_(), c.expectedTime);
        EXPECT_EQ(slot.IsLoaded(), c.expectedTime > 0);
        // Set in every case, so that the primary's show count depends on its ready time alone: in
        // the second case the ad itself is loaded, yet it must not be shown.
        ads.network->rewardeds.back()->loaded = true;
        slot.Show();
        EXPECT_EQ(ads.network->rewardeds.back()->shows, c.primaryShows);
        EXPECT_EQ(ads.mediation->rewardedShows, c.mediationShows);
    }
}

TEST_F(AdManagers, MediationVideoBecomesReadyOnAvailabilityAndEarnsThroughTheSlot) {
    VideoMgr slot(*ads.network, {"v"});
    slot.InitMediation(std::make_unique<MediationVideoAds>(*ads.mediation, std::vector<std::string>{}));
    MgrStep(slot);
    // With the primary failed, a positive ready time can come only from the mediation.
    ads.network->rewardeds.back()->FireLoadFailed();
    ads.mediation->FireRewardedAvailable();
    MgrStep(slot);
    EXPECT_GT(slot.CanLookVideoTime_(), 0);

    slot.Show();
    EXPECT_EQ(ads.mediation->rewardedShows, 1);
    ads.mediation->FireRewardedOpened();
    ads.mediation->FireRewardedEarned({"demo", "rewarded_video", 0.02});
    // The opening and the reward arrive in the same step, and the step still reports 1 for the
    // earned reward.
    EXPECT_EQ(MgrStep(slot), 1);
    EXPECT_EQ(ads.revenue->Named("Ad_Impression_Revenue").size(), 1u);
    // The fired event is given an amount but no currency or precision, so the report has to supply
    // both.
    EXPECT_EQ(*ads.revenue->Named("Ad_Impression_Revenue")[0].Text("currency"), "USD");
    EXPECT_EQ(*ads.revenue->Named("Ad_Impression_Revenue")[0].Text("precisionType"), "UNKNOWN");
}

// Runs the slot through three stages: no mediation, only the mediation ready, then both ready.
TEST_F(AdManagers, InterstitialSlotFallsBackToTheMediation) {
    InterstitialMgr slot(*ads.network, {"i"});
    MgrStep(slot);
    EXPECT_FALSE(slot.IsLoaded());
    slot.Show();
    EXPECT_EQ(ads.network->interstitials.back()->shows, 0) << "nothing loaded, nothing shown";

    slot.InitMediation(
        std::make_unique<MediationInterstitialAds>(*ads.mediation, std::vector<std::string>{}));
    MgrStep(slot);
    EXPECT_EQ(ads.mediation->interstitialLoads, 1);
    ads.mediation->FireInterstitialReady();
    MgrStep(slot);
    EXPECT_TRUE(slot.IsLoaded());
    slot.Show();
    EXPECT_EQ(ads.mediation->interstitialShows, 1);
    ads.mediation->FireInterstitialOpened();
    EXPECT_EQ(MgrStep(slot), 1);

    ads.network->interstitials.back()->FireLoaded();
    // Makes the mediation ready as well, so that its count staying at 1 proves it was passed over.
    ads.mediation->interstitialReady = true;
    MgrStep(slot);
    slot.Show();
    EXPECT_EQ(ads.network->interstitials.back()->shows, 1) << "the primary goes first when loaded";
    EXPECT_EQ(ads.mediation->interstitialShows, 1);
}

// A failed show must still end in a report of 1, or a caller waiting for the interstitial to
// finish would get no answer.
TEST_F(AdManagers, MediationInterstitialFailingToShowStillReportsShown) {
    InterstitialMgr slot(*ads.network, {"i"});
    slot.InitMediation(
        std::make_unique<MediationInterstitialAds>(*ads.mediation, std::vector<std::string>{}));
    MgrStep(slot);
    ads.mediation->FireInterstitialReady();
    MgrStep(slot);
    slot.Show();
    ads.mediation->FireInterstitialShowFailed();
    EXPECT_EQ(MgrStep(slot), 1);
}

TEST_F(AdManagers, RewardedInterstitialSlotShowsOnlyAReadyAd) {
    InterstitialVideoMgr slot(*ads.network, {"iv"});
    MgrStep(slot);
    slot.Show();
    // The scripted network creates the ad object only when a load succeeds, so an empty list means
    // the early Show had nothing to act on.
    EXPECT_TRUE(ads.network->rewardedInterstitials.empty());
    auto ad = ads.network->FireRewardedInterstitialLoaded();
    MgrStep(slot);
    EXPECT_TRUE(slot.CanLookVideo_());
    EXPECT_TRUE(slot.IsLoaded());
    slot.Show();
    EXPECT_EQ(ad->shows, 1);
}

} // namespace
} // namespace mivo::test
