/*
 * Drives the share manager through messages and checks what reaches the device bridge and what
 * goes out on the bus. The fixture sets up its own engine, stage and UI root, puts a recording
 * bridge into SDKUtils::inst and then advances time by hand in 16 ms frames. A share request must
 * be answered with 1, hand one title and text to the clipboard and report one finished task. The
 * invitation window leads to the same results through its button, while its close button must
 * cause neither. The order of setup matters, because the manager is initialised only once the root
 * and the bridge are in place.
 */
#include "ui/ShareMgr.h"

#include "core/AppParam.h"
#include "core/MessageCenter.h"
#include "core/Msg.h"
#include "data/LgeMgr.h"
#include "data/LocalisedText.h"
#include "data/MutilLge.h"
#include "engine/Log.h"
#include "platform/NullUtils.h"
#include "platform/SDKUtils.h"
#include "tests/support/BusRecorder.h"
#include "tests/support/ScopedOverride.h"
#include "tests/support/SteppedEngine.h"
#include "tests/support/TouchSimulator.h"
#include "tests/ui/WindowTestSupport.h"
#include "toolkit/Button.h"
#include "toolkit/Component.h"
#include "toolkit/Image.h"
#include "toolkit/Material.h"
#include "toolkit/Packages.h"
#include "toolkit/Stage.h"
#include "ui/ShareFriendWindow.h"
#include "ui/UIRoot.h"

#include <chrono>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace mivo {
namespace {

using namespace std::chrono_literals;

// A bridge that remembers what it was asked to put on the clipboard and to share.
class RecordingBridge : public NullUtils {
public:
    void Clipboard(const std::string& title, const std::string& context) override {
        clips.emplace_back(title, context);
    }
    void SharePhoto(const std::string& content) override { shares.push_back(content); }

    std::vector<std::pair<std::string, std::string>> clips;
    std::vector<std::string> shares;
};

// Members are built in the order they are declared and destroyed in reverse, so the engine, bus
// and stage exist before the recorder and the share manager and outlive them.
class ShareMgrTest : public ::testing::Test {
protected:
    ShareMgrTest() {
        eng::LogStream::SetQuiet(true);
        InstallTextLocaliser();
        stage.SetScreenSize(1080, 2340);
        stage.Attach(engine.GetPlayer());
        AppParam::SetScreen(1080, 2340, 0);
        root.InitMgr();
        // The root is updated once per engine frame with the same 16 ms the frame lasts, which
        // keeps window animations in step with the frames a test counts.
        engine.GetPlayer().AddStep(eng::FramePhase::Update, [this] { root.OnUpdate(16); });
        // The scene object owns the bridge component. The fixture only keeps a plain pointer for
        // reading the records.
        bridge = &engine.GetScene().CreateObject("main").AddComponent<RecordingBridge>();
        SDKUtils::inst = bridge;
        share.InitMgr();
        // Gives the simulator a way to run frames itself, so the engine moves on during a tap.
        touch.frame = [this] { engine.StepFrames(16ms); };
    }
    // These calls reset state shared by the whole process, so that the next test does not inherit
    // a screen, a language or loaded packages. The body runs before the members are destroyed,
    // while the engine and stage still exist.
    ~ShareMgrTest() override {
        AppParam::Clear();
        LgeMgr::Reset();
        MutilLge::Reset();
        tk::Packages::Clear();
    }

    void Frames(int n) { engine.StepFrames(16ms, n); }

    test::SteppedEngine engine;
    MessageCenter bus;
    tk::Stage stage;
    UIRoot root;
    test::BusRecorder recorder{MsgID::CompleteTask};
    ShareMgr share;
    RecordingBridge* bridge = nullptr;
    // Takes hold of the bridge pointer before the constructor body replaces it, since members are
    // initialised first.
    const test::ScopedOverride<ISDKUtils*> sdkUtils{SDKUtils::inst};
    test::TouchSimulator touch{stage};
};

TEST_F(ShareMgrTest, ShareHandsTheLocalisedShareTextToTheClipboardAndCountsTheDailyShare) {
    IMsgRst* result = Msg::Send(MsgID::OnShare);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->I_(), 1);
    ASSERT_EQ(bridge->clips.size(), 1u);
    EXPECT_EQ(bridge->clips[0].first, "Share");
    EXPECT_EQ(bridge->clips[0].second, "They say only people with an IQ of 130 can reach this level!");

