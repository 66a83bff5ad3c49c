// The coin balance and the coin windows, built from the shipped packages, with the ad
// controller's part played by the test: it answers each rewarded video as the user would and
// counts it as the controller does, after the window's own callback.

#include "ads/AdsCtrl.h"
#include "ads/FreeCoinsWindow.h"
#include "ads/FreeGiftWindow.h"
#include "ads/OnlineBtn.h"
#include "ads/OnlineRewardWindow.h"
#include "ads/ShopMgr.h"
#include "ads/ShopWindow.h"
#include "core/Msg.h"
#include "core/MsgResults.h"
#include "data/PlayerPrefsMgr.h"
#include "effects/BeizerMgr.h"
#include "effects/Finger.h"
#include "tests/ui/WindowTestSupport.h"
#include "toolkit/Button.h"
#include "toolkit/Controller.h"
#include "toolkit/Transition.h"

#include <algorithm>
#include <climits>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace mivo {
namespace {

// Runs the real ShopMgr and BeizerMgr with no ad controller present, so a video request goes
// unanswered until the test calls Watch(). The static video count and finger hook are saved on
// entry and put back at the end, since later tests in the same process share them.
class CoinWindowsTest : public test::WindowTest {
protected:
    CoinWindowsTest() : savedVideos_(AdsCtrl::OnlineShowVideoNum_), savedStop_(UIRoot::StopFinger) {
        AdsCtrl::OnlineShowVideoNum_ = 0;
        // Drops packages loaded earlier, so that the windows are built from the shipped ones.
        tk::Packages::Clear();
        for (MsgID id :
             {MsgID::ShowVideo, MsgID::ShowInterstitial, MsgID::InCome, MsgID::RefashCoin,
              MsgID::CompleteTask, MsgID::TalloLog, MsgID::OpenFreeCoins, MsgID::OpenOnlineRewardWnd})
            recorder->Listen(id);
        shop.InitMgr();
        flights.InitMgr();
        // Moves the flying coins on with each frame. The windows pay once their coins have landed,
        // so without this step those balances would stay as they were.
        engine.GetPlayer().AddStep(eng::FramePhase::Update, [this] { flights.OnUpdate(16); });
    }
    ~CoinWindowsTest() override {
        Finger::Stop();
        UIRoot::StopFinger = savedStop_;
        AdsCtrl::OnlineShowVideoNum_ = savedVideos_;
    }

    static int Coins() { return Msg::GetCoins(); }
    /// Answers the latest rewarded video as the ad controller would.
    void Watch(bool watched) {
        // The callback runs before the count goes up. What a window works out inside it still sees
        // the old number of videos, while an amount worked out when the coins land sees the new
        // one.
        recorder->Last(MsgID::ShowVideo).cbBool(watched);
        if (watched)
            ++AdsCtrl::OnlineShowVideoNum_;
    }
    tk::Element* In(UIBase* wnd, std::string_view path) const {
        // A window that is missing or not built yet gives null, just as an unknown path does.
        return wnd != nullptr && wnd->Wnd_() != nullptr ? wnd->Wnd_()->GetChildByPath(path) : nullptr;
    }
    std::string Text(UIBase* wnd, std::string_view path) const {
        tk::Element* e = In(wnd, path);
        // A missing element gives a text naming its path, so the failed comparison tells what was
        // not found.
        return e != nullptr ? e->ShownText() : "<missing " + std::string(path) + ">";
    }
    void Tap(UIBase* wnd, std::string_view path) {
        tk::Element* e = In(wnd, path);
        // A failed ASSERT leaves only this helper, not the test that called it, so the lines after
        // a failed tap still run.
        ASSERT_NE(e, nullptr) << path;
        touch.Tap(*e);
    }

