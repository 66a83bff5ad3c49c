// The start of the app end to end, in process: the start-up component on "main", the screen
// delivered once, then the splash, the loading window above the main window, and the main
// window, with their texts in English and in Simplified Chinese.

#include "core/AppParam.h"
#include "core/MessagerBase.h"
#include "core/Msg.h"
#include "data/LgeMgr.h"
#include "data/MutilLge.h"
#include "engine/Application.h"
#include "engine/Audio.h"
#include "engine/Time.h"
#include "start/MainLogic.h"
#include "start/MainRoot.h"
#include "start/MainScript.h"
#include "start/MgrCtrl.h"
#include "tests/support/SteppedEngine.h"
#include "tests/support/TouchSimulator.h"
#include "tests/ui/WindowTestSupport.h"
#include "toolkit/ElementPath.h"
#include "toolkit/Packages.h"
#include "toolkit/Stage.h"
#include "ui/MainWindow.h"
#include "ui/UIRoot.h"

#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace mivo {
namespace {

using namespace std::chrono_literals;

/// Notes when the messages of the hand-over arrive, in frame-clock seconds.
class Timeline : public MessagerBase {
public:
    // The handlers capture this and return nullptr, so they note a message without giving an
    // answer of their own.
    Timeline() {
        for (MsgID id : {MsgID::OpenLoadingWnd, MsgID::AutoOpenWnd, MsgID::StartPinlo, MsgID::OpenHistory}) {
            Bind(id, [this, id](IMsg* m) {
                seen[id].push_back(eng::Time::unscaledTime());
                // Messages without two integers leave no entry here, and reading ints[id] then
                // yields an empty vector, which the history button's case relies on. A repeated
                // message overwrites its integers, whereas seen grows by one time for each
                // arrival.
                if (const auto* two = dynamic_cast<const MsgInt2*>(m))
                    ints[id] = {two->Value1_, two->Value2_};
                return nullptr;
            });
        }
    }
    std::map<MsgID, std::vector<double>> seen;
    std::map<MsgID, std::vector<int>> ints;
};

class StartFlowTest : public ::testing::Test {
protected:
    // Stop takes down the app object and the stage before the process-wide packages, languages,
    // parameters and audio are cleared, so the next test starts without them. A test may already
    // have called Stop itself; a second call finds null pointers and does nothing.
    ~StartFlowTest() override {
        Stop();
        tk::Packages::Clear();
        LgeMgr::Reset();
        MutilLge::Reset();
        AppParam::Clear();
        eng::Audio::Close();
    }

    /// Starts the app on a screen of `width` x `height` pixels in the system language `lang`.
    void Start(std::string lang = "English", int width = 1080, int height = 2340) {
        // Comes before the two resets, so a language looked up after them is the one asked for.
        eng::Application::SetSystemLanguage(lang);
        LgeMgr::Reset();
        MutilLge::Reset();
        eng::Audio::Open(eng::AudioOutput::Silent);
        stage = std::make_unique<tk::Stage>();
        stage->SetScreenSize(width, height);
        stage->SetDefaultFont("DOSIS-SEMIBOLD");
        stage->Attach(engine.GetPlayer());
        touch = std::make_unique<test::TouchSimulator>(*stage);
        // The simulator runs the engine through this hook, so a gesture that spans several frames
        // moves the app's clock on by 16 ms each time.
        touch->frame = [this] { engine.StepFrames(16ms); };
        main = &engine.GetScene().CreateObject("main");
        main->AddComponent<MainScript>();
        // Created after the start-up component but before GameMain is sent, so the hand-over that
        // GameMain sets off is noted from its beginning.
        timeline = std::make_unique<Timeline>();
        main->SendCall("GameMain", std::vector<int>{width, height, 0});
    }

    /// Takes the app down as quitting would.
    void Stop() {
        // Goes first, so that nothing sent during the teardown is noted.
        timeline.reset();
        if (main != nullptr) {
            engine.GetScene().DestroyObject(*main);
            // One frame runs while the stage still exists, so clean-up done within a frame can
            // still reach it. The simulator is released before the stage because it was built on a
            // reference to it.
            engine.StepFrames(16ms);
            main = nullptr;
        }
        touch.reset();
        stage.reset();
    }

    // Yields an empty string both without a UI root and without a window, so WaitWindow can poll
    // it at any time.
    std::string Top() const {
        IUI* top = UIRoot::inst != nullptr ? UIRoot::inst->TopWindow() : nullptr;
        return top != nullptr ? top->WndName_() : "";
    }

