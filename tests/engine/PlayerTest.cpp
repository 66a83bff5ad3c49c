/*
 * Steps an engine by hand in frames of 16 ms and checks what its player runs, in which order and
 * for how long. Steps, components and end-of-frame callbacks write to a journal or a counter,
 * which is compared after the frames have run. A step lasts only as long as the connection that
 * AddStep returns, so the tests keep those connections for as long as the step should run. An
 * engine makes its own player and scene current while it lives, so some tests use inner blocks to
 * end it early.
 */
#include "engine/Player.h"

#include "engine/Application.h"
#include "engine/Connection.h"
#include "engine/Time.h"
#include "tests/engine/LogCapture.h"
#include "tests/support/SteppedEngine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

using namespace std::chrono_literals;
using ::testing::ElementsAre;

namespace {

using Journal = std::vector<std::string>;

// Records when the scene calls its components, next to the entries of the player's steps. The
// journal is held by reference and has to outlive the component, so the test declares it before
// the engine.
class PhaseWitness : public eng::Component {
public:
    explicit PhaseWitness(Journal& journal) : journal_(journal) {}
    void Update() override { journal_.push_back("scene.update"); }
    void OnPostRender() override { journal_.push_back("scene.postrender"); }

private:
    Journal& journal_;
};

// Writes its entry when the component is really destroyed, which is later than the call that asks
// for it.
class DoomedWitness : public eng::Component {
public:
    explicit DoomedWitness(Journal& journal) : journal_(journal) {}
    void OnDestroy() override { journal_.push_back("scene.destroy"); }

private:
    Journal& journal_;
};

} // namespace

// Components of the scene run ahead of the steps of the same phase: scene.update comes before
// update, and scene.postrender before postrender.
TEST(Player, RunsTheFramePhasesInTheirFixedOrder) {
    Journal journal;
    mivo::test::SteppedEngine engine;
    eng::Player& player = engine.GetPlayer();
    // Letting go of a connection ends its step, so all of them are kept here until the frame has
    // run.
    std::vector<eng::Connection> steps;
    // Added out of order on purpose: the phase decides, not the order of adding.
    for (const auto& [phase, name] : {std::pair{eng::FramePhase::EndOfFrame, "endofframe"},
                                      {eng::FramePhase::PostRender, "postrender"},
                                      {eng::FramePhase::Render, "render"},
                                      {eng::FramePhase::LateUpdate, "lateupdate"},
                                      {eng::FramePhase::Update, "update"},
                                      {eng::FramePhase::Input, "input"}})
        steps.push_back(player.AddStep(phase, [&journal, name] { journal.push_back(name); }));
    auto& object = engine.GetScene().CreateObject("main");
    object.AddComponent<PhaseWitness>(journal);
    auto& doomed = object.AddComponent<DoomedWitness>(journal);
    // Asks for destruction in the middle of the frame. The component only goes at the very end,
    // after the end-of-frame steps and callbacks, so "atend" comes before "scene.destroy". The
    // check keeps the request from being repeated once the component is gone.
    steps.push_back(player.AddStep(eng::FramePhase::Update, [&] {
        if (object.GetComponent<DoomedWitness>()) {
            object.DestroyComponent(doomed);
            player.AtEndOfFrame([&] { journal.push_back("atend"); });
        }
    }));

    engine.StepFrames(16ms);
    EXPECT_THAT(journal,
                ElementsAre("input", "scene.update", "update", "lateupdate", "render", "scene.postrender",
                            "postrender", "endofframe", "atend", "scene.destroy"));
}

TEST(Player, StepsMayAddAndDisconnectStepsWhileRunning) {
    mivo::test::SteppedEngine engine;
    eng::Player& player = engine.GetPlayer();
    Journal journal;
    // The step captures its own connection by reference; that works because the step first runs in
    // StepFrames, after the assignment.
    eng::Connection selfRemoving = player.AddStep(eng::FramePhase::Update, [&] {
        journal.push_back("once");
        selfRemoving.Disconnect();
    });
    // Declared before the remover so that its lambda can refer to it, but connected after it. The
    // victim therefore comes later in the same phase and must be skipped in the very frame it is
    // disconnected.
    eng::Connection victim;
    std::vector<eng::Connection> added;
    const eng::Connection remover = player.AddStep(eng::FramePhase::Update, [&] {
        journal.push_back("remover");
        victim.Disconnect();
        // Added to the running phase: first runs next frame. Added to a later phase: this frame.
        if (added.empty()) {
            // Storing the connections keeps the new steps alive and also makes the list non-empty,
            // so the next frame does not add them again.
            added.push_back(
                player.AddStep(eng::FramePhase::Update, [&] { journal.push_back("added-update"); }));
            added.push_back(
                player.AddStep(eng::FramePhase::Render, [&] { journal.push_back("added-render"); }));
        }
    });
    victim = player.AddStep(eng::FramePhase::Update, [&] { journal.push_back("victim"); });

    engine.StepFrames(16ms);
    EXPECT_THAT(journal, ElementsAre("once", "remover", "added-render"));
    journal.clear();
    engine.StepFrames(16ms);
    // The remover disconnects the victim a second time in this frame, which has no further effect.
    EXPECT_THAT(journal, ElementsAre("remover", "added-update", "added-render"));
}

