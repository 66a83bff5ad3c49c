/*
 * Drives AdsCtrl through the messages the app sends and checks what comes back, with scripted ad
 * networks underneath. A request goes over the bus to the controller, which passes it to the
 * QelUtilsAds adapter, and the test then plays the network by firing ad events by hand. Fired
 * events wait for a frame to be delivered, so a Frame() often stands between firing and checking.
 * Tests that need ad slots call Running() first; the others look at the controller before the
 * adapter has started. The banner flags and the video count are statics, which the base fixture
 * resets.
 */
#include "ads/AdsCtrl.h"

#include "core/AppParam.h"
#include "core/MessageCenter.h"
#include "core/Msg.h"
#include "tests/ads/AdsFixture.h"
#include "tests/support/BusRecorder.h"
#include "tests/support/ScopedOverride.h"

#include <chrono>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace mivo::test {
namespace {

using namespace std::chrono_literals;

// One call of Msg::PopText as the hook below saw it. The fields stand in the order of the hook's
// arguments, because each record is brace-initialised from them.
struct Notice {
    tk::Vec2 pos;
    std::string text;
    float time;
    int height;
};

class AdsCtrlTest : public AdsFixture {
public:
    AdsCtrlTest() {
        // InitMgr puts the adapter on the scene, so its instance can be read only after this call.
        ctrl.InitMgr();
        adapter = QelUtilsAds::inst;
    }

protected:
    // Brings the adapter up with its slots created.
    void Running() {
        // The consent answer comes between the first frame and the two that create the slots.
        // Together the three 16 ms frames move the clock on by 48 ms, which the tests of the
        // 15-second gate leave room for.
        Frame();
        ads.consent->Answer("NON_PERSONALIZED");
        Frame(2);
    }
    std::shared_ptr<sdk::ScriptedRewarded> Video(const std::string& unitId) const {
        // Searches from the back, so after a reload the newest ad of this unit gets the events and
        // not one already shown. Null means the unit has not asked for an ad yet.
        for (auto it = ads.network->rewardeds.rbegin(); it != ads.network->rewardeds.rend(); ++it)
            if ((*it)->unitId == unitId)
                return *it;
        return nullptr;
    }
    std::shared_ptr<sdk::ScriptedBannerView> Banner(const std::string& unitId) const {
        for (auto it = ads.network->banners.rbegin(); it != ads.network->banners.rend(); ++it)
            if ((*it)->unitId == unitId)
                return *it;
        return nullptr;
    }
    // Watches one rewarded video to its reward (or closes it early).
    void WatchVideo(bool reward, std::function<void(bool)> cb = nullptr) {
        // The slot learns of the load only with the next frame, so the request has to come after
        // it.
        Video("v1")->FireLoaded();
        Frame();
        Msg::ShowVideo(std::move(cb));
        Video("v1")->FireOpening();
        if (reward)
            Video("v1")->FireReward();
        Video("v1")->FireClosed();
        Frame();
        // Cleared by hand so that the watched ad no longer counts as ready while the slot waits to
        // reload.
        Video("v1")->loaded = false;
        engine.RunFor(21s); // the slot reloads after its refresh period
    }
    // Sends ShowInterstitial and reports what its callback heard, if anything yet.
    std::optional<bool> AskInterstitial() {
        // The answer may come after this returns, so it goes into shared storage.
        auto answer = std::make_shared<std::optional<bool>>();
        Msg::ShowInterstitial([answer](bool b) { *answer = b; });
        // An empty result means the callback has not run yet; false means the request was refused
        // on the spot.
        return *answer;
    }

