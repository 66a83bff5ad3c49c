// The idle dimmer: four minutes without input dim the screen and slow the frames; the next input
// of any kind brings both back.

#include "ui/AutoBrightness.h"

#include "core/MessageCenter.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "platform/NullUtils.h"
#include "platform/SDKUtils.h"
#include "tests/support/BusRecorder.h"
#include "tests/support/ScopedOverride.h"
#include "tests/support/SteppedEngine.h"
#include "tests/support/TouchSimulator.h"
#include "toolkit/Stage.h"

#include <chrono>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace mivo {
namespace {

using namespace std::chrono_literals;

// Steps the idle dimmer through simulated 16 ms frames and checks what it does to the outside:
// brightness values, bus messages and the target frame rate. The bridge stands in as
// SDKUtils::inst and only stores the values it is given. The fixture runs engine, stage and touch
// simulator on the same frames, so input and idle time advance together. IdleUntil stops at a
// chosen count, and DimNow goes one frame past the limit to start a test in the dimmed state.
class BrightnessBridge : public NullUtils {
public:
    void SetApplicationBrightnessTo(float value) override { brightness.push_back(value); }
    std::vector<float> brightness;
};

class AutoBrightnessTest : public ::testing::Test {
protected:
    AutoBrightnessTest() {
        eng::LogStream::SetQuiet(true);
        stage.Attach(engine.GetPlayer());
        eng::GameObject& main = engine.GetScene().CreateObject("main");
        bridge = &main.AddComponent<BrightnessBridge>();
        SDKUtils::inst = bridge;
        dimmer = &main.AddComponent<AutoBrightness>();
        // Touches advance this engine themselves, which is why the tests call Frames only after
        // input pushed straight into the stage.
        touch.frame = [this] { Frames(1); };
    }
    // The target frame rate outlives the fixture and the dimmer leaves it at 0 or 60, so the
    // earlier value is put back for later tests.
    ~AutoBrightnessTest() override { eng::Time::setTargetFrameRate(savedFrameRate); }

    void Frames(int count) { engine.StepFrames(16ms, count); }
    // Runs frames until the dimmer has counted `seconds` since the last input.
    void IdleUntil(double seconds) {
        // Dimming sets the count back to 0, so without the IsAuto check a loop that missed its
        // target could run forever.
        while (dimmer->Current_() < seconds && !dimmer->IsAuto())
            Frames(1);
    }
    void DimNow() {
        IdleUntil(AutoBrightness::MaxTime_);
        // IdleUntil ends at exactly 240 s, which is not yet enough to dim; this frame makes it
        // 240.016 s.
        Frames(1);
        ASSERT_TRUE(dimmer->IsAuto());
    }

    // Declared before the engine, so it is read before the engine or the dimmer can change the
    // rate.
    const int savedFrameRate = eng::Time::targetFrameRate();
    test::SteppedEngine engine;
    MessageCenter bus;
    test::BusRecorder recorder{MsgID::TalloLog, MsgID::OpenStopWnd};
    tk::Stage stage;
    test::TouchSimulator touch{stage};
    BrightnessBridge* bridge = nullptr;
    AutoBrightness* dimmer = nullptr;
    // Initialised before the constructor body points SDKUtils::inst at the bridge, so it sees the
    // earlier pointer. As the last member it is destroyed first, while the engine holding the
    // bridge still exists.
    const test::ScopedOverride<ISDKUtils*> sdkUtils{SDKUtils::inst};
};

TEST_F(AutoBrightnessTest, DimsOnTheFirstFrameBeyondFourMinutesNotAtExactlyFour) {
    IdleUntil(AutoBrightness::MaxTime_);
    ASSERT_DOUBLE_EQ(dimmer->Current_(), 240.0) << "16 ms frames add up to 240 s exactly";
    EXPECT_FALSE(dimmer->IsAuto());
    EXPECT_TRUE(bridge->brightness.empty());
    EXPECT_EQ(recorder.Count(MsgID::OpenStopWnd), 0);

    Frames(1);
    EXPECT_TRUE(dimmer->IsAuto());
    EXPECT_EQ(bridge->brightness, std::vector<float>{AutoBrightness::DimBrightness});
    EXPECT_EQ(eng::Time::targetFrameRate(), 0);
    ASSERT_EQ(recorder.Count(MsgID::TalloLog), 1);
    EXPECT_EQ(recorder.Last(MsgID::TalloLog).strings,
              (std::vector<std::string>{"Brightness", "触发降低屏幕亮度"}));
    EXPECT_EQ(recorder.Count(MsgID::OpenStopWnd), 1);
    // The count starts again, and staying idle while dimmed does nothing more.
    EXPECT_DOUBLE_EQ(dimmer->Current_(), 0);
    // 300 s is longer than the 240 s limit, so a dimmer that kept counting while dimmed would send
    // a second message here.
    engine.RunFor(300s);
    EXPECT_EQ(recorder.Count(MsgID::OpenStopWnd), 1);
    EXPECT_EQ(bridge->brightness.size(), 1u);
}

TEST_F(AutoBrightnessTest, ATouchRestoresTheBrightnessAndSixtyFramesAndStartsTheCountAgain) {
    DimNow();
    touch.Tap({375, 800});
    EXPECT_FALSE(dimmer->IsAuto());
    EXPECT_EQ(bridge->brightness, (std::vector<float>{AutoBrightness::DimBrightness, -1}));
    EXPECT_EQ(eng::Time::targetFrameRate(), 60);
    // The tap runs frames of its own, so the count need not be 0; the bound has room for one frame
    // (0.016) but not two (0.032).
    EXPECT_LT(dimmer->Current_(), 0.02);

    // A later touch while awake only starts the count again.
    IdleUntil(200);
    touch.Tap({100, 100});
    EXPECT_LT(dimmer->Current_(), 0.02);
    EXPECT_EQ(bridge->brightness.size(), 2u);
    // Four minutes after that touch it dims again.
    IdleUntil(AutoBrightness::MaxTime_);
    Frames(1);
    EXPECT_TRUE(dimmer->IsAuto());
    EXPECT_EQ(recorder.Count(MsgID::OpenStopWnd), 2);
}

TEST_F(AutoBrightnessTest, EveryKindOfInputCountsAsTheUserBeingThere) {
    struct Case {
        const char* what;
        std::function<void()> input;
    };
    const Case cases[] = {
        {"a tap",
         [this] {
             touch.Tap({375, 800});
         }},
        {"a finger held down",
         [this] {
             touch.Press({375, 800});
         }},
        {"the wheel",
         [this] {
             stage.PushWheel({500, 1000}, 80);
             Frames(1);
         }},
        {"a pinch",
         [this] {
             stage.PushPinch({500, 1000}, 0.1f);
             Frames(1);
         }},
        {"a key or the pointer moving",
         [this] {
             stage.NoteInput();
             Frames(1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DimNow();
        c.input();
        EXPECT_FALSE(dimmer->IsAuto());
        EXPECT_EQ(eng::Time::targetFrameRate(), 60);
        // Lifts the finger of the held-down case. Left down, it would keep the count from reaching
        // 240 s and the next DimNow would never finish.
        touch.Release();
    }
    // A finger that stays down keeps the screen awake however long it stays.
    touch.Press({375, 800});
    engine.RunFor(600s);
    EXPECT_FALSE(dimmer->IsAuto());
    // One message for each DimNow in the loop, five in all, so the 600 s with the finger down
    // added none.
    EXPECT_EQ(recorder.Count(MsgID::OpenStopWnd), static_cast<int>(std::size(cases)));
}

} // namespace
} // namespace mivo
