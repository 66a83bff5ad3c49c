// The start-flow windows one by one, built from the shipped packages.

#include "core/MsgResults.h"
#include "engine/Application.h"
#include "platform/NullUtils.h"
#include "platform/SDKUtils.h"
#include "tests/support/ScopedOverride.h"
#include "tests/ui/WindowTestSupport.h"
#include "toolkit/List.h"
#include "toolkit/ProgressBar.h"
#include "ui/ExitWindow.h"
#include "ui/LoadingWindow.h"
#include "ui/MainWindow.h"
#include "ui/SplashWindow.h"

#include <gtest/gtest.h>
#include <vector>

namespace mivo {
namespace {

class RecordingBridge : public NullUtils {
public:
    void SetAbOpen(bool open) override { abOpen.push_back(open); }
    std::vector<bool> abOpen;
};

class StartWindowsTest : public test::WindowTest {
protected:
    StartWindowsTest() {
        // Packages are shared by the whole process; clearing them means that a package found later
        // was loaded by this test.
        tk::Packages::Clear();
        for (MsgID id : {MsgID::GetTableStatus, MsgID::InitMgrCtrl, MsgID::OpenMain, MsgID::OpenLoadingWnd,
                         MsgID::AutoOpenWnd, MsgID::BeginRealTimePhb, MsgID::ShowInterstitial})
            recorder->Listen(id);
        // The flag is read anew at each request, so a test can make the tables ready while the
        // splash is waiting.
        recorder->Answer(MsgID::GetTableStatus, [this] { return MsgRstBool::Get(tablesReady); });
        bridge = &engine.GetScene().CreateObject("bridge").AddComponent<RecordingBridge>();
        SDKUtils::inst = bridge;
    }
    // The quit flag is global and would otherwise still be set in the next test.
    ~StartWindowsTest() override { eng::Application::ClearQuit(); }

    // Keeps the arrival order but drops everything else, such as the repeated table status
    // requests, so the sequence can be compared as a whole.
    std::vector<MsgID> HandOver() const {
        std::vector<MsgID> ids;
        for (MsgID id : recorder->Ids())
            if (id == MsgID::InitMgrCtrl || id == MsgID::OpenMain || id == MsgID::OpenLoadingWnd ||
                id == MsgID::AutoOpenWnd)
                ids.push_back(id);
        return ids;
    }

