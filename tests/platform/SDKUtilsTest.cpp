/*
 * Checks that SDKUtils puts the bridge chosen by SDKUtils::Kind on the object "main" and that the
 * screen values reach "main" once, through a call named "GameMain". A test sets the kind, adds
 * SDKUtils to an object, steps frames of a fixed length and, where needed, answers native calls
 * through RecordingNative. A probe on "main" keeps the values it gets. The kind and the display
 * size are global state, so the fixture puts them back after each test.
 */
#include "platform/SDKUtils.h"

#include "core/AppParam.h"
#include "engine/Display.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "platform/AndroidUtils.h"
#include "platform/DesktopUtils.h"
#include "start/MainScript.h"
#include "tests/support/RecordingNative.h"
#include "tests/support/SteppedEngine.h"

#include <chrono>
#include <gtest/gtest.h>
#include <vector>

namespace mivo {
namespace {

using namespace std::chrono_literals;

// Stands where the start-up component sits: on "main", answering "GameMain".
class GameMainProbe : public eng::Component {
public:
    // A "GameMain" call counts as handled even when its argument is not a list of ints, but then
    // nothing is recorded. Other names are refused.
    bool OnCall(std::string_view name, const eng::CallArg& arg) override {
        if (name != "GameMain")
            return false;
        if (const auto* values = std::get_if<std::vector<int>>(&arg))
            received.push_back(*values);
        return true;
    }
    // One entry for each delivery, so its size tells how often the screen was started.
    std::vector<std::vector<int>> received;
};

class SDKUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::LogStream::SetQuiet(true);
        eng::Display::Reset();
        eng::Display::SetSize(1080, 2340);
        // "main" and its probe are made before any test creates SDKUtils, which puts its bridge on
        // this object.
        main_ = &engine_.GetScene().CreateObject("main");
        probe_ = &main_->AddComponent<GameMainProbe>();
    }
    void TearDown() override {
        SDKUtils::Kind = BridgeKind::Desktop;
        eng::Display::Reset();
    }

    // The kind is set first because the bridge is already chosen and installed when AddComponent
    // returns. SDKUtils itself sits on "bridge", the chosen bridge on "main".
    SDKUtils& Start(BridgeKind kind) {
        SDKUtils::Kind = kind;
        return engine_.GetScene().CreateObject("bridge").AddComponent<SDKUtils>();
    }

    test::SteppedEngine engine_;
    test::RecordingNative native_;
    eng::GameObject* main_ = nullptr;
    GameMainProbe* probe_ = nullptr;
};

TEST_F(SDKUtilsTest, InstallsTheChosenBridgeOnMainAndConnectsIt) {
    // No frame is stepped in this test: the installation, the connection and the first native
    // calls all happen within Start.
    Start(BridgeKind::Android);
    auto* android = main_->GetComponent<AndroidUtils>();
    ASSERT_NE(android, nullptr);
    EXPECT_EQ(SDKUtils::inst, android);
    ASSERT_TRUE(android->jo);
    EXPECT_EQ(android->jo->handle, test::RecordingNative::ActivityHandle);
    EXPECT_EQ(native_.CountOf("ShowStatusBar"), 1);
    const auto notch = native_.CallsTo(AndroidUtils::NotchQuery);
    ASSERT_EQ(notch.size(), 1u);
    EXPECT_EQ(notch[0].target, AndroidUtils::NotchClass);
}

TEST_F(SDKUtilsTest, ScreenStartsOnceWithWhicheverComesFirstNotchAnswerOrDelay) {
    struct Case {
        std::chrono::milliseconds frame;
        int framesBeforeAnswer;
        int expectedFit;
    };
    // 16 ms frames reach 0.1 s on the 7th frame (112 ms), 20 ms frames exactly on the 5th.
    const Case cases[] = {
        {16ms, 0, 87}, {16ms, 6, 87}, {16ms, 7, 0}, {20ms, 4, 87}, {20ms, 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frame.count() << " ms x " << c.framesBeforeAnswer);
        // Each case gets its own engine and native side, so no time, answer or delivery carries
        // over from the case before.
        test::SteppedEngine engine;
        test::RecordingNative native;
        auto& main = engine.GetScene().CreateObject("main");
        auto& probe = main.AddComponent<GameMainProbe>();
        SDKUtils::Kind = BridgeKind::Android;
        engine.GetScene().CreateObject("bridge").AddComponent<SDKUtils>();

        // With 16 ms frames, 6 of them make 96 ms and the answer still wins with 87; after 7 the
        // delay has started the screen with 0. With 20 ms frames, 5 make exactly 100 ms, which
        // already counts as elapsed.
        engine.StepFrames(c.frame, c.framesBeforeAnswer);
        native.Answer("GetFitHeight", "1080|2340|87");
        // Ten more frames carry every case past the 0.1 s, so a second start by the delay would be
        // seen.
        engine.StepFrames(c.frame, 10);
        // This later answer of 50 must not start the screen again or change the values delivered.
        native.Answer("GetFitHeight", "1080|2340|50");
        engine.StepFrames(c.frame, 2);

        ASSERT_EQ(probe.received.size(), 1u);
        EXPECT_EQ(probe.received[0], (std::vector<int>{1080, 2340, c.expectedFit}));
    }
}

