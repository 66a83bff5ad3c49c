/*
 * Steps frames of a fixed length and checks the static clock values that result: frame count,
 * delta, scaled, unscaled and real time. The clock is global state, so the tests that drive it
 * without an engine call Reset to leave the default scale behind.
 */
#include "engine/Time.h"

#include "tests/support/SteppedEngine.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

TEST(Time, SteppedFramesGiveExactTimesAndDeltas) {
    mivo::test::SteppedEngine engine;
    EXPECT_EQ(eng::Time::frameCount(), 0);
    engine.StepFrames(16ms);
    EXPECT_EQ(eng::Time::frameCount(), 1);
    EXPECT_FLOAT_EQ(eng::Time::deltaTime(), 0.016f);
    EXPECT_DOUBLE_EQ(eng::Time::time(), 0.016);

    // 16 ms steps that would drift when summed in seconds stay on whole milliseconds.
    engine.StepFrames(16ms, 1000);
    EXPECT_EQ(eng::Time::frameCount(), 1001);
    EXPECT_EQ(eng::Time::timeMilliseconds(), 16016.0);
    EXPECT_EQ(eng::Time::unscaledTimeMilliseconds(), 16016.0);
    // 0.0625 is 1/16 and exact in binary, so the product is exactly 1001. A total only a hair
    // below 16016 would truncate to 1000.
    EXPECT_EQ(std::trunc(eng::Time::timeMilliseconds() * 0.0625), 1001.0);
    EXPECT_DOUBLE_EQ(eng::Time::unscaledTime(), 16.016);
}

TEST(Time, TimeScaleSlowsAndStopsScaledTimeFromTheNextFrame) {
    mivo::test::SteppedEngine engine;
    engine.StepFrames(100ms);
    eng::Time::setTimeScale(0.5f);
    // The scale changed after this frame began, so its delta stays at 0.1; the next one is 0.1 *
    // 0.5 = 0.05.
    EXPECT_FLOAT_EQ(eng::Time::deltaTime(), 0.1f);
    engine.StepFrames(100ms);
    EXPECT_FLOAT_EQ(eng::Time::deltaTime(), 0.05f);
    EXPECT_FLOAT_EQ(eng::Time::unscaledDeltaTime(), 0.1f);
    EXPECT_NEAR(eng::Time::time(), 0.15, 1e-12);

    eng::Time::setTimeScale(0);
    engine.StepFrames(100ms, 5);
    EXPECT_EQ(eng::Time::deltaTime(), 0.0f);
    EXPECT_NEAR(eng::Time::time(), 0.15, 1e-12);
    // Seven frames of 0.1 s have run, and the five stopped ones still count here.
    EXPECT_NEAR(eng::Time::unscaledTime(), 0.7, 1e-12);

    eng::Time::setTimeScale(1);
    engine.StepFrames(100ms);
    EXPECT_NEAR(eng::Time::time(), 0.25, 1e-12);
    EXPECT_FLOAT_EQ(eng::Time::deltaTime(), 0.1f);
}

TEST(Time, InvalidScalesCountAsZero) {
    for (float scale : {-1.0f, NAN}) {
        SCOPED_TRACE(scale);
        eng::Time::setTimeScale(scale);
        EXPECT_EQ(eng::Time::timeScale(), 0.0f);
    }
    eng::Time::Reset();
    EXPECT_EQ(eng::Time::timeScale(), 1.0f);
}

TEST(Time, RealtimeFollowsThePlayersClockBetweenFrames) {
    mivo::test::SteppedEngine engine;
    engine.StepFrames(16ms);
    engine.GetClock().Advance(20s);
    // No frame ran: frame time stands, real time has moved on.
    EXPECT_DOUBLE_EQ(eng::Time::time(), 0.016);
    EXPECT_DOUBLE_EQ(eng::Time::realtimeSinceStartup(), 20.016);
}

TEST(Time, AClockGoingBackwardsHoldsTime) {
    eng::Time::Reset();
    eng::Time::BeginFrame(2.0);
    // The earlier reading is not taken over: time stays at 2.0 and the delta is zero rather than
    // negative, but the frame is still counted.
    eng::Time::BeginFrame(1.0);
    EXPECT_DOUBLE_EQ(eng::Time::time(), 2.0);
    EXPECT_EQ(eng::Time::deltaTime(), 0.0f);
    EXPECT_EQ(eng::Time::frameCount(), 2);
    eng::Time::Reset();
}
