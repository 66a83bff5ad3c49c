/*
 * Checks the order in which a scene wakes, starts, updates, post-renders and destroys its
 * components, and how calls sent by name reach them. Small components write each lifecycle call
 * into a journal, and a stepped engine runs single frames, so a test compares the journal with the
 * exact sequence expected. Destruction has two steps: the object or component is hidden at once
 * and removed in a sweep at the end of the frame. Journals are declared before the engine or scene
 * because components still write to them while those are torn down.
 */
#include "engine/Scene.h"

#include "engine/Log.h"
#include "tests/engine/LogCapture.h"
#include "tests/support/SteppedEngine.h"

#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

using namespace std::chrono_literals;
using ::testing::ElementsAre;

namespace {

using Journal = std::vector<std::string>;

// Writes every lifecycle call into a journal as "<tag>.<call>"; optional hooks let a test act
// from inside a call.
class Recorder : public eng::Component {
public:
    // Keeps a reference to the journal but its own copy of the tag, so the journal must outlive
    // the component.
    Recorder(Journal& journal, std::string tag) : journal_(journal), tag_(std::move(tag)) {}

    std::function<void()> onStart;
    std::function<void()> onUpdate;
    std::function<void()> onDestroy;

    void Awake() override { Note("awake"); }
    void Start() override {
        // The note comes before the hook, so whatever the hook causes stands after "start" in the
        // journal. Update and OnDestroy follow the same order.
        Note("start");
        if (onStart)
            onStart();
    }
    void Update() override {
        Note("update");
        if (onUpdate)
            onUpdate();
    }
    void OnPostRender() override { Note("postrender"); }
    void OnApplicationFocus(bool focus) override { Note(focus ? "focus" : "blur"); }
    void OnApplicationPause(bool paused) override { Note(paused ? "pause" : "resume"); }
    void OnDestroy() override {
        Note("destroy");
        if (onDestroy)
            onDestroy();
    }

private:
    void Note(const char* call) { journal_.push_back(tag_ + "." + call); }
    Journal& journal_;
    std::string tag_;
};

// Answers the named call "GameMain" and keeps what it received.
class ScreenReceiver : public eng::Component {
public:
    std::vector<int> received;
    int calls = 0;
    // Returning true is what counts as answering. A "GameMain" with another kind of argument is
    // still counted, but leaves the values received earlier in place.
    bool OnCall(std::string_view name, const eng::CallArg& arg) override {
        if (name != "GameMain")
            return false;
        ++calls;
        if (const auto* values = std::get_if<std::vector<int>>(&arg))
            received = *values;
        return true;
    }
};

class TextReceiver : public eng::Component {
public:
    std::string text;
    bool OnCall(std::string_view name, const eng::CallArg& arg) override {
        if (name != "ResultOsVersion")
            return false;
        // std::get throws if the argument is not a string, so this name must be sent with one.
        text = std::get<std::string>(arg);
        return true;
    }
};

// Fails in every update, to show what one broken component does to the rest of the frame.
class Thrower : public eng::Component {
public:
    void Update() override { throw std::runtime_error("broken part"); }
};

} // namespace

TEST(Scene, RunsTheLifecycleInOrderWithDestructionAtTheEndOfTheFrame) {
    Journal journal;
    mivo::test::SteppedEngine engine;
    auto& object = engine.GetScene().CreateObject("main");
    auto& a = object.AddComponent<Recorder>(journal, "a");
    // Awake runs inside AddComponent, before any frame; Start waits for the next frame.
    EXPECT_THAT(journal, ElementsAre("a.awake"));

    engine.StepFrames(16ms);
    EXPECT_THAT(journal, ElementsAre("a.awake", "a.start", "a.update", "a.postrender"));

    journal.clear();
    // The component destroys itself from its own hook. Removing it on the spot would free the
    // function that is still running, which is why the scene only marks it here.
    a.onUpdate = [&] {
        object.DestroyComponent(a);
        journal.push_back("still-there:" + std::to_string(object.GetComponent<Recorder>() != nullptr));
    };
    engine.StepFrames(16ms);
    // Marked at once (no longer found), destroyed only after the frame's post-render.
    EXPECT_THAT(journal, ElementsAre("a.update", "still-there:0", "a.destroy"));

    journal.clear();
    engine.StepFrames(16ms);
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(object.Components().empty());
}

// The order follows the creation of components, not of objects: f2 belongs to the first object but
// was added after s1, so it runs last in both passes.
TEST(Scene, UpdatesComponentsInCreationOrderAcrossObjects) {
    Journal journal;
    mivo::test::SteppedEngine engine;
    auto& first = engine.GetScene().CreateObject("first");
    auto& second = engine.GetScene().CreateObject("second");
    first.AddComponent<Recorder>(journal, "f1");
    second.AddComponent<Recorder>(journal, "s1");
    first.AddComponent<Recorder>(journal, "f2");
    // The first frame also holds the starts. Clearing after it leaves a plain frame to compare.
    engine.StepFrames(16ms);
    journal.clear();
    engine.StepFrames(16ms);
    EXPECT_THAT(journal, ElementsAre("f1.update", "s1.update", "f2.update", "f1.postrender", "s1.postrender",
                                     "f2.postrender"));
}