    /// Frames until the top window is `name`; the names of the top windows seen on the way are
    /// collected in `order`.
    bool WaitWindow(const std::string& name, int ms = 10000) {
        // The check comes before the step, so a window that is already on top costs no frame. With
        // the default of 10000 ms, t runs 0, 16, ... 10000, which makes 626 checks.
        for (int t = 0; t <= ms; t += 16) {
            const std::string top = Top();
            // Only changes are added, so a window that stays up for many frames appears once. The
            // list is kept from call to call: waiting for "LoadingWnd" and then "MainWnd" leaves
            // splash, loading and main in one sequence. An empty name is also noted if no window
            // is on top in between.
            if (order.empty() || order.back() != top)
                order.push_back(top);
            if (top == name)
                return true;
            engine.StepFrames(16ms);
        }
        return false;
    }

    // Looks only in the top window, whose name must be the first part of the path.
    // "MainWnd/_MaleBtn" is searched as "_MaleBtn" once the main window is on top, and gives null
    // while the loading window still covers it.
    tk::Element* Find(const std::string& path) const {
        IUI* top = UIRoot::inst != nullptr ? UIRoot::inst->TopWindow() : nullptr;
        if (top == nullptr || top->Wnd_() == nullptr)
            return nullptr;
        const std::string prefix = top->WndName_() + "/";
        if (path.rfind(prefix, 0) != 0)
            return nullptr;
        return tk::FindElement(*top->Wnd_(), path.substr(prefix.size()));
    }

    // A missing element comes back as a text with its path, so a failed comparison names what was
    // not found instead of dereferencing null.
    std::string TextOf(const std::string& path) const {
        const tk::Element* e = Find(path);
        return e != nullptr ? e->ShownText() : "<missing " + path + ">";
    }

    // Reaches the main window through the start-up component and its logic, not through the window
    // stack, so it is also found beneath the loading window. Root_ and MgrCtrl_ are followed
    // unchecked and must be set once the component exists.
    MainWindow* Main() const {
        auto* script = main != nullptr ? main->GetComponent<MainScript>() : nullptr;
        MainLogic* logic = script != nullptr ? script->Root_->MgrCtrl_->Find<MainLogic>() : nullptr;
        return logic != nullptr ? logic->Wnd_.get() : nullptr;
    }