    // Declared ahead of the recorder and the controller, so it exists before they attach to it and
    // is destroyed after them.
    MessageCenter bus;
    BusRecorder tasks{MsgID::CompleteTask};
    AdsCtrl ctrl;
    QelUtilsAds* adapter = nullptr;
    std::vector<Notice> notices;
    // The hook writes to notices through this, so notices is declared above it and outlives it.
    const ScopedOverride<Msg::PopTextHook> popText{
        Msg::PopText, [this](tk::Vec2 pos, const std::string& text, float time, int height) {
            notices.push_back({pos, text, time, height});
        }};
    // The brackets mark a text as having gone through localisation, so a raw key shown to the user
    // would fail the comparison.
    const ScopedOverride<Msg::LocaliseHook> localise{
        Msg::Localise, [](std::string_view key) { return "[" + std::string(key) + "]"; }};
};

TEST_F(AdsCtrlTest, AttachesTheAdapterToMain) {
    ASSERT_NE(adapter, nullptr);
    EXPECT_EQ(engine.GetScene().Find("main")->GetComponent<QelUtilsAds>(), adapter);
    AdsCtrl again;
    again.InitMgr();
    EXPECT_EQ(engine.GetScene().Find("main")->Components().size(), 1u) << "an adapter is added only once";
}

TEST_F(AdsCtrlTest, NoInterstitialPassesInTheFirst15Seconds) {
    Running();
    ads.network->interstitials.back()->FireLoaded();
    // 48 ms of start-up and 14 s are still inside the 15 s; the further 1.2 s brings the clock to
    // about 15.25 s, just past them.
    engine.RunFor(14s);
    EXPECT_EQ(AskInterstitial(), false);
    EXPECT_EQ(ads.network->interstitials.back()->shows, 0);
    engine.RunFor(1200ms);
    EXPECT_EQ(AskInterstitial(), std::nullopt) << "passed on, the answer comes with the ad";
    EXPECT_EQ(ads.network->interstitials.back()->shows, 1);
    ads.network->interstitials.back()->FireOpened();
    std::optional<bool> answer;
    // Takes the place of the callback AskInterstitial left waiting, whose answer is out of reach
    // once that helper has returned. The opened event is delivered by the next frame, so the swap
    // is still in time.
    adapter->CallBack_ = [&](bool b) { answer = b; };
    Frame();
    EXPECT_EQ(answer, true);
}

TEST_F(AdsCtrlTest, SecondInterstitialWithin15SecondsIsRefusedAndDoesNotMoveTheGate) {
    Running();
    engine.RunFor(16s);
    EXPECT_EQ(AskInterstitial(), false) << "passed the gate, but nothing is loaded";
    // Passing the gate is what sets this time, even though no ad could be shown.
    const float passedAt = ctrl.InterTime_;
    EXPECT_NEAR(passedAt, 16.0, 0.1);

    ads.network->interstitials.back()->FireLoaded();
    engine.RunFor(10s);
    EXPECT_EQ(AskInterstitial(), false);
    EXPECT_EQ(ctrl.InterTime_, passedAt);
    EXPECT_EQ(ads.network->interstitials.back()->shows, 0);

    // 10 s and 5.1 s make 15.1 s since the pass at 16 s. Had the refusal at 26 s moved the gate,
    // only 5.1 s would have gone by and this request would be refused as well.
    engine.RunFor(5100ms);
    EXPECT_EQ(AskInterstitial(), std::nullopt);
    EXPECT_EQ(ads.network->interstitials.back()->shows, 1);
}

TEST_F(AdsCtrlTest, InterstitialWithoutCallbackIsServedTheSameWay) {
    Running();
    ads.network->interstitials.back()->FireLoaded();
    engine.RunFor(16s);
    // The first empty callback takes the path that shows an ad, the second, straight after it, the
    // path that refuses. Both have to cope with having nobody to answer.
    EXPECT_NO_THROW(Msg::ShowInterstitial(nullptr));
    EXPECT_EQ(ads.network->interstitials.back()->shows, 1);
    EXPECT_NO_THROW(Msg::ShowInterstitial(nullptr));
    EXPECT_EQ(ads.network->interstitials.back()->shows, 1);
}

TEST_F(AdsCtrlTest, InterstitialAnswerIsZeroAndRestartsItsCountdown) {
    // A low value makes the restart visible. No frame has run, so the request falls inside the
    // first 15 s, and the countdown restarts all the same.
    ctrl.LastShowInterstitial_ = 5;
    IMsgRst* result = Msg::ShowInterstitial(nullptr);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->I_(), 0);
    EXPECT_EQ(ctrl.LastShowInterstitial_, AdsCtrl::TimeContinue_);
}

TEST_F(AdsCtrlTest, BannerMaskDrivesTheThreeSlots) {
    struct Case {
        const char* name;
        std::vector<int> masks;
        bool top, big, bottom;
        sdk::AdPosition bigAt;
    };
    // The mask is a sum of bits: 1 for the top slot, 4 for the bottom one, and 2 or 8 for the big
    // one. So 6 is 2 + 4, big and bottom together, while 10 is 2 + 8 and shows the big slot alone.
    const Case cases[] = {
        {"bottom", {4}, false, false, true, sdk::AdPosition::Top},
        {"big at top and bottom", {6}, false, true, true, sdk::AdPosition::Top},
        {"back to bottom only", {6, 4}, false, false, true, sdk::AdPosition::Top},
        {"big at the bottom alone", {8}, false, true, false, sdk::AdPosition::Bottom},
        {"both big bits end at the bottom", {10}, false, true, false, sdk::AdPosition::Bottom},
        {"top", {1}, true, false, false, sdk::AdPosition::Top},
        {"none", {6, 0}, false, false, false, sdk::AdPosition::Top},
        {"bits above 8 are ignored", {4 | 16 | 128}, false, false, true, sdk::AdPosition::Top},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The controller skips a mask equal to its current one, and the slot flags are static, so
        // both are reset between cases. This is also why "none" sends 6 first: a 0 on its own
        // would be no change.
        ctrl.Current_ = 0;
        QelUtilsAds::TopBannerDestory();
        QelUtilsAds::BigBannerDestory();
        QelUtilsAds::BtmBannerDestory();
        for (int mask : c.masks) {
            IMsgRst* result = Msg::Send(MsgID::AdsPos, mask);
            ASSERT_NE(result, nullptr);
            EXPECT_EQ(result->I_(), 1);
        }
        EXPECT_EQ(QelUtilsAds::BannerShowTop_, c.top);
        EXPECT_EQ(QelUtilsAds::BannerShowBig_, c.big);
        EXPECT_EQ(QelUtilsAds::BannerShowBtm_, c.bottom);
        // The mask is kept as it was sent, ignored bits included: 4 + 16 + 128 is remembered as
        // 148.
        EXPECT_EQ(ctrl.Current_, c.masks.back());
    }
}