TEST(Scene, StartsEveryWaitingComponentBeforeTheFirstUpdateOfTheFrame) {
    Journal journal;
    mivo::test::SteppedEngine engine;
    auto& object = engine.GetScene().CreateObject("main");
    object.AddComponent<Recorder>(journal, "a");
    object.AddComponent<Recorder>(journal, "b");
    // Drops the two awake entries, which came from AddComponent.
    journal.clear();
    engine.StepFrames(16ms);
    EXPECT_THAT(journal,
                ElementsAre("a.start", "b.start", "a.update", "b.update", "a.postrender", "b.postrender"));
}

// A component added from a Start joins the start pass still under way. One added from an Update
// comes too late for that pass, so it is started just before its own first update, in the same
// frame and after the components created earlier.
TEST(Scene, ComponentsAddedDuringAFrameAreStartedAndNeverSkipped) {
    Journal journal;
    mivo::test::SteppedEngine engine;
    auto& object = engine.GetScene().CreateObject("main");
    auto& a = object.AddComponent<Recorder>(journal, "a");
    Recorder* fromStart = nullptr;
    Recorder* fromUpdate = nullptr;
    a.onStart = [&] { fromStart = &object.AddComponent<Recorder>(journal, "fromStart"); };
    a.onUpdate = [&] {
        // Without this check each further frame would add another object.
        if (!fromUpdate)
            fromUpdate =
                &engine.GetScene().CreateObject("late").AddComponent<Recorder>(journal, "fromUpdate");
    };
    journal.clear();
    engine.StepFrames(16ms);
    EXPECT_THAT(journal,
                ElementsAre("a.start", "fromStart.awake", "fromStart.start", "a.update", "fromUpdate.awake",
                            "fromStart.update", "fromUpdate.start", "fromUpdate.update", "a.postrender",
                            "fromStart.postrender", "fromUpdate.postrender"));
    ASSERT_NE(fromStart, nullptr);
    EXPECT_TRUE(fromStart->IsStarted());
    ASSERT_NE(fromUpdate, nullptr);
    EXPECT_TRUE(fromUpdate->IsStarted());
}

// Only the parent is destroyed by name. The child goes with it, while the unrelated object keeps
// its updates.
TEST(Scene, DestroyingAnObjectTakesItsChildrenAndHidesThemAtOnce) {
    Journal journal;
    mivo::test::SteppedEngine engine;
    eng::Scene& scene = engine.GetScene();
    auto& parent = scene.CreateObject("parent");
    auto& child = scene.CreateObject("child");
    auto& other = scene.CreateObject("other");
    child.SetParent(&parent);
    parent.AddComponent<Recorder>(journal, "p");
    child.AddComponent<Recorder>(journal, "c");
    other.AddComponent<Recorder>(journal, "o");
    engine.StepFrames(16ms);
    journal.clear();

    scene.DestroyObject(parent);
    EXPECT_EQ(scene.Find("parent"), nullptr);
    EXPECT_EQ(scene.Find("child"), nullptr);
    EXPECT_EQ(scene.Find("other"), &other);
    // The marked components get neither update nor post-render in this frame; their OnDestroy
    // comes after the others have finished.
    engine.StepFrames(16ms);
    EXPECT_THAT(journal, ElementsAre("o.update", "o.postrender", "p.destroy", "c.destroy"));
    EXPECT_EQ(scene.Objects().size(), 1u);
    EXPECT_TRUE(other.Children().empty());
}

TEST(Scene, CascadingDestructionInsideOnDestroyIsSweptInTheSameFrame) {
    Journal journal;
    mivo::test::SteppedEngine engine;
    eng::Scene& scene = engine.GetScene();
    auto& first = scene.CreateObject("first");
    auto& second = scene.CreateObject("second");
    auto& a = first.AddComponent<Recorder>(journal, "a");
    second.AddComponent<Recorder>(journal, "b");
    // Runs during the sweep, when the set of things to remove has to grow.
    a.onDestroy = [&] { scene.DestroyObject(second); };
    // Marked before its first frame, so "a" has an awake and a destroy but neither start nor
    // update.
    scene.DestroyObject(first);
    engine.StepFrames(16ms);
    // "second" lives through this frame and goes in the sweep's second round, still this frame.
    EXPECT_THAT(journal, ElementsAre("a.awake", "b.awake", "b.start", "b.update", "b.postrender", "a.destroy",
                                     "b.destroy"));
    EXPECT_TRUE(scene.Objects().empty());
}