    test::QuietLog log;
    test::SteppedEngine engine;
    std::unique_ptr<tk::Stage> stage;
    std::unique_ptr<test::TouchSimulator> touch;
    eng::GameObject* main = nullptr;
    std::unique_ptr<Timeline> timeline;
    std::vector<std::string> order;
};

TEST_F(StartFlowTest, SplashThenLoadingAboveTheMainWindowThenTheMainWindowInEnglish) {
    Start("English");
    EXPECT_EQ(Top(), "SplashWnd");
    EXPECT_EQ(TextOf("SplashWnd/tagline"), "Create your own cartoon face");
    ASSERT_TRUE(WaitWindow("LoadingWnd"));
    EXPECT_EQ(TextOf("LoadingWnd/bar/_DescLab"), "Loading...");
    ASSERT_NE(Main(), nullptr);
    EXPECT_TRUE(Main()->IsShow_()) << "the main window is built beneath the loading window";
    EXPECT_EQ(tk::Packages::Find("SplashWnd"), nullptr) << "the splash is never shown again";

    ASSERT_TRUE(WaitWindow("MainWnd"));
    EXPECT_EQ(order, (std::vector<std::string>{"SplashWnd", "LoadingWnd", "MainWnd"}));
    EXPECT_EQ(TextOf("MainWnd/_MaleBtn"), "Boy");
    EXPECT_EQ(TextOf("MainWnd/_FemaleBtn"), "Girl");
    EXPECT_EQ(TextOf("MainWnd/_HistoryBtn"), "History");
    EXPECT_EQ(TextOf("MainWnd/_DescLab"), "Choose your gender to start");
    EXPECT_EQ(UIRoot::inst->Data_.size(), 1u) << "splash and loading window are gone";

    ASSERT_EQ(timeline->seen[MsgID::OpenLoadingWnd].size(), 1u);
    ASSERT_EQ(timeline->seen[MsgID::AutoOpenWnd].size(), 1u);
    const double delay = timeline->seen[MsgID::AutoOpenWnd][0] - timeline->seen[MsgID::OpenLoadingWnd][0];
    // With frames of 16 ms, 0.1 s ends between the sixth frame (96 ms) and the seventh (112 ms),
    // so the tolerance is one frame plus a rounding margin.
    EXPECT_NEAR(delay, 0.1, 0.016 + 1e-6) << "0.1 s later, to the frame";
    engine.RunFor(5000ms);
    EXPECT_EQ(timeline->seen[MsgID::OpenLoadingWnd].size(), 1u) << "the hand-over happens once";
}

TEST_F(StartFlowTest, TheSameFlowInSimplifiedChinese) {
    Start("ChineseSimplified");
    EXPECT_EQ(TextOf("SplashWnd/tagline"), "创造属于你的卡通头像");
    ASSERT_TRUE(WaitWindow("LoadingWnd"));
    EXPECT_EQ(TextOf("LoadingWnd/bar/_DescLab"), "加载中...");
    ASSERT_TRUE(WaitWindow("MainWnd"));
    EXPECT_EQ(TextOf("MainWnd/_MaleBtn"), "男生");
    EXPECT_EQ(TextOf("MainWnd/_FemaleBtn"), "女生");
    EXPECT_EQ(TextOf("MainWnd/_DescLab"), "选择你的性别开始");
    EXPECT_EQ(TextOf("MainWnd/tagline"), "创造属于你的卡通头像");
}

TEST_F(StartFlowTest, ALanguageChangeReachesTheOpenWindowsTexts) {
    Start("English");
    ASSERT_TRUE(WaitWindow("MainWnd"));
    // No frame is stepped afterwards, so the open window's texts must have changed by the time
    // this call returns.
    LgeMgr::SetLanguage("German");
    EXPECT_NE(TextOf("MainWnd/_MaleBtn"), "Boy");
    EXPECT_NE(TextOf("MainWnd/tagline"), "Create your own cartoon face");
    EXPECT_FALSE(TextOf("MainWnd/tagline").empty());
}

TEST_F(StartFlowTest, TheFirstShowingEverPlaysTheDescriptionAndHidesTheHistoryButton) {
    Start("English");
    ASSERT_TRUE(WaitWindow("MainWnd"));
    EXPECT_TRUE(Find("MainWnd/_DescLab")->Visible());
    EXPECT_FALSE(Find("MainWnd/_HistoryBtn")->Visible()) << "there is no history yet";
    EXPECT_EQ(engine.Store().GetInt("MainWindowKey"), 1);

    // Back from the editor: the main window is brought up again.
    Msg::Send(MsgID::OpenMain);
    EXPECT_TRUE(Find("MainWnd/_HistoryBtn")->Visible());
    EXPECT_FALSE(Find("MainWnd/_DescLab")->Visible());

    // And so it is at every later start.
    Stop();
    order.clear();
    // The engine and its store survive Stop, so this start finds MainWindowKey already set and
    // counts as a later showing.
    Start("English");
    ASSERT_TRUE(WaitWindow("MainWnd"));
    EXPECT_TRUE(Find("MainWnd/_HistoryBtn")->Visible());
    EXPECT_FALSE(Find("MainWnd/_DescLab")->Visible());
}

TEST_F(StartFlowTest, TheButtonsAskForANewFaceOfEachSexAndForTheHistory) {
    Start("English");
    ASSERT_TRUE(WaitWindow("MainWnd"));
    Msg::Send(MsgID::OpenMain); // a later showing, with the history button
    engine.RunFor(500ms);
    struct Case {
        const char* button;
        MsgID id;
        std::vector<int> ints;
    };
    // The first integer is 1 for the male button and 0 for the female one; the second is -1 for
    // both. The history request carries no integers.
    for (const Case& c : {Case{"MainWnd/_MaleBtn", MsgID::StartPinlo, {1, -1}},
                          Case{"MainWnd/_FemaleBtn", MsgID::StartPinlo, {0, -1}},
                          Case{"MainWnd/_HistoryBtn", MsgID::OpenHistory, {}}}) {
        SCOPED_TRACE(c.button);
        // Two cases wait for StartPinlo, so without clearing, the second would count two arrivals.
        timeline->seen.clear();
        timeline->ints.clear();
        tk::Element* button = Find(c.button);
        ASSERT_NE(button, nullptr);
        touch->Tap(*button);
        EXPECT_EQ(timeline->seen[c.id].size(), 1u);
        EXPECT_EQ(timeline->ints[c.id], c.ints);
        // Brings the main window back on top, since Find in the next case searches only there.
        Msg::Send(MsgID::OpenMain);
        engine.RunFor(500ms);
    }
}

TEST_F(StartFlowTest, WithoutReadyTablesTheSplashStaysAndNothingElseOpens) {
    // A messager answering last makes the tables look unready.
    class Unready : public MessagerBase {
    public:
        Unready() {
            Bind(MsgID::GetTableStatus, [](IMsg*) { return MsgRstBool::Get(false); });
        }
    };
    Start("English");
    // Bound after the app's own messagers so that its answer comes last. Start steps no frame, so
    // the binding is in place before the first one runs.
    Unready unready;
    engine.RunFor(5000ms);
    EXPECT_EQ(Top(), "SplashWnd");
    EXPECT_TRUE(timeline->seen[MsgID::OpenLoadingWnd].empty());
}

} // namespace
} // namespace mivo
