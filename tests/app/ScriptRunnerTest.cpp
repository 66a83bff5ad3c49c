// The script commands against one package component shown on its own (the sample gallery),
// so that what a command did can be read off the elements afterwards.

#include "app/ScriptRunner.h"

#include "app/AppRuntime.h"
#include "app/ScriptParser.h"
#include "engine/PngCodec.h"
#include "engine/RenderTarget.h"
#include "engine/Time.h"
#include "tests/support/TempDataDir.h"
#include "toolkit/Button.h"
#include "toolkit/List.h"
#include "toolkit/PinchGesture.h"

#include <gtest/gtest.h>
#include <set>
#include <sstream>

namespace mivo {
namespace {

// Hosts the runner on a real AppRuntime and keeps that runtime between calls of Run, so a second
// script goes on from the state the first one left. Tests can hold references to elements across
// scripts for the same reason.
class GalleryRun final : public ScriptHost {
public:
    // Each fixture has its own data and album directories, a fixed language and a manual clock, so
    // neither earlier runs nor real time affect a result.
    explicit GalleryRun(int width = 750, int height = 1624) {
        AppConfig config;
        config.width = width;
        config.height = height;
        config.dataDir = dir_.Data();
        config.albumDir = dir_.Album();
        config.language = "English";
        config.audio = eng::AudioOutput::Silent;
        config.component = "Sample/Gallery";
        runtime_ = std::make_unique<AppRuntime>(config, std::make_unique<eng::ManualClock>());
    }

    AppRuntime& Runtime() override { return *runtime_; }
    // The runner asks for app time through this call, and the manual clock lets a script's waits
    // pass without really waiting.
    void Frame(std::chrono::milliseconds step) override { runtime_->Step(step); }
    eng::Texture Shot() override { return eng::RenderTarget::Screen().ToTexture(); }

    /// Parses and runs a script; the failure message, if any, is in Err().
    int Run(std::string_view script) {
        // A parse error is recorded with EXPECT because ASSERT cannot be used in a function that
        // returns a value. The commands that did parse are still run afterwards.
        const ParsedScript parsed = ParseScript(script);
        EXPECT_TRUE(parsed.Ok()) << (parsed.Ok() ? "" : parsed.errors[0].message);
        ScriptRunOptions options;
        options.scriptName = "gallery.mivo";
        options.shotsDir = dir_.Root() / "shots";
        // A new runner is made for each script, so its elapsed time and list of shots cover the
        // latest script only. The output streams are shared by all of them.
        runner_ = std::make_unique<ScriptRunner>(*this, options, out_, err_);
        return runner_->Run(parsed.commands);
    }
    // The text of earlier runs is still in here, as the stream is not cleared between calls.
    std::string Err() const { return err_.str(); }
    // Call this only after Run; a reference from here ends when the next Run replaces the runner.
    ScriptRunner& Runner() { return *runner_; }
    const test::TempDataDir& Dir() const { return dir_; }