TEST(Scene, RefusesAParentThatWouldMakeACycle) {
    mivo::test::LogCapture log;
    eng::Scene scene;
    auto& a = scene.CreateObject("a");
    auto& b = scene.CreateObject("b");
    b.SetParent(&a);
    // "b" already sits below "a", so this would close a loop. The call changes nothing, keeps the
    // existing link and logs one error.
    a.SetParent(&b);
    EXPECT_EQ(a.Parent(), nullptr);
    EXPECT_EQ(b.Parent(), &a);
    ASSERT_EQ(log.messages.size(), 1u);
    EXPECT_EQ(log.messages[0].first, eng::LogKind::Error);
}

TEST(Scene, NamedCallsReachEveryComponentThatAnswersTheName) {
    mivo::test::SteppedEngine engine;
    auto& main = engine.GetScene().CreateObject("main");
    auto& screen = main.AddComponent<ScreenReceiver>();
    auto& text = main.AddComponent<TextReceiver>();
    auto& second = main.AddComponent<ScreenReceiver>();

    // The result is the number of components that answered: both screen receivers, while the text
    // receiver returns false and is not counted.
    EXPECT_EQ(engine.GetScene().SendCall("main", "GameMain", std::vector<int>{1080, 2340, 87}), 2);
    EXPECT_THAT(screen.received, ElementsAre(1080, 2340, 87));
    EXPECT_THAT(second.received, ElementsAre(1080, 2340, 87));
    EXPECT_TRUE(text.text.empty());

    EXPECT_EQ(main.SendCall("ResultOsVersion", std::string("34")), 1);
    EXPECT_EQ(text.text, "34");
    EXPECT_EQ(main.SendCall("NobodyAnswers", std::string("x")), 0);
    // An unknown object name gives 0, just like a name that nobody answers.
    EXPECT_EQ(engine.GetScene().SendCall("missing", "GameMain", std::vector<int>{1, 2, 3}), 0);

    // Marking is enough to stop further calls. No frame runs afterwards, so the component is not
    // yet swept and its counter can still be read.
    main.DestroyComponent(second);
    EXPECT_EQ(main.SendCall("GameMain", std::vector<int>{1, 2, 3}), 1);
    EXPECT_EQ(second.calls, 1);
}

TEST(Scene, GetAddComponentAddsOnlyOnce) {
    eng::Scene scene;
    auto& main = scene.CreateObject("main");
    EXPECT_EQ(main.GetComponent<ScreenReceiver>(), nullptr);
    auto& added = main.GetAddComponent<ScreenReceiver>();
    // The second request must return the very same component, hence the comparison of addresses.
    EXPECT_EQ(&main.GetAddComponent<ScreenReceiver>(), &added);
    EXPECT_EQ(main.Components().size(), 1u);
    EXPECT_EQ(&added.Owner(), &main);
}

TEST(Scene, AThrowingComponentIsLoggedAsAnExceptionAndTheFrameGoesOn) {
    mivo::test::LogCapture log;
    Journal journal;
    mivo::test::SteppedEngine engine;
    auto& main = engine.GetScene().CreateObject("main");
    main.AddComponent<Thrower>();
    // Added after the thrower, so it is updated only if the exception is caught around the single
    // component.
    main.AddComponent<Recorder>(journal, "after");
    engine.StepFrames(16ms, 2);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "after.update"), 2);
    // Two frames give two messages: the failing component stays in the scene and is reported each
    // time.
    ASSERT_EQ(log.messages.size(), 2u);
    EXPECT_EQ(log.messages[0].first, eng::LogKind::Exception);
    EXPECT_THAT(log.messages[0].second, ::testing::HasSubstr("broken part"));
    EXPECT_THAT(log.messages[0].second, ::testing::HasSubstr("Thrower"));
}

TEST(Scene, FocusAndPauseReachComponentsOnlyWhenTheyChange) {
    Journal journal;
    mivo::test::SteppedEngine engine;
    engine.GetScene().CreateObject("main").AddComponent<Recorder>(journal, "a");
    journal.clear();
    eng::Player& player = engine.GetPlayer();
    // The player starts out focused and not paused, so this first call changes nothing. Neither
    // does the repeated SetFocus(false), which leaves four entries from six calls.
    player.SetFocus(true);
    player.SetFocus(false);
    player.SetFocus(false);
    player.SetPaused(true);
    player.SetPaused(false);
    player.SetFocus(true);
    EXPECT_THAT(journal, ElementsAre("a.blur", "a.pause", "a.resume", "a.focus"));
}

TEST(Scene, ClearingRunsOnDestroyForEveryComponentInCreationOrder) {
    Journal journal;
    {
        eng::Scene scene;
        scene.CreateObject("one").AddComponent<Recorder>(journal, "a");
        scene.CreateObject("two").AddComponent<Recorder>(journal, "b");
    }
    EXPECT_THAT(journal, ElementsAre("a.awake", "b.awake", "a.destroy", "b.destroy"));
}