TEST_F(AdsCtrlTest, BannerMaskReachesTheViews) {
    Running();
    Msg::Send(MsgID::AdsPos, 6);
    Frame();
    Banner("btm")->FireLoaded();
    Banner("big")->FireLoaded();
    Frame();
    EXPECT_TRUE(Banner("btm")->visible);
    EXPECT_TRUE(Banner("big")->visible);
    EXPECT_EQ(Banner("big")->position, sdk::AdPosition::Top);

    // From here on the views are already loaded, and a new mask shows or hides them at once
    // without a frame.
    Msg::Send(MsgID::AdsPos, 4);
    EXPECT_TRUE(Banner("btm")->visible);
    EXPECT_FALSE(Banner("big")->visible);

    Msg::Send(MsgID::AdsPos, 8);
    EXPECT_FALSE(Banner("btm")->visible);
    EXPECT_TRUE(Banner("big")->visible);
    EXPECT_EQ(Banner("big")->position, sdk::AdPosition::Bottom);
}

TEST_F(AdsCtrlTest, SameMaskTwiceIsAppliedOnce) {
    Msg::Send(MsgID::AdsPos, 4);
    // Hides the slot behind the controller's back. If the second 4 were applied, the flag would be
    // true again. The 6 that follows is a different mask, so its bit 4 is applied afresh although
    // the previous mask had it too.
    QelUtilsAds::BtmBannerDestory();
    Msg::Send(MsgID::AdsPos, 4);
    EXPECT_FALSE(QelUtilsAds::BannerShowBtm_);
    Msg::Send(MsgID::AdsPos, 6);
    EXPECT_TRUE(QelUtilsAds::BannerShowBtm_);
}

TEST_F(AdsCtrlTest, VideoRequestWithNothingReadyShowsTheNoticeAndAnswersFalse) {
    AppParam::SetScreen(1080, 2340, 0);
    std::optional<bool> answer;
    // The callback holds a local by reference, which works because with nothing ready the answer
    // comes before ShowVideo returns.
    IMsgRst* result = Msg::ShowVideo([&](bool b) { answer = b; });
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->I_(), 1);
    EXPECT_EQ(answer, false);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].text, "[广告没有准备好,请保证网络通畅]");
    EXPECT_EQ(notices[0].pos, AppParam::offxy);
    EXPECT_FLOAT_EQ(notices[0].time, 0.5f);
    EXPECT_EQ(notices[0].height, 0);
    EXPECT_EQ(tasks.Count(MsgID::CompleteTask), 0);
    EXPECT_EQ(AdsCtrl::OnlineShowVideoNum_, 0);
}

TEST_F(AdsCtrlTest, WatchedVideoAnswersTheCallerFirstThenCreditsTheTasks) {
    Running();
    std::vector<std::string> order;
    // Far below a fresh countdown, so a restart by the reward shows as a larger value.
    ctrl.LastShowVideo_ = 1234;
    WatchVideo(true, [&](bool b) {
        order.push_back(b ? "caller:true" : "caller:false");
        order.push_back("tasks so far: " + std::to_string(tasks.Count(MsgID::CompleteTask)));
    });
    EXPECT_EQ(order, (std::vector<std::string>{"caller:true", "tasks so far: 0"}));
    EXPECT_TRUE(notices.empty());
    // One reward sends two task messages, and the first number in each is the task type.
    ASSERT_EQ(tasks.Sent().size(), 2u);
    EXPECT_EQ(tasks.Sent()[0].record, "MsgTaskType");
    EXPECT_EQ(tasks.Sent()[0].ints, (std::vector<std::int64_t>{2, 1, 1}));
    EXPECT_EQ(tasks.Sent()[1].ints, (std::vector<std::int64_t>{14, 1, 1}));
    EXPECT_EQ(AdsCtrl::OnlineShowVideoNum_, 1);
    EXPECT_GT(ctrl.LastShowVideo_, 1234) << "restarted by the reward";
}