    // Starts the app on first use, so a test can look at elements before its first script. A
    // script that sets the size must run before this, as size has to come before the app starts.
    tk::Component& Gallery() {
        if (!runtime_->Started())
            runtime_->Start();
        return *runtime_->TopWindow();
    }
    // The path is relative to the gallery: "_Knob" here is "Gallery/_Knob" in a script.
    template <class T> T& Child(std::string_view path) {
        auto* element = Gallery().GetChildByPath<T>(path);
        EXPECT_NE(element, nullptr) << path;
        return *element;
    }

private:
    // Must stay the first member: members are destroyed in reverse order, so the directories
    // outlive the runtime that was given their paths.
    test::TempDataDir dir_;
    std::unique_ptr<AppRuntime> runtime_;
    std::unique_ptr<ScriptRunner> runner_;
    std::ostringstream out_, err_;
};

TEST(ScriptRunner, TapsToggleAButtonAndReachAListCellScrolledIntoView) {
    GalleryRun run;
    auto& check = run.Child<tk::Button>("_CheckBtn");
    auto& grid = run.Child<tk::List>("_Grid");
    // The null cell proves that the tap below has to scroll the list before it can hit item 17;
    // with the cell already in view the test would show nothing about scrolling.
    ASSERT_EQ(grid.CellForItem(17), nullptr) << "the cell must start out of view";

    ASSERT_EQ(run.Run("tap Gallery/_CheckBtn\n"
                      "tap Gallery/_Grid/#17\n"),
              ScriptPassed)
        << run.Err();
    EXPECT_TRUE(check.Selected());
    EXPECT_EQ(grid.SelectedIndex(), 17);
    EXPECT_GT(grid.ScrollPosition(), 0);

    // The second tap on the same button switches it off again, which relies on the state kept from
    // the first script.
    ASSERT_EQ(run.Run("tap Gallery/_CheckBtn\ntap Gallery/_Grid/#-1\n"), ScriptPassed) << run.Err();
    EXPECT_FALSE(check.Selected());
    // Negative items count from the end: #-1 selects index 19, so the list has 20 items.
    EXPECT_EQ(grid.SelectedIndex(), 19);
}

TEST(ScriptRunner, DragsAndStepwiseFingersMoveADraggableElementByTheFingersWay) {
    GalleryRun run;
    auto& knob = run.Child<tk::Element>("_Knob");
    const tk::Vec2 start = knob.Position();
    // An element target is pressed at its centre, so the way of the finger is measured from this
    // point. It is taken before the drag, since the knob moves with the finger.
    const tk::Vec2 centre = knob.LocalToGlobal(knob.Size() * 0.5f);

    ASSERT_EQ(run.Run("drag Gallery/_Knob 100,1500 320\n"), ScriptPassed) << run.Err();
    // The knob keeps its offset to the finger: a finger going from centre.x to 100 shifts the
    // position by 100 - centre.x, and does not put the knob's corner at 100.
    EXPECT_NEAR(knob.Position().x, start.x + (100 - centre.x), 0.01);
    EXPECT_NEAR(knob.Position().y, start.y + (1500 - centre.y), 0.01);

    // Read again because the first drag has moved the knob.
    const tk::Vec2 before = knob.Position();
    ASSERT_EQ(run.Run("press Gallery/_Knob\nmove 300,1000\nmove 400,1100\nrelease\n"), ScriptPassed)
        << run.Err();
    const tk::Vec2 moved = knob.Position() - before;
    // Only the press and the last move count; the stop at 300,1000 must leave no trace in the
    // total.
    const tk::Vec2 fingerMoved = tk::Vec2{400, 1100} - (before + knob.Size() * 0.5f);
    EXPECT_NEAR(moved.x, fingerMoved.x, 0.01);
    EXPECT_NEAR(moved.y, fingerMoved.y, 0.01);
}

TEST(ScriptRunner, APinchSpreadsTwoFingersByTheFactorAroundTheTarget) {
    GalleryRun run;
    // The gesture listens on the whole gallery, so it also receives the touches that land on
    // photoFrame inside it.
    tk::PinchGesture pinch(run.Gallery());
    float lastScale = 0;
    int actions = 0;
    tk::Vec2 centre;
    pinch.onAction = [&](const tk::PinchEvent& e) {
        lastScale = e.scale;
        centre = e.center;
        ++actions;
    };
    ASSERT_EQ(run.Run("pinch Gallery/photoFrame 1.5\n"), ScriptPassed) << run.Err();
    // One action for each step, so neither putting the fingers down nor lifting them may raise an
    // extra one.
    EXPECT_EQ(actions, ScriptRunner::PinchSteps);
    EXPECT_NEAR(lastScale, 1.5f, 1e-3);
    const auto& frame = run.Child<tk::Element>("photoFrame");
    const tk::Vec2 frameCentre = frame.LocalToGlobal(frame.Size() * 0.5f);
    EXPECT_NEAR(centre.x, frameCentre.x, 0.01);
    EXPECT_NEAR(centre.y, frameCentre.y, 0.01);
    EXPECT_FALSE(pinch.Active()) << "both fingers are lifted at the end";
}

// The total is 100 + 0 + 16 = 116 ms. The time need not be a multiple of a frame, so a wait has to
// end with a shorter step instead of rounding up.
TEST(ScriptRunner, WaitStepsTheClockByExactlyTheTimeGiven) {
    GalleryRun run;
    ASSERT_EQ(run.Run("wait 100\nwait 0\nwait 16\n"), ScriptPassed) << run.Err();
    EXPECT_EQ(run.Runner().ElapsedMs(), 116);
    // The engine's own clock must agree with the runner's count, which also shows that starting
    // the app adds no time.
    EXPECT_NEAR(eng::Time::unscaledTimeMilliseconds(), 116, 1e-6);
}

TEST(ScriptRunner, KeysReachMainOnceInTheNextFrame) {
    // The back key is "BackKey"; any other but the help key is "KeyDown" with its chord.
    struct KeyRecorder : eng::Component {
        // Points at the test's vector, which therefore has to outlive the use of the scene's
        // component.
        std::vector<std::string>* calls;
        explicit KeyRecorder(std::vector<std::string>* c) : calls(c) {}
        bool OnCall(std::string_view name, const eng::CallArg& arg) override {
            // Other calls are reported as not handled and left out of the record, so they cannot
            // disturb the comparison.
            if (name != "BackKey" && name != "KeyDown")
                return false;
            // BackKey is recorded by name alone as it brings no text; KeyDown is recorded with its
            // chord, as in "KeyDown shift+tab".
            const auto* text = std::get_if<std::string>(&arg);
            calls->push_back(std::string(name) + (text != nullptr ? " " + *text : std::string()));
            return true;
        }
    };
    GalleryRun run;
    std::vector<std::string> calls;
    // The recorder has to be in the scene before the first script, or the first key would go
    // unrecorded.
    run.Runtime().Player().GetScene().CreateObject("main").AddComponent<KeyRecorder>(&calls);
    ASSERT_EQ(run.Run("key Escape\nwait 50\n"), ScriptPassed) << run.Err();
    // The 50 ms after the key let more frames pass, so a key that was sent again in each frame
    // would show up as a second entry.
    EXPECT_EQ(calls, std::vector<std::string>{"BackKey"});
    ASSERT_EQ(run.Run("key Back\nkey Ctrl+Shift+Z\nkey shift+tab\nkey +\n"), ScriptPassed) << run.Err();
    // The list still starts with the entry from the first script. Escape and Back give the same
    // call, chords arrive in lower case, and a lone + is named plus because + also joins
    // modifiers.
    EXPECT_EQ(calls, (std::vector<std::string>{"BackKey", "BackKey", "KeyDown ctrl+shift+z",
                                               "KeyDown shift+tab", "KeyDown plus"}));
}

TEST(ScriptRunner, ExpectationsPassOnWhatIsShownAndFailWithWhatWasFound) {
    struct Case {
        const char* script;
        const char* failure; // null: passes
    };
    // A missing element counts as hidden, so expect-hidden passes where expect-visible fails. A
    // wait of 0 ms passes when the window is already on top.
    const Case cases[] = {
        {"expect-window Gallery", nullptr},
        {"wait-window Gallery 0", nullptr},
        {"expect-window MainWnd", "the top window is Gallery"},
        {"wait-window MainWnd 100",
         "the window MainWnd did not come on top within 100 ms (the top window is Gallery)"},
        {"expect-text Gallery/title Sample", nullptr},
        {"expect-text Gallery/markup Colour red and blue; <b> & stay as written", nullptr},
        {"expect-text Gallery/title Beispiel", "Gallery/title shows \"Sample\""},
        {"expect-text Gallery/nothing x", "Gallery has no element nothing"},
        {"expect-text MainWnd/_DescLab x", "no window MainWnd is shown (the top window is Gallery)"},
        {"expect-visible Gallery/_Knob", nullptr},
        {"expect-visible Gallery/_Grid/#3", nullptr},
        {"expect-visible Gallery/missing", "Gallery has no element missing"},
        {"expect-hidden Gallery/missing", nullptr},
        {"expect-hidden Gallery/_Knob", "Gallery/_Knob is shown"},
        {"tap Gallery/missing", "Gallery has no element missing"},
        {"move 10,10", "move needs a finger down"},
        {"release", "release needs a finger down"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        // A new app for each row, so the error text and the state of the elements come from that
        // row alone.
        GalleryRun run;
        const int status = run.Run(c.script);
        if (c.failure == nullptr) {
            EXPECT_EQ(status, ScriptPassed) << run.Err();
        } else {
            EXPECT_EQ(status, ScriptFailed);
            EXPECT_NE(run.Err().find(c.failure), std::string::npos) << run.Err();
            EXPECT_NE(run.Err().find("gallery.mivo:1: "), std::string::npos) << run.Err();
        }
    }
}

TEST(ScriptRunner, HiddenAndTransparentElementsCountAsNotShownAndCannotBeTapped) {
    GalleryRun run;
    run.Child<tk::Element>("_Knob").SetVisible(false);
    // Alpha 0 leaves the visible flag alone, so this checks a second way of not being shown, apart
    // from SetVisible(false) above.
    run.Child<tk::Element>("star").SetAlpha(0);
    EXPECT_EQ(run.Run("expect-hidden Gallery/_Knob\nexpect-hidden Gallery/star\n"), ScriptPassed)
        << run.Err();
    EXPECT_EQ(run.Run("tap Gallery/_Knob\n"), ScriptFailed);
    EXPECT_NE(run.Err().find("Gallery/_Knob is not shown"), std::string::npos) << run.Err();
}

TEST(ScriptRunner, TheFirstFailureEndsTheRunAndLaterLinesDoNothing) {
    GalleryRun run;
    EXPECT_EQ(run.Run("wait 16\n\n# next line fails\nexpect-window Nope\nshot never.png\n"), ScriptFailed);
    EXPECT_NE(run.Err().find("gallery.mivo:4: expect-window Nope\n  the top window is Gallery"),
              std::string::npos)
        << run.Err();
    // The missing file is the evidence that the run stopped before the shot command.
    EXPECT_FALSE(std::filesystem::exists(run.Dir().Root() / "shots" / "never.png"));
}

TEST(ScriptRunner, QuitEndsTheRunBeforeTheLinesAfterIt) {
    GalleryRun run;
    // No window is called Nope, so the script could not pass if the line after quit were run.
    EXPECT_EQ(run.Run("quit\nexpect-window Nope\n"), ScriptPassed) << run.Err();
}

TEST(ScriptRunner, ShotsWriteWhatTheUICameraDrewAtTheScriptsScreenSize) {
    GalleryRun run;
    // The script's size replaces the fixture's 750x1624. One shot has a relative name without
    // extension and with a subfolder, the other an absolute path.
    ASSERT_EQ(run.Run("size 360x780\nshot sub/gallery\nshot " + (run.Dir().Root() / "absolute.png").string() +
                      "\n"),
              ScriptPassed)
        << run.Err();
    ASSERT_EQ(run.Runner().Shots().size(), 2u);
    // A relative name goes below shotsDir and gets .png added; an absolute one is used as it
    // stands.
    EXPECT_EQ(run.Runner().Shots()[0], run.Dir().Root() / "shots" / "sub" / "gallery.png");
    EXPECT_EQ(run.Runner().Shots()[1], run.Dir().Root() / "absolute.png");
    const auto shot = eng::PngCodec::ReadFile(run.Runner().Shots()[0]);
    ASSERT_TRUE(shot.has_value());
    EXPECT_EQ(shot->Width(), 360);
    EXPECT_EQ(shot->Height(), 780);
    // The gallery's background is light and its shapes are coloured: far from one flat colour.
    std::set<std::uint32_t> colours;
    // Packs red, green and blue into one number so that a set can count distinct colours; alpha is
    // left out.
    for (const eng::Color32& p : shot->GetPixels32())
        colours.insert(static_cast<std::uint32_t>(p.r) << 16 | static_cast<std::uint32_t>(p.g) << 8 | p.b);
    // A blank or single-coloured picture would have the right size too, so the number of colours
    // is what shows that something was drawn.
    EXPECT_GT(colours.size(), 50u);
    const eng::Color32 background = shot->GetPixel(5, 5);
    EXPECT_GT(background.r, 200);
    EXPECT_GT(background.b, 200);
}

} // namespace
} // namespace mivo