    ASSERT_EQ(recorder.Count(MsgID::CompleteTask), 1);
    const test::SentMsg& task = recorder.Last(MsgID::CompleteTask);
    EXPECT_EQ(task.record, "MsgTaskType");
    // The record carries the task kind followed by 1 and 1, and the comparison fails if a number
    // is missing or added.
    EXPECT_EQ(task.ints, (std::vector<std::int64_t>{static_cast<std::int64_t>(TaskType::Daily_Share), 1, 1}));

    // Every offer counts, whether or not the user goes on to share.
    Msg::Send(MsgID::OnShare);
    EXPECT_EQ(recorder.Count(MsgID::CompleteTask), 2);
    EXPECT_EQ(bridge->clips.size(), 2u);
}

TEST_F(ShareMgrTest, ShareWithoutABridgeStillCountsAndAnswers) {
    // With no bridge the text has nowhere to go, but the daily task must still be counted and the
    // caller still gets its answer of 1.
    SDKUtils::inst = nullptr;
    IMsgRst* result = Msg::Send(MsgID::OnShare);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->I_(), 1);
    EXPECT_EQ(recorder.Count(MsgID::CompleteTask), 1);
}

TEST_F(ShareMgrTest, InvitationShowsItsTextsAndItsShareButtonSharesAndCloses) {
    IMsgRst* result = Msg::Send(MsgID::OpenShareFriend);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->I_(), 1);
    ShareFriendWindow* wnd = share.Wnd_();
    ASSERT_NE(wnd, nullptr);
    // Thirty frames of 16 ms make 480 ms, enough for the open animation to finish.
    Frames(30);
    ASSERT_TRUE(wnd->IsShow_());
    EXPECT_EQ(wnd->CanShowAdsBanner_(), 4);
    tk::Component& c = *wnd->Wnd_();
    EXPECT_EQ(c.GetChildByPath("_BtmPanel/title")->ShownText(), "Play with friends!");
    EXPECT_EQ(c.GetChild("_DescLab1")->ShownText(), "Play together and relax your mind!");
    EXPECT_EQ(c.GetChild("_DescLab2")->ShownText(), "This is a great game!");
    auto* btn = c.GetChild<tk::Button>("_ShareBtn");
    ASSERT_NE(btn, nullptr);
    EXPECT_EQ(btn->Title(), "Share now!");

    touch.Tap(*btn);
    EXPECT_EQ(bridge->clips.size(), 1u);
    EXPECT_EQ(recorder.Count(MsgID::CompleteTask), 1);
    // Closing has begun at once: the window takes no more taps while it fades out.
    EXPECT_TRUE(wnd->IsClosing());
    Frames(30);
    EXPECT_FALSE(wnd->Exist_());

    // The window object is kept and builds a fresh component on the next request.
    Msg::Send(MsgID::OpenShareFriend);
    EXPECT_EQ(share.Wnd_(), wnd);
    EXPECT_TRUE(wnd->Exist_());
}

TEST_F(ShareMgrTest, InvitationCloseButtonClosesWithoutSharing) {
    Msg::Send(MsgID::OpenShareFriend);
    Frames(30);
    ShareFriendWindow* wnd = share.Wnd_();
    ASSERT_TRUE(wnd->IsShow_());
    // The wait is 40 frames, or 640 ms, because a close button first waits a fifth of a second
    // before the window starts to leave.
    touch.Tap(*wnd->Wnd_()->GetChildByPath("_BtmPanel/_CloseBtn"));
    Frames(40);
    EXPECT_FALSE(wnd->Exist_());
    EXPECT_TRUE(bridge->clips.empty());
    EXPECT_EQ(recorder.Count(MsgID::CompleteTask), 0);
}

TEST_F(ShareMgrTest, TheShareButtonShinesOnDevicesAboveSystemVersion23) {
    // 23 is the last version without the effect, so it pins the boundary, and 30 stands for the
    // versions above it.
    for (int version : {23, 30}) {
        SCOPED_TRACE(version);
        // The version is set before the window opens. Closing it at the end of each pass makes the
        // second pass build a new component, so the 30 case does not see the button made for 23.
        bridge->VersionNum_ = version;
        Msg::Send(MsgID::OpenShareFriend);
        Frames(30);
        ShareFriendWindow* wnd = share.Wnd_();
        auto* picture = wnd->Wnd_()->GetChildByPath<tk::Image>("_ShareBtn/bgimg");
        ASSERT_NE(picture, nullptr);
        if (version <= 23)
            EXPECT_EQ(picture->GetMaterial(), nullptr);
        else
            EXPECT_TRUE(test::HasButtonShine(picture));
        wnd->Close();
        Frames(30);
    }
}

} // namespace
} // namespace mivo