    // Declared before the managers, so the shipped files are in place before the managers are
    // built.
    test::ResourceRoot shipped{MIVO_TEST_ASSETS};
    ShopMgr shop;
    BeizerMgr flights;

private:
    int savedVideos_;
    std::function<void()> savedStop_;
};

TEST_F(CoinWindowsTest, ANewInstallHoldsAHundredCoinsAndEveryChangeIsStoredAnnouncedAndCounted) {
    EXPECT_EQ(Coins(), 100);
    Msg::Send(MsgID::InCome, 5);
    EXPECT_EQ(Coins(), 105);
    EXPECT_EQ(PlayerPrefsMgr::GetInt(ShopMgr::Key_), 105);
    EXPECT_EQ(recorder->Last(MsgID::RefashCoin).ints, std::vector<std::int64_t>{105});
    // One income reports two task types, in this order. The message checked last is the second of
    // them: type 13, with the 5 coins as its amount.
    std::vector<std::int64_t> tasks;
    for (const test::SentMsg& m : recorder->Sent())
        if (m.id == MsgID::CompleteTask)
            tasks.push_back(m.ints[0]);
    EXPECT_EQ(tasks, (std::vector<std::int64_t>{static_cast<int>(TaskType::Daily_GetCoin),
                                                static_cast<int>(TaskType::LJ_UseCoin)}));
    EXPECT_EQ(recorder->Last(MsgID::CompleteTask).ints, (std::vector<std::int64_t>{13, 5, 1}));
}

TEST_F(CoinWindowsTest, SpendingMoreThanTheBalanceChangesNothing) {
    struct Case {
        int spend;
        int answer;
        int left;
    };
    // The cases run on one balance, so their order matters: 101 is refused at 100, 100 empties it,
    // 1 is refused at 0, and a negative spend of -20 adds 20.
    for (const Case& c : {Case{101, 0, 100}, Case{100, 1, 0}, Case{1, 0, 0}, Case{-20, 1, 20}}) {
        SCOPED_TRACE(c.spend);
        const int announcements = recorder->Count(MsgID::RefashCoin);
        IMsgRst* result = Msg::UseCoin(c.spend);
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(result->I_(), c.answer);
        EXPECT_EQ(Coins(), c.left);
        // The answer is 1 for a change and 0 for a refusal, so it is also the number of
        // announcements to expect.
        EXPECT_EQ(recorder->Count(MsgID::RefashCoin), announcements + c.answer);
    }
}

TEST_F(CoinWindowsTest, TheBalanceNeitherWrapsRoundNorIsLostOnARestart) {
    // 100 + INT_MAX is already too large, so the first income reaches the limit and the second has
    // to stay there.
    Msg::Send(MsgID::InCome, INT_MAX);
    Msg::Send(MsgID::InCome, INT_MAX);
    EXPECT_EQ(Coins(), INT_MAX) << "saturates instead of turning negative";
    // Leaves 7, which cannot be mistaken for the 100 of a new install when the balance is read
    // back.
    Msg::UseCoin(INT_MAX - 7);
    // Writes the balance out before the store is reopened, as the new manager reads it from there.
    PlayerPrefsMgr::Flush();
    engine.ReopenStore();
    ShopMgr again;
    again.InitMgr();
    EXPECT_EQ(again.Coins_, 7);
}

TEST_F(CoinWindowsTest, TheFreeCoinAmountGrowsWithTheVideosOfThisRun) {
    // The amount is 100 plus 5 for each video, up to four: three videos give 115, four give 120,
    // and nine still give 120.
    for (const auto& [videos, coins] : {std::pair{0, 100}, std::pair{1, 105}, std::pair{3, 115},
                                        std::pair{4, 120}, std::pair{5, 120}, std::pair{9, 120}}) {
        AdsCtrl::OnlineShowVideoNum_ = videos;
        EXPECT_EQ(ShopMgr::FreeGetCoins(), coins) << videos;
    }
}

TEST_F(CoinWindowsTest, TheFreeCoinsWindowPaysOneStepMoreThanItShowsAfterItsCoinsHaveFlown) {
    Msg::Send(MsgID::OpenFreeCoins);
    RunFor(500);
    FreeCoinsWindow* wnd = shop.FreeCoinsWnd_.get();
    ASSERT_TRUE(wnd->IsShow_());
    EXPECT_EQ(Text(wnd, "_BtmPanel/title"), "Free diamonds!");
    EXPECT_EQ(Text(wnd, "_BtmPanel/_CoinLab"), "+100");
    EXPECT_EQ(Text(wnd, "_BtmPanel/_DescLab"), "Watch a video and get 100 diamonds for free!");
    EXPECT_EQ(Text(wnd, "_CoinBtn"), "100");
    const float turned = In(wnd, "_BtmPanel/n12")->Rotation();
    RunFor(1000);
    // 360 degrees in 10 s is 36 in one second. The tolerance of 2 allows for time moving in whole
    // frames, each worth about half a degree.
    EXPECT_NEAR(In(wnd, "_BtmPanel/n12")->Rotation() - turned, 36, 2) << "a turn every 10 s";

    Tap(wnd, "_BtmPanel/_LookAdsBtn");
    ASSERT_EQ(recorder->Count(MsgID::ShowVideo), 1);
    Watch(false);
    RunFor(2000);
    EXPECT_TRUE(wnd->IsShow_()) << "a video not watched leaves the window as it was";
    EXPECT_EQ(Coins(), 100);

    // The refused video must not have used up the button, so the same window is asked a second
    // time.
    Tap(wnd, "_BtmPanel/_LookAdsBtn");
    Watch(true);
    Frames();
    EXPECT_EQ(flights.Data_.size(), 9u);
    EXPECT_EQ(Coins(), 100) << "nothing is paid before the coins have landed";
    // Runs until the balance changes, for at most 300 frames, so the test does not depend on the
    // exact length of the flight.
    for (int frame = 0; frame < 300 && Coins() == 100; ++frame)
        Frames();
    // Watch() has counted the video by the time the coins land, so the payment is 105 and not the
    // 100 on the label.
    EXPECT_EQ(Coins(), 205);
    EXPECT_EQ(Text(wnd, "_CoinBtn"), "205");
    RunFor(500);
    EXPECT_FALSE(wnd->Exist_());
}

TEST_F(CoinWindowsTest, TheShopTellsWhetherItOrTheFreeCoinsAreOpen) {
    auto open = [] { return Msg::Send(MsgID::OpendShop)->B_(); };
    // Asked before either window has been opened, when the answer has to be false.
    EXPECT_FALSE(open());
    Msg::Send(MsgID::OpenShop);
    EXPECT_TRUE(open());
    // Closing the shop without a claim opens the free coins, so the answer stays true until that
    // window is closed as well.
    shop.ShopWnd_->Close();
    RunFor(500);
    EXPECT_FALSE(shop.ShopWnd_->Exist_());
    ASSERT_TRUE(shop.FreeCoinsWnd_->IsShow_()) << "offered by the shop as it went";
    EXPECT_TRUE(open());
    shop.FreeCoinsWnd_->Close();
    RunFor(500);
    EXPECT_FALSE(open());
    EXPECT_EQ(Msg::Send(MsgID::OpenShowCoin), nullptr);
}

TEST_F(CoinWindowsTest, TheShopsFreeCoinsPayWhatWasOfferedAndThenItOffersNoMore) {
    Msg::Send(MsgID::OpenShop);
    RunFor(500);
    ShopWindow* wnd = shop.ShopWnd_.get();
    EXPECT_EQ(Text(wnd, "_BtmPanel/title"), "Shop");
    EXPECT_EQ(Text(wnd, "_BtmPanel/AdsBtn/freeNumLab"), "100");
    EXPECT_EQ(Text(wnd, "_BtmPanel/AdsBtn/_DescLab"), "Watch an ad\nto get free coins");
    EXPECT_EQ(Text(wnd, "_BtmPanel/AdsBtn/freeBtn"), "FREE");
    Tap(wnd, "_BtmPanel/AdsBtn/freeBtn");
    Watch(true);
    RunFor(2500);
    // 100 + 100: unlike the free coins window, the shop keeps to the amount it offered. Its label
    // then moves on to 105 for the next video.
    EXPECT_EQ(Coins(), 200) << "the amount offered before the video";
    EXPECT_TRUE(wnd->Claimed_);
    EXPECT_EQ(Text(wnd, "_BtmPanel/AdsBtn/freeNumLab"), "105");
    Tap(wnd, "_BtmPanel/_CloseBtn");
    RunFor(800);
    EXPECT_FALSE(wnd->Exist_());
    EXPECT_EQ(recorder->Count(MsgID::OpenFreeCoins), 0);

    // Left without taking them, the shop offers the free coins instead.
    Msg::Send(MsgID::OpenShop);
    RunFor(500);
    // The same window object is used for the second visit, so opening it has to clear the claim
    // left from the first.
    EXPECT_FALSE(wnd->Claimed_);
    Tap(wnd, "_BtmPanel/_CloseBtn");
    RunFor(800);
    EXPECT_EQ(recorder->Count(MsgID::OpenFreeCoins), 1);
    EXPECT_TRUE(shop.FreeCoinsWnd_ && shop.FreeCoinsWnd_->IsShow_());
}

TEST_F(CoinWindowsTest, TheOnlineRewardPaysThirtyOrAfterAVideoAHundredAndTwenty) {
    struct Case {
        bool video;
        int paid;
        int interstitials;
    };
    // Both cases run on one balance, which goes from 100 to 130 and then to 250, so coins, sounds
    // and interstitials are compared with their values before each case. An interstitial is asked
    // for only when the video was not watched.
    for (const Case& c : {Case{false, 30, 1}, Case{true, 120, 0}}) {
        SCOPED_TRACE(c.video);
        const int before = Coins();
        const int sounds = recorder->Count(MsgID::PlayClipSound);
        const int interstitials = recorder->Count(MsgID::ShowInterstitial);
        Msg::Send(MsgID::OpenOnlineRewardWnd);
        RunFor(500);
        OnlineRewardWindow* wnd = shop.OnlineRewardWnd_.get();
        EXPECT_EQ(recorder->Count(MsgID::PlayClipSound), sounds + 1);
        EXPECT_EQ(recorder->Last(MsgID::PlayClipSound).strings, std::vector<std::string>{"通用-礼包奖励1"});
        EXPECT_EQ(Text(wnd, "_BtmPanel/title"), "Online gift");
        EXPECT_EQ(Text(wnd, "_BtmPanel/_CoinLabel"), "+30");
        EXPECT_EQ(Text(wnd, "_BtmPanel/_LookAdsBtn"), "Claim x120");
        EXPECT_EQ(Text(wnd, "_BtmPanel/_DescLab"), "Watch a video to claim more!");
        if (c.video) {
            Tap(wnd, "_BtmPanel/_LookAdsBtn");
            Watch(true);
        } else {
            Tap(wnd, "_BtmPanel/_CloseBtn");
        }
        // Looks in the middle of the flight: the button has been pressed, but neither the balance
        // nor the window has changed yet.
        RunFor(800);
        EXPECT_TRUE(wnd->Exist_()) << "the coins fly before the window goes";
        EXPECT_EQ(Coins(), before);
        RunFor(2500);
        EXPECT_EQ(Coins(), before + c.paid);
        EXPECT_FALSE(wnd->Exist_());
        EXPECT_EQ(recorder->Count(MsgID::ShowInterstitial), interstitials + c.interstitials);
        // The last log entry tells how the window was left, by the video or by the close button.
        const test::SentMsg& log = recorder->Last(MsgID::TalloLog);
        if (c.video)
            EXPECT_EQ(log.strings, (std::vector<std::string>{"InCome", "在线奖励=>120"}));
        else
            EXPECT_EQ(log.strings, (std::vector<std::string>{"OpenStopTime", "在线礼包没看视频领取"}));
    }
}

TEST_F(CoinWindowsTest, TheFreeGiftOpensOnAPrizeDrawnFromTheThreeWhicheverWasPicked) {
    Msg::Send(MsgID::OpenFreeGift);
    FreeGiftWindow* wnd = shop.FreeGiftWnd_.get();
    ASSERT_TRUE(wnd->Exist_());
    // The three amounts are random, so only their range can be checked, with 45 and 65 both
    // allowed.
    for (int n : wnd->giftNum) {
        EXPECT_GE(n, 45);
        EXPECT_LE(n, 65);
    }
    EXPECT_EQ(Text(wnd, "_BtmPanel/gifts/1/gift"), std::to_string(wnd->giftNum[1]));
    // The window cannot be closed until a gift has been opened; the button is checked again after
    // the pick.
    EXPECT_FALSE(In(wnd, "_BtmPanel/_CloseBtn")->Visible());
    EXPECT_FALSE(In(wnd, "_BtmPanel/gifts/0")->Touchable());
    Tap(wnd, "_BtmPanel/_Blank");
    RunFor(1100);
    EXPECT_TRUE(wnd->Exist_()) << "taps beside the card do not close it";
    EXPECT_TRUE(In(wnd, "_BtmPanel/gifts/0")->Touchable()) << "after 1 s the gifts show what they hold";
    Tap(wnd, "_BtmPanel/gifts/2");
    RunFor(200);
    // A negative index means no gift has been picked. The gifts are touchable from about 1 s, yet
    // this tap, 1.1 s in, has to be ignored because the shuffle is still to come.
    EXPECT_LT(wnd->Index_, 0) << "input waits for the shuffle";
    // Brings the window to 1.1 + 0.2 + 2.6 = 3.9 s, when the shuffle is over and a tap counts.
    RunFor(2600);
    EXPECT_TRUE(wnd->Wnd_()->GetTransition("Rotate")->IsPlaying());

    Tap(wnd, "_BtmPanel/gifts/2");
    RunFor(1500);
    ASSERT_GE(wnd->Index_, 0);
    const int prize = wnd->Prize();
    // The prize is drawn apart from the pick, so it is looked up among the three amounts. The
    // tapped gift is then relabelled to show it.
    EXPECT_NE(std::find(wnd->giftNum.begin(), wnd->giftNum.end(), prize), wnd->giftNum.end());
    EXPECT_EQ(Text(wnd, "_BtmPanel/gifts/2/gift"), std::to_string(prize));
    EXPECT_FLOAT_EQ(In(wnd, "_BtmPanel/gifts/0")->Alpha(), 0) << "the others faded out";
    EXPECT_EQ(In(wnd, "_BtmPanel/gifts/2")->Position(), In(wnd, "_BtmPanel/gifts/point")->Position());
    EXPECT_EQ(Text(wnd, "_BtmPanel/_DescLab1"), "You got " + std::to_string(prize) + " diamonds");
    EXPECT_EQ(Text(wnd, "_BtmPanel/_LookAdsBtn"), "Claim x2");
    EXPECT_TRUE(In(wnd, "_BtmPanel/_CloseBtn")->Visible());

    Tap(wnd, "_BtmPanel/_LookAdsBtn");
    Watch(true);
    // The video only marks the prize as doubled; the coins follow later. A prize of 50 would bring
    // the balance to 100 + 2 x 50 = 200. The mark is cleared afterwards, so it does not carry over
    // to the next gift.
    EXPECT_TRUE(wnd->IsDouble_);
    RunFor(3000);
    EXPECT_EQ(Coins(), 100 + 2 * prize);
    EXPECT_FALSE(wnd->Exist_());
    EXPECT_FALSE(wnd->IsDouble_);
}

TEST_F(CoinWindowsTest, TheFreeGiftsClaimButtonPaysThePrizeOnce) {
    Msg::Send(MsgID::OpenFreeGift);
    FreeGiftWindow* wnd = shop.FreeGiftWnd_.get();
    // Waits until the shuffle is over, since an earlier tap on a gift would be ignored.
    RunFor(4000);
    Tap(wnd, "_BtmPanel/gifts/0");
    RunFor(1500);
    const int prize = wnd->Prize();
    Tap(wnd, "_BtmPanel/_ClaimBtn");
    // No frame runs between the two taps, so the window has to refuse the second by itself and
    // cannot rely on having closed.
    Tap(wnd, "_BtmPanel/_ClaimBtn");
    RunFor(800);
    EXPECT_EQ(Coins(), 100 + prize);
    EXPECT_EQ(recorder->Count(MsgID::InCome), 1);
}

// A window's button that the online reward counts down on.
class OnlineBtnTest : public CoinWindowsTest {
protected:
    // Builds a small button with just a title and the status controller: page 0 counts down, page
    // 1 offers the claim and page 2 shows the guide. The package is written and added here because
    // the base constructor has already cleared those loaded before.
    OnlineBtnTest() {
        WritePackage("OnlineTest", R"({"components": {"Btn": {"kind": "button", "size": [200, 80],
            "controllers": [{"name": "_ClaimStatus", "pages": ["counting", "claim", "guide"]}],
            "children": [{"kind": "text", "name": "title", "size": [200, 80]}]}}})");
        tk::Packages::Add((engine.Dir().Root() / "assets" / "UI" / "OnlineTest").string());
        auto made = tk::Packages::CreateAs<tk::Button>("OnlineTest", "Btn");
        // The stage owns the button from here on; the member is a plain pointer to it.
        button = stage.Root().AddChild(std::move(made));
        button->SetPosition({300, 600});
    }
    int Status() const { return button->GetController("_ClaimStatus")->SelectedIndex(); }

    tk::Button* button = nullptr;
};

