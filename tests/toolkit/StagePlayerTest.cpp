/*
 * Checks a toolkit stage that is driven by engine frames instead of direct calls. Once the stage
 * is attached to the player of a SteppedEngine, each stepped 16 ms frame delivers the queued
 * touches and advances the tweens. The engine is declared before the stage, so the stage is
 * destroyed first.
 */
#include "engine/Time.h"
#include "tests/support/SteppedEngine.h"
#include "tests/support/TouchSimulator.h"
#include "toolkit/Shape.h"
#include "toolkit/Stage.h"

#include <chrono>
#include <gtest/gtest.h>

namespace mivo::test {
namespace {

using namespace std::chrono_literals;

TEST(StagePlayer, AnAttachedStageTakesInputAndAnimatesInThePlayersFrames) {
    SteppedEngine engine;
    tk::Stage stage;
    stage.Attach(engine.GetPlayer());
    auto* box = stage.Root().AddChild(std::make_unique<tk::Shape>());
    box->SetSize({100, 100});
    int clicks = 0;
    const auto clicked = box->onClick.Add([&](tk::EventContext&) { ++clicks; });
    engine.StepFrames(16ms); // the first frame has no previous frame to measure

    stage.Tweens().MoveX(*box, 160, 0.16f).SetEase(tk::Ease::Linear);
    stage.PushTouchInStageUnits(tk::TouchPhase::Down, 0, {50, 50});
    stage.PushTouchInStageUnits(tk::TouchPhase::Up, 0, {50, 50});
    EXPECT_EQ(clicks, 0) << "touches wait for the input phase";
    engine.StepFrames(16ms);
    EXPECT_EQ(clicks, 1);
    // Linear motion over 160 units in 0.16 s gives 16 units per 16 ms frame, so the four frames
    // below add 64 and reach 80.
    EXPECT_NEAR(box->X(), 16, 0.01);

    eng::Time::setTimeScale(0); // a paused game keeps its UI moving
    engine.StepFrames(16ms, 4);
    EXPECT_NEAR(box->X(), 80, 0.01);
    // The scale is static state of eng::Time and would carry over into later tests.
    eng::Time::setTimeScale(1);
}

TEST(StagePlayer, TheSimulatorCanDriveThePlayerInsteadOfTheStage) {
    SteppedEngine engine;
    tk::Stage stage;
    stage.Attach(engine.GetPlayer());
    auto* box = stage.Root().AddChild(std::make_unique<tk::Shape>());
    box->SetSize({100, 100});
    box->SetDraggable(true);
    TouchSimulator touch(stage);
    touch.frame = [&] { engine.StepFrames(16ms); };

    touch.Drag({50, 50}, {250, 150}, 160);

    // The box starts at the origin and moves by the finger's offset: (250, 150) - (50, 50).
    EXPECT_EQ(box->Position(), (tk::Vec2{200, 100}));
}

TEST(StagePlayer, AStageThatGoesFirstLeavesThePlayerRunning) {
    SteppedEngine engine;
    {
        tk::Stage stage;
        stage.Attach(engine.GetPlayer());
        engine.StepFrames(16ms);
    }
    engine.StepFrames(16ms, 3);
    SUCCEED();
}

} // namespace
} // namespace mivo::test