TEST_F(AdsCtrlTest, OnlyVideosWatchedToTheRewardAreCounted) {
    Running();
    for (int i = 0; i < 5; ++i)
        WatchVideo(true);
    WatchVideo(false);
    // Five rewards count five videos and send 5 x 2 = 10 task messages; the sixth video, closed
    // without a reward, adds to neither.
    EXPECT_EQ(AdsCtrl::OnlineShowVideoNum_, 5);
    EXPECT_EQ(tasks.Count(MsgID::CompleteTask), 10);
}

TEST_F(AdsCtrlTest, RewardedInterstitialCountsButLeavesTheVideoCountdown) {
    Running();
    auto ad = ads.network->FireRewardedInterstitialLoaded();
    Frame();
    IMsgRst* has = Msg::Send(MsgID::HasInterstitialVideo);
    ASSERT_NE(has, nullptr);
    EXPECT_TRUE(has->B_());
    // A restart would lift the countdown above 777, so the check at the end accepts this value or
    // less.
    ctrl.LastShowVideo_ = 777;
    std::optional<bool> answer;
    EXPECT_EQ(Msg::ShowIntersVideo([&](bool b) { answer = b; }), nullptr) << "answered with no result";
    ASSERT_EQ(ad->shows, 1);
    ad->FirePresented();
    ad->FireReward();
    ad->FireDismissed();
    Frame();
    EXPECT_EQ(answer, true);
    EXPECT_EQ(AdsCtrl::OnlineShowVideoNum_, 1);
    EXPECT_EQ(tasks.Count(MsgID::CompleteTask), 2);
    EXPECT_LE(ctrl.LastShowVideo_, 777);
}

TEST_F(AdsCtrlTest, ReadinessQueries) {
    Running();
    EXPECT_FALSE(Msg::HasVideo());
    EXPECT_FALSE(Msg::HasIntersVideo());
    // The v2 unit belongs to the second video list, and v1 is still not loaded, so one ready ad in
    // either list is enough.
    Video("v2")->FireLoaded();
    Frame();
    EXPECT_TRUE(Msg::HasVideo());
}

TEST_F(AdsCtrlTest, TimeContinueAnswersTheLongerCountdownOnlyWhileAnInterstitialIsLoaded) {
    Running();
    ctrl.LastShowVideo_ = 5000;
    ctrl.LastShowInterstitial_ = 7000;
    // Without a loaded interstitial the answer is the fixed 99999. Once one is loaded it is the
    // larger of 5000 and 7000.
    EXPECT_EQ(Msg::Send(MsgID::ShowTimeContinue)->I_(), 99999);
    ads.network->interstitials.back()->FireLoaded();
    Frame();
    EXPECT_EQ(Msg::Send(MsgID::ShowTimeContinue)->I_(), 7000);
}

TEST_F(AdsCtrlTest, CountdownsPauseAtTenSecondsWithoutAnInterstitialAndResumeWhenOneLoads) {
    Running();
    ctrl.LastShowVideo_ = 10016;
    ctrl.LastShowInterstitial_ = 20000;
    int ticks = 0;
    // The test steps the countdowns itself. The limit on ticks keeps a countdown that failed to
    // pause from looping for good.
    while (ctrl.OnUpdate(16) && ticks < 10000)
        ++ticks;
    // 625 x 16 ms is 10000 ms, which takes the longer countdown from 20000 to 10000, where it
    // pauses, and leaves the video one at 16.
    EXPECT_EQ(ticks, 625);
    EXPECT_EQ(ctrl.LastShowInterstitial_, 10000);
    EXPECT_FALSE(ctrl.OnUpdate(16));
    EXPECT_EQ(ctrl.LastShowInterstitial_, 10000) << "stopped";

    ads.network->interstitials.back()->FireLoaded();
    Frame();
    EXPECT_TRUE(ctrl.OnUpdate(16));
    EXPECT_EQ(ctrl.LastShowInterstitial_, 9984);
    // The tick before took the video countdown from 16 to 0; this one takes the interstitial's
    // 9984 past zero.
    EXPECT_TRUE(ctrl.OnUpdate(10000));
    EXPECT_EQ(ctrl.LastShowVideo_, AdsCtrl::TimeContinue_) << "both ran out: both restart";
    EXPECT_EQ(ctrl.LastShowInterstitial_, AdsCtrl::TimeContinue_);
}

} // namespace
} // namespace mivo::test