TEST_F(SDKUtilsTest, NothingStartsBeforeTheDelayWithoutAnAnswer) {
    Start(BridgeKind::Android);
    engine_.StepFrames(16ms, 6);
    EXPECT_TRUE(probe_->received.empty());
    // The seventh frame brings the time from 96 to 112 ms.
    engine_.StepFrames(16ms);
    EXPECT_EQ(probe_->received.size(), 1u);
}

TEST_F(SDKUtilsTest, AsksForTheSystemVersionOnceOnTheFrameAfterItsCreation) {
    Start(BridgeKind::Android);
    EXPECT_EQ(native_.CountOf("GetAndroidVersion"), 0);
    engine_.StepFrames(16ms);
    EXPECT_EQ(native_.CountOf("GetAndroidVersion"), 1);
    engine_.StepFrames(16ms, 5);
    EXPECT_EQ(native_.CountOf("GetAndroidVersion"), 1);
    // The version stays at -1 until the native side answers.
    EXPECT_EQ(SDKUtils::inst->VersionNum_, -1);
    native_.Answer("ResultOsVersion", "29");
    EXPECT_EQ(SDKUtils::inst->VersionNum_, 29);
}

TEST_F(SDKUtilsTest, CreatedDuringAFrameItAsksForTheVersionOnTheNextOne) {
    SDKUtils::Kind = BridgeKind::Android;
    std::int64_t createdIn = -1;
    const int step = engine_.GetPlayer().AddStep(eng::FramePhase::Update, [&] {
        // The step runs on every frame, and this check makes it create the component on the first
        // one only.
        if (createdIn < 0) {
            createdIn = eng::Time::frameCount();
            engine_.GetScene().CreateObject("bridge").AddComponent<SDKUtils>();
        }
    });
    // The component is created in the Update phase of this frame, and its question has to wait for
    // the next one.
    engine_.StepFrames(16ms);
    EXPECT_EQ(native_.CountOf("GetAndroidVersion"), 0);
    engine_.StepFrames(16ms);
    EXPECT_EQ(native_.CountOf("GetAndroidVersion"), 1);
    // The step refers to local variables of this test, so it must not outlive them.
    engine_.GetPlayer().RemoveStep(step);
}

TEST_F(SDKUtilsTest, TheDesktopBridgeStartsTheScreenWithoutANotch) {
    Start(BridgeKind::Desktop);
    ASSERT_NE(main_->GetComponent<DesktopUtils>(), nullptr);
    // 20 frames are 320 ms, well past the delay, so a second delivery would show.
    engine_.StepFrames(16ms, 20);
    ASSERT_EQ(probe_->received.size(), 1u);
    EXPECT_EQ(probe_->received[0], (std::vector<int>{1080, 2340, 0}));
    // The desktop bridge knows a version without any native answer.
    EXPECT_GT(SDKUtils::inst->VersionNum_, 23);
}

// This runs without the fixture, since the real MainScript takes the place of the probe. The test
// therefore sets and clears the global display and AppParam values itself.
TEST(SDKUtilsStartUp, DeliversTheScreenToTheStartUpComponentOnce) {
    eng::LogStream::SetQuiet(true);
    test::SteppedEngine engine;
    AppParam::Clear();
    eng::Display::SetSize(1080, 2340);
    auto& main = engine.GetScene().CreateObject("main");
    main.AddComponent<MainScript>();
    SDKUtils::Kind = BridgeKind::Desktop;
    // Here SDKUtils shares "main" with the component that receives its call.
    main.AddComponent<SDKUtils>();
    engine.StepFrames(16ms, 30);
    EXPECT_EQ(AppParam::ScreenWidth_, 1080);
    EXPECT_EQ(AppParam::ScreenHeight_, 2340);
    EXPECT_TRUE(SDKUtils::inst->isInitScreen);
    AppParam::Clear();
    eng::Display::Reset();
}

TEST_F(SDKUtilsTest, ABridgeThatGoesAwayIsNoLongerPublished) {
    Start(BridgeKind::Null);
    ASSERT_NE(SDKUtils::inst, nullptr);
    // The bridge is destroyed before its delay is over.
    main_->DestroyComponent(*SDKUtils::inst);
    // 160 ms would be enough for the delayed start, which must not come from a destroyed bridge.
    engine_.StepFrames(16ms, 10);
    EXPECT_EQ(SDKUtils::inst, nullptr);
    EXPECT_TRUE(probe_->received.empty());
}

} // namespace
} // namespace mivo