    test::ResourceRoot shipped{MIVO_TEST_ASSETS};
    bool tablesReady = true;
    RecordingBridge* bridge = nullptr;
    // As a member of the derived fixture it is destroyed before the base fixture's engine, whose
    // scene holds the bridge.
    const test::ScopedOverride<ISDKUtils*> sdkUtils{SDKUtils::inst};
};

TEST_F(StartWindowsTest, TheSplashHandsOverOnceItsAnimationHasEndedAndTheTablesAreReady) {
    SplashWindow splash;
    splash.Open();
    ASSERT_TRUE(splash.Exist_());
    EXPECT_EQ(bridge->abOpen, (std::vector<bool>{true}));
    ASSERT_EQ(recorder->Count(MsgID::BeginRealTimePhb), 1);
    EXPECT_EQ(recorder->Last(MsgID::BeginRealTimePhb).strings,
              (std::vector<std::string>{"demo-leaderboard01"}));

    tablesReady = false;
    // The animation ends between 1000 and 2000 ms: the first check finds it still running, the
    // second finds it over.
    RunFor(1000);
    EXPECT_FALSE(splash.CanClose_) << "still playing \"show\"";
    EXPECT_TRUE(HandOver().empty());
    RunFor(1000);
    EXPECT_TRUE(splash.CanClose_);
    // The false is sent when the animation ends, not at the hand-over, which is still held back by
    // the tables here.
    EXPECT_EQ(bridge->abOpen, (std::vector<bool>{true, false}));
    EXPECT_TRUE(HandOver().empty()) << "the tables are not ready";
    EXPECT_TRUE(splash.IsShow_());

    tablesReady = true;
    // A single frame is enough, because the waiting splash asks for the table status again as
    // frames pass.
    Frames(1);
    EXPECT_EQ(HandOver(), (std::vector<MsgID>{MsgID::InitMgrCtrl, MsgID::OpenMain, MsgID::OpenLoadingWnd}));
    EXPECT_FALSE(splash.Exist_());
    EXPECT_EQ(tk::Packages::Find("SplashWnd"), nullptr);
    // With frames of 16 ms, five make 80 ms and two more make 112 ms, so the two checks lie on
    // either side of 0.1 s.
    Frames(5);
    EXPECT_EQ(recorder->Count(MsgID::AutoOpenWnd), 0);
    Frames(2);
    EXPECT_EQ(recorder->Count(MsgID::AutoOpenWnd), 1) << "0.1 s after the hand-over";
    RunFor(3000);
    EXPECT_EQ(HandOver().size(), 4u) << "once";
}

TEST_F(StartWindowsTest, TheLoadingBarFillsInThreeSecondsThenTheWindowCloses) {
    LoadingWindow loading;
    loading.Open();
    tk::ProgressBar* bar = loading.Bar();
    ASSERT_NE(bar, nullptr);
    EXPECT_DOUBLE_EQ(bar->Max(), 100);
    EXPECT_DOUBLE_EQ(bar->Value(), 0);
    EXPECT_EQ(bar->GetChild("_DescLab")->ShownText(), "Loading...");
    // 1504 of 3000 ms is 50.1 percent; the tolerance of 1.5 percent equals 45 ms, a little under
    // three frames of 16 ms.
    RunFor(1504);
    EXPECT_NEAR(bar->Value(), 50, 1.5);
    // Brings the total to 3004 ms, just past the end of the bar. The window may then be animating
    // out or already gone, and both are accepted.
    RunFor(1500);
    EXPECT_TRUE(loading.IsClosing() || !loading.Exist_());
    RunFor(500);
    EXPECT_FALSE(loading.Exist_());
}

TEST_F(StartWindowsTest, TheCarouselStepsOnTheFirstTickBeyondThreeSeconds) {
    // Keeps the fixture from ticking the window, so only the explicit OnUpdate calls add to
    // SumTime_ while RunFor still moves the scrolling along.
    ticking = false;
    MainWindow main;
    main.Open();
    tk::List* list = main.List_.Get();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->IsLooping());
    EXPECT_EQ(list->NumItems(), 10);
    const float start = list->ScrollPosition();
    for (int i = 0; i < 187; ++i) // 2992 ms
        main.OnUpdate(16);
    EXPECT_EQ(main.index, 0);
    main.OnUpdate(8); // exactly 3000 ms
    EXPECT_EQ(main.index, 0);
    // The limit must be exceeded, not just reached: 3000 ms leaves the index alone, and this tick
    // makes it 3016. The sum then restarts at 0, so the excess is not carried over.
    main.OnUpdate(16);
    EXPECT_EQ(main.index, 1);
    EXPECT_EQ(main.SumTime_, 0);
    RunFor(500);
    EXPECT_NEAR(list->ScrollPosition() - start, list->CellSize().x + 6, 0.5) << "one cell to the right";
    // The 188th tick of 16 ms gives 3008 ms, the first sum beyond 3000, so 189 ticks make one step
    // and leave one tick over. After ten rounds the surplus is only 160 ms, too little for an
    // extra step. The index wraps at ten items: step 10 gives 0 and step 11 gives 1.
    for (int step = 2; step <= 11; ++step) {
        for (int i = 0; i < 189; ++i)
            main.OnUpdate(16);
        EXPECT_EQ(main.index, step % 10);
    }
}

TEST_F(StartWindowsTest, ConfirmingTheExitQuitsWhenTheInterstitialIsOverWhateverItsOutcome) {
    recorder->Answer(MsgID::ShowInterstitial, [] { return MsgRstInt::Zero(); });
    ExitWindow exit;
    exit.Open();
    RunFor(500);
    EXPECT_EQ(exit.CanShowAdsBanner_(), 6);
    touch.Tap(*exit.Wnd_()->GetChildByPath("_BtmPanel/OKBtn"));
    // The second tap must not send a second request while the first is still waiting for its
    // outcome.
    touch.Tap(*exit.Wnd_()->GetChildByPath("_BtmPanel/OKBtn"));
    ASSERT_EQ(recorder->Count(MsgID::ShowInterstitial), 1);
    EXPECT_FALSE(eng::Application::IsQuitting());
    // Even a false outcome quits; until this callback runs the app stays up.
    recorder->Last(MsgID::ShowInterstitial).cbBool(false);
    EXPECT_TRUE(eng::Application::IsQuitting());
}

TEST_F(StartWindowsTest, ConfirmingTheExitWithoutAnAdsControllerQuitsAtOnce) {
    recorder.reset(); // nothing answers the interstitial request
    ExitWindow exit;
    exit.Open();
    RunFor(500);
    touch.Tap(*exit.Wnd_()->GetChildByPath("_BtmPanel/OKBtn"));
    EXPECT_TRUE(eng::Application::IsQuitting());
}

TEST_F(StartWindowsTest, DecliningTheExitOrTappingBesideTheDialogClosesIt) {
    for (const char* target : {"_BtmPanel/NOBtn", "_BtmPanel/_Blank"}) {
        SCOPED_TRACE(target);
        ExitWindow exit;
        exit.Open();
        RunFor(500);
        EXPECT_EQ(exit.Wnd_()->GetChildByPath("_BtmPanel/title")->ShownText(),
                  "Do you want to quit the game?");
        EXPECT_EQ(exit.Wnd_()->GetChildByPath("_BtmPanel/descLabel")->ShownText(), "Hope to see you again!");
        // Compared as string_view because comparing two char pointers would compare addresses, not
        // characters.
        if (std::string_view(target) == "_BtmPanel/_Blank")
            touch.Tap({375, 200});
        else
            touch.Tap(*exit.Wnd_()->GetChildByPath(target));
        RunFor(600);
        EXPECT_FALSE(exit.Exist_());
        EXPECT_FALSE(eng::Application::IsQuitting());
    }
}

} // namespace
} // namespace mivo
