// The pause window of a game module and its variant for the falling-block module.

#include "ui/PauseMgr.h"

#include "core/MsgResults.h"
#include "tests/ui/ShippedWindowTest.h"
#include "toolkit/Button.h"
#include "ui/KuboPauseWindow.h"
#include "ui/PauseWindow.h"
#include "ui/SoundMgr.h"
#include "ui/VibratorMgr.h"

#include <gtest/gtest.h>
#include <vector>

namespace mivo {
namespace {

// Opens the pause windows by message, taps their buttons and checks which messages reach the game
// module. The tag in OpenPauseWnd picks the ordinary window or the falling-block one. Continue
// sends its message directly, while home and restart first ask for an interstitial and act when
// its callback runs, or at once if nobody takes the request. The recorder stands in for both the
// module and the ads controller, so each test decides when an ad ends.
class PauseMgrTest : public test::ShippedWindowTest {
protected:
    PauseMgrTest() {
        // ShowInterstitial is not in this list: WithAds adds it together with an answer, and a
        // test that skips WithAds gets the path without ads.
        for (MsgID id :
             {MsgID::Play, MsgID::LaunchRestart, MsgID::LaunchClose, MsgID::RestartBrik, MsgID::CloseBrik,
              MsgID::OpenPhb, MsgID::OpenSourcePhb, MsgID::RefashPhb, MsgID::GetRankForServer})
            recorder->Listen(id);
        sound.InitMgr();
        vibrator.InitMgr();
        pause.InitMgr();
    }

    // Ads on: the interstitial request is taken as the ads controller takes it, and the test
    // plays the ad's end.
    void WithAds() {
        // The answer only says that the request was taken. The ad stays open until the test calls
        // cbBool on the recorded message.
        recorder->Answer(MsgID::ShowInterstitial, [] { return MsgRstInt::One(); });
    }

    // The module's messages sent since the window opened, in order.
    std::vector<MsgID> ModuleMessages() const {
        // Other recorded messages, such as the rank request sent on opening, are left out so that
        // tests can compare the whole list exactly.
        std::vector<MsgID> ids;
        for (MsgID id : recorder->Ids())
            if (id == MsgID::Play || id == MsgID::LaunchRestart || id == MsgID::LaunchClose ||
                id == MsgID::RestartBrik || id == MsgID::CloseBrik || id == MsgID::ShowInterstitial)
                ids.push_back(id);
        return ids;
    }

    PauseWindow* OpenPause(int tag) {
        EXPECT_EQ(Msg::Send(MsgID::OpenPauseWnd, tag)->I_(), 1);
        PauseWindow* wnd = tag == PauseMgr::KuboTag ? pause.KuboPauseUI_() : pause.UI_();
        // Gives the opening animation time to finish before a test taps anything.
        Frames(30);
        EXPECT_TRUE(wnd != nullptr && wnd->IsShow_());
        return wnd;
    }