TEST(Player, AStepEndsWithItsConnectionAndAConnectionMayOutliveThePlayer) {
    Journal journal;
    eng::Connection outliving;
    {
        mivo::test::SteppedEngine engine;
        {
            // The inner block ends this connection after one frame, so the second frame runs only
            // the other step and each name appears once.
            const eng::Connection scoped =
                engine.GetPlayer().AddStep(eng::FramePhase::Update, [&] { journal.push_back("scoped"); });
            engine.StepFrames(16ms);
        }
        outliving =
            engine.GetPlayer().AddStep(eng::FramePhase::Update, [&] { journal.push_back("outliving"); });
        engine.StepFrames(16ms);
        EXPECT_TRUE(outliving.Connected());
    }
    // Destroying the player marks its connections as disconnected, and a later Disconnect must not
    // reach into the player that is gone.
    EXPECT_FALSE(outliving.Connected());
    outliving.Disconnect();
    EXPECT_THAT(journal, ElementsAre("scoped", "outliving"));
}

TEST(Player, EndOfFrameCallbacksQueuedByCallbacksWaitForTheNextFrame) {
    mivo::test::SteppedEngine engine;
    eng::Player& player = engine.GetPlayer();
    std::vector<std::int64_t> frames;
    // The inner callback is queued while the queue is being worked off. Running it at once would
    // let a callback that queues itself keep the frame from ending. It runs in frame 2, and frame
    // 3 finds nothing queued.
    player.AtEndOfFrame([&] {
        frames.push_back(eng::Time::frameCount());
        player.AtEndOfFrame([&] { frames.push_back(eng::Time::frameCount()); });
    });
    engine.StepFrames(16ms, 3);
    EXPECT_THAT(frames, ElementsAre(1, 2));
}

// The exception is logged and the failing step stays connected, so two frames give two log
// entries. The counting step was added after it and still runs both times.
TEST(Player, AThrowingStepIsContainedAndLaterStepsStillRun) {
    mivo::test::SteppedEngine engine;
    mivo::test::LogCapture log;
    int ran = 0;
    const eng::Connection failing =
        engine.GetPlayer().AddStep(eng::FramePhase::Update, [] { throw std::logic_error("step failed"); });
    const eng::Connection counting = engine.GetPlayer().AddStep(eng::FramePhase::Update, [&] { ++ran; });
    engine.StepFrames(16ms, 2);
    EXPECT_EQ(ran, 2);
    EXPECT_EQ(log.Count(eng::LogKind::Exception), 2);
}

// Quit is called in the second of ten requested frames. That frame is finished, and the remaining
// eight are not run.
TEST(Player, QuitStopsSteppingAfterTheCurrentFrame) {
    mivo::test::SteppedEngine engine;
    int frames = 0;
    const eng::Connection quitting = engine.GetPlayer().AddStep(eng::FramePhase::Update, [&] {
        if (++frames == 2)
            eng::Application::Quit();
    });
    engine.StepFrames(16ms, 10);
    EXPECT_EQ(frames, 2);
    EXPECT_TRUE(engine.GetPlayer().QuitRequested());
    EXPECT_TRUE(eng::Application::IsQuitting());

    // The next player starts afresh.
    mivo::test::SteppedEngine next;
    // The first engine still exists at this point, so it is the creation of the next player that
    // resets the flag.
    EXPECT_FALSE(eng::Application::IsQuitting());
}

// An engine brings its own scene, which becomes current like any other made last. When the block
// ends, the engine goes first and then the inner scene, leaving the outer one.
TEST(Player, WithoutAPlayerTheSceneMadeLastIsCurrent) {
    eng::Scene outer;
    EXPECT_EQ(eng::Scene::Current(), &outer);
    {
        eng::Scene inner;
        EXPECT_EQ(eng::Scene::Current(), &inner);
        mivo::test::SteppedEngine engine;
        EXPECT_EQ(eng::Scene::Current(), &engine.GetScene());
    }
    EXPECT_EQ(eng::Scene::Current(), &outer);

    // Scenes may go in any order; the newest live one stays current.
    auto first = std::make_unique<eng::Scene>();
    auto second = std::make_unique<eng::Scene>();
    // Removes a scene that is not the newest. Remembering just the previous scene in each one
    // would leave a dangling pointer here, and the last check would find it.
    first.reset();
    EXPECT_EQ(eng::Scene::Current(), second.get());
    second.reset();
    EXPECT_EQ(eng::Scene::Current(), &outer);
}

// The checks for null also need every earlier test in the process to have cleaned up its engine
// and scenes.
TEST(Player, IsCurrentWhileAliveAndTheSceneWithIt) {
    EXPECT_EQ(eng::Player::Current(), nullptr);
    {
        mivo::test::SteppedEngine engine;
        EXPECT_EQ(eng::Player::Current(), &engine.GetPlayer());
        EXPECT_EQ(eng::Scene::Current(), &engine.GetScene());
    }
    EXPECT_EQ(eng::Player::Current(), nullptr);
    EXPECT_EQ(eng::Scene::Current(), nullptr);
}

TEST(Player, TargetFrameIntervalFollowsTheTargetFrameRate) {
    mivo::test::SteppedEngine engine;
    const struct {
        // One second divided by 60 is 16,666,666.67 ns, cut to whole nanoseconds. Zero gives a
        // slow 100 ms instead of a division by zero, and -1 gives the same interval as 60.
        int fps;
        std::chrono::nanoseconds interval;
    } cases[] = {{60, 16'666'666ns}, {30, 33'333'333ns}, {0, 100ms}, {-1, 16'666'666ns}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fps);
        eng::Time::setTargetFrameRate(c.fps);
        EXPECT_EQ(eng::Player::TargetFrameInterval(), c.interval);
    }
}