TEST_F(OnlineBtnTest, CountsDownOnItsLabelAndStoresTheCountAboutEveryTenSeconds) {
    PlayerPrefsMgr::SetInt(OnlineBtn::TimeKey, 65000);
    OnlineBtn online(button);
    EXPECT_EQ(OnlineBtn::CurTime_, 65000);
    online.OnUpdate(16);
    // 65000 - 16 leaves 64984 ms, and the label drops the part of a second, showing 64 s.
    EXPECT_EQ(button->Title(), "01:04");
    // With the tick above this makes 625 ticks, exactly 10000 ms. The count is stored only once
    // more than that has passed, which the next tick brings about at 10016 ms.
    for (int i = 0; i < 624; ++i)
        online.OnUpdate(16);
    EXPECT_EQ(PlayerPrefsMgr::GetInt(OnlineBtn::TimeKey), 65000) << "10 s have passed, not more";
    online.OnUpdate(16);
    EXPECT_EQ(PlayerPrefsMgr::GetInt(OnlineBtn::TimeKey), 65000 - 626 * 16);
    EXPECT_EQ(Status(), 0);

    touch.Tap(*button);
    EXPECT_EQ(recorder->Count(MsgID::OpenOnlineRewardWnd), 0) << "not yet: a notice says so";
    // 65000 is not a multiple of 16, so the last tick would go below zero; the count has to stop
    // at 0.
    while (!online.CanClaim_)
        online.OnUpdate(16);
    EXPECT_EQ(OnlineBtn::CurTime_, 0);
    EXPECT_EQ(Status(), 1);
    EXPECT_EQ(button->Title(), "Claim");
}