    SoundMgr sound;
    VibratorMgr vibrator;
    PauseMgr pause;
};

TEST_F(PauseMgrTest, ContinueResumesAtOnceWithoutAnAd) {
    // With ads on, a list holding only Play proves that continue asked for no ad.
    WithAds();
    PauseWindow* wnd = OpenPause(0);
    EXPECT_EQ(wnd->CanShowAdsBanner_(), 6);
    EXPECT_EQ(TextAt(*wnd, "_BtmPanel/title"), "Paused");
    TapAt(*wnd, "_BtmPanel/_ContinueBtn", 30);
    EXPECT_FALSE(wnd->Exist_());
    EXPECT_EQ(ModuleMessages(), std::vector<MsgID>{MsgID::Play});
}

TEST_F(PauseMgrTest, HomeAndRestartShowAnInterstitialAndActWhenItIsOver) {
    WithAds();
    struct Case {
        const char* button;
        MsgID action;
        bool adShown;
    };
    // One case reports the ad as shown and the other as not shown; the action must follow either
    // way.
    for (const Case& c : {Case{"_BtmPanel/_HomeBtn", MsgID::LaunchClose, true},
                          Case{"_BtmPanel/_RestartBtn", MsgID::LaunchRestart, false}}) {
        SCOPED_TRACE(c.button);
        // Drops the messages of the previous round, which would otherwise appear in the exact
        // comparisons below.
        recorder->Clear();
        PauseWindow* wnd = OpenPause(0);
        TapAt(*wnd, c.button, 30);
        EXPECT_FALSE(wnd->Exist_());
        ASSERT_EQ(ModuleMessages(), std::vector<MsgID>{MsgID::ShowInterstitial})
            << "nothing before the ad is over";
        recorder->Last(MsgID::ShowInterstitial).cbBool(c.adShown);
        EXPECT_EQ(ModuleMessages(), (std::vector<MsgID>{MsgID::ShowInterstitial, c.action}));
    }
}

TEST_F(PauseMgrTest, WithoutTheAdsControllerHomeActsAtOnce) {
    PauseWindow* wnd = OpenPause(0);
    TapAt(*wnd, "_BtmPanel/_HomeBtn", 30);
    EXPECT_EQ(ModuleMessages(), std::vector<MsgID>{MsgID::LaunchClose});
}

TEST_F(PauseMgrTest, TheSwitchesShowAndSetSoundAndVibration) {
    // Vibration is switched off before the window opens, so the two switches start in different
    // states and one tap on each must turn sound off and vibration on.
    Msg::Send(MsgID::OpenVibrator, 0);
    PauseWindow* wnd = OpenPause(0);
    ASSERT_NE(wnd->SoundBtn_.Get(), nullptr);
    ASSERT_NE(wnd->VibBtn_.Get(), nullptr);
    EXPECT_TRUE(wnd->SoundBtn_->Selected());
    EXPECT_FALSE(wnd->VibBtn_->Selected());
    EXPECT_EQ(recorder->Count(MsgID::GetRankForServer), 1);
    EXPECT_EQ(TextAt(*wnd, "_BtmPanel/_PhbBtn"), "");

    TapAt(*wnd, "_BtmPanel/_SoundBtn");
    TapAt(*wnd, "_BtmPanel/_VibBtn");
    EXPECT_EQ(sound.SoundValue_(), 0);
    EXPECT_TRUE(vibrator.IsOpen());
    TapAt(*wnd, "_BtmPanel/_PhbBtn");
    EXPECT_EQ(recorder->Count(MsgID::OpenPhb), 1);
    EXPECT_TRUE(wnd->IsShow_()) << "the switches and the board leave the window open";
}

TEST_F(PauseMgrTest, TheFallingBlockModuleHasItsOwnWindowAndMessages) {
    WithAds();
    PauseWindow* wnd = OpenPause(PauseMgr::KuboTag);
    // The ordinary window is not even created for this tag.
    EXPECT_EQ(pause.UI_(), nullptr);
    EXPECT_EQ(wnd->WndName_(), "KuboPauseWnd");
    EXPECT_EQ(recorder->Count(MsgID::RefashPhb), 1);
    EXPECT_EQ(recorder->Count(MsgID::GetRankForServer), 0) << "no rank";
    EXPECT_EQ(At(*wnd, "_BtmPanel/_VibBtn"), nullptr) << "no vibration switch";

    TapAt(*wnd, "_BtmPanel/_PhbBtn");
    EXPECT_EQ(recorder->Count(MsgID::OpenSourcePhb), 1);
    EXPECT_EQ(recorder->Count(MsgID::OpenPhb), 0);

    TapAt(*wnd, "_BtmPanel/_RestartBtn", 30);
    recorder->Last(MsgID::ShowInterstitial).cbBool(true);
    ASSERT_EQ(recorder->Count(MsgID::RestartBrik), 1);
    EXPECT_EQ(recorder->Last(MsgID::RestartBrik).ints, std::vector<std::int64_t>{0});

    // The returned pointer is ignored and wnd is used again, so this relies on the manager keeping
    // one window object for the tag.
    OpenPause(PauseMgr::KuboTag);
    TapAt(*wnd, "_BtmPanel/_HomeBtn", 30);
    recorder->Last(MsgID::ShowInterstitial).cbBool(false);
    EXPECT_EQ(recorder->Count(MsgID::CloseBrik), 1);
    // Home in this variant must not also send the ordinary module's close message.
    EXPECT_EQ(recorder->Count(MsgID::LaunchClose), 0);
}

} // namespace
} // namespace mivo