TEST_F(OnlineBtnTest, ClaimingOpensTheRewardAndRestartsTheCountAtOnceForGood) {
    PlayerPrefsMgr::SetInt(OnlineBtn::TimeKey, 16);
    OnlineBtn online(button);
    online.OnUpdate(16);
    ASSERT_TRUE(online.CanClaim_);
    touch.Tap(*button);
    EXPECT_EQ(recorder->Count(MsgID::OpenOnlineRewardWnd), 1);
    EXPECT_EQ(Status(), 0);
    EXPECT_EQ(OnlineBtn::CurTime_, OnlineBtn::MaxTime_);
    // A restart right after the claim finds the full ten minutes, not the reward ready again.
    OnlineBtn afterRestart(button);
    // The count is static, so the new button has to read it from the store again. Had the claim
    // not been stored, it would load the old 16 and be ready after one tick.
    EXPECT_EQ(OnlineBtn::CurTime_, OnlineBtn::MaxTime_);
    afterRestart.OnUpdate(16);
    EXPECT_FALSE(afterRestart.CanClaim_);
}

TEST_F(OnlineBtnTest, TheGuideIsShownOnceWhenTheRewardIsReady) {
    PlayerPrefsMgr::SetInt(OnlineBtn::TimeKey, 16);
    OnlineBtn online(button);
    EXPECT_FALSE(online.Guide()) << "not ready yet";
    // The 16 ms left run out in this single tick, and only then may the guide start.
    online.OnUpdate(16);
    ASSERT_TRUE(online.Guide());
    EXPECT_EQ(Status(), 2);
    EXPECT_EQ(PlayerPrefsMgr::GetInt(OnlineBtn::GuideKey), 1);
    ASSERT_TRUE(Finger::Yindao_);
    // The finger points at the middle of the button, which is (100, 40) in the button's own 200 by
    // 80 area.
    EXPECT_EQ(Finger::Yindao_->Position(), button->LocalToGlobal(button->Size() * 0.5f));
    EXPECT_FALSE(online.Guide()) << "only once";
    // A new button reads the stored mark, so the guide counts as shown after a restart too.
    OnlineBtn later(button);
    EXPECT_TRUE(later.OnlineBtnGuide_);

    // Pressing the button stops the guide.
    touch.Tap(*button);
    EXPECT_TRUE(Finger::isStop);
}

} // namespace
} // namespace mivo
