/*
 * Checks keyframed transitions and page controllers on components built in code, without any
 * package. The transition tests advance time only through stage.Update, so every expected position
 * follows from the seconds stepped so far. The controller tests need no time at all: selecting a
 * page applies the bound values to the children within the call. Both fixtures keep plain pointers
 * to children whose ownership went to the parent through AddChild, so a pointer must not be used
 * once its element is disposed.
 */
#include "toolkit/Transition.h"

#include "tests/toolkit/ToolkitFixture.h"
#include "toolkit/Controller.h"

#include <gtest/gtest.h>

namespace mivo::test {
namespace {

using tk::Component;
using tk::Element;
using tk::Keyframe;
using tk::TransitionProperty;
using tk::Vec2;

// A window whose "up_in" moves it from below the screen to the top in 0.4 s and fades its
// title in during the second half, showing the title only from 0.2 s.
class TransitionTest : public ToolkitTest {
protected:
    TransitionTest() {
        window = stage.Root().AddChild(std::make_unique<Component>());
        window->SetName("window");
        title = window->AddChild(std::make_unique<Element>());
        title->SetName("title");
        upIn = &window->AddTransition("up_in");
        // An empty target name addresses the component that owns the transition. The keys that
        // should glide to the next one pass true and an ease; from 1600 to 0 in 0.4 s the window
        // covers 400 units per 0.1 s.
        upIn->AddTrack("", TransitionProperty::Position,
                       {Keyframe{0, {0, 1600}, true, tk::Ease::Linear}, Keyframe{0.4f, {0, 0}}});
        // Scalar properties use the first number of the pair. The first key lies at 0.2 s, so
        // until then the track does not write alpha.
        upIn->AddTrack("title", TransitionProperty::Alpha,
                       {Keyframe{0.2f, {0, 0}, true, tk::Ease::Linear}, Keyframe{0.4f, {1, 0}}});
        upIn->AddTrack("title", TransitionProperty::Visible, {Keyframe{0, {0, 0}}, Keyframe{0.2f, {1, 0}}});
    }

    void Step(double seconds) { stage.Update(seconds); }

    Component* window;
    Element* title;
    tk::Transition* upIn;
};

TEST_F(TransitionTest, KeyframesInterpolateAndHoldAsDeclared) {
    int completed = 0;
    upIn->Play([&] { ++completed; });
    EXPECT_EQ(window->Position(), (Vec2{0, 1600})) << "the start shows before the first frame";
    EXPECT_FALSE(title->Visible());

    Step(0.1);
    EXPECT_FLOAT_EQ(window->Y(), 1200);
    EXPECT_FLOAT_EQ(title->Alpha(), 1) << "a track leaves its property alone before its first key";
    Step(0.2);
    // At 0.3 s the window has a quarter of its way left, 400 of 1600, while alpha is halfway
    // between its keys at 0.2 s and 0.4 s.
    EXPECT_FLOAT_EQ(window->Y(), 400);
    EXPECT_NEAR(title->Alpha(), 0.5f, 1e-5);
    EXPECT_TRUE(title->Visible());
    EXPECT_TRUE(upIn->IsPlaying());
    Step(0.1);
    EXPECT_FLOAT_EQ(window->Y(), 0);
    EXPECT_FLOAT_EQ(title->Alpha(), 1);
    EXPECT_FALSE(upIn->IsPlaying());
    EXPECT_EQ(completed, 1);
    EXPECT_FLOAT_EQ(upIn->Duration(), 0.4f);
}

TEST_F(TransitionTest, PlaysSeveralTimesAfterADelay) {
    int completed = 0;
    upIn->Play(2, 0.5f, [&] { ++completed; });
    // The marker value is set after Play, so the transition writing the position during the delay
    // would overwrite it and show.
    window->SetY(77);

    Step(0.4);
    EXPECT_FLOAT_EQ(window->Y(), 77) << "nothing moves during the delay";
    // The clock stands at 0.6 s here. The step crosses the end of the 0.5 s delay, and the 0.1 s
    // left over already counts towards the first round.
    Step(0.2); // 0.1 into the first round
    EXPECT_FLOAT_EQ(window->Y(), 1200);
    // The clock reaches 1.0 s; less the delay that is 0.5 s of play, or one full round of 0.4 s
    // plus 0.1 s. The callback belongs to the whole play, so the end of the first round does not
    // run it.
    Step(0.4); // 0.1 into the second round
    EXPECT_FLOAT_EQ(window->Y(), 1200);
    EXPECT_EQ(completed, 0);
    Step(0.3);
    EXPECT_EQ(completed, 1);
    EXPECT_FLOAT_EQ(window->Y(), 0);
}

TEST_F(TransitionTest, StopCompletesFreezesOrNotifiesAsAsked) {
    struct Case {
        const char* what;
        tk::TransitionStop how;
        float y;
        int completions;
    };
    for (const Case& c : {Case{"complete", tk::TransitionStop::Complete, 0, 0},
                          Case{"freeze", tk::TransitionStop::Freeze, 1200, 0},
                          Case{"complete and notify", tk::TransitionStop::CompleteAndNotify, 0, 1}}) {
        SCOPED_TRACE(c.what);
        int completed = 0;
        upIn->Play(0, 0, [&] { ++completed; }); // until stopped
        Step(0.1);
        upIn->Stop(c.how);
        // A full second is more than two rounds, so a transition that was still running would have
        // moved the window away from the expected position or kept IsPlaying true.
        Step(1);
        EXPECT_FALSE(upIn->IsPlaying());
        EXPECT_FLOAT_EQ(window->Y(), c.y);
        EXPECT_EQ(completed, c.completions);
    }
}

TEST_F(TransitionTest, ReplayingRestartsAndACompletionCanPlayAgain) {
    int completed = 0;
    upIn->Play([&] {
        if (++completed == 1)
            upIn->Play([&] { ++completed; });
    });
    Step(0.3);
    upIn->Play([&] { ++completed; }); // restart: the first callback is dropped
    Step(0.1);
    // Playing again starts from the first key: 0.1 s after the restart the window is at 1200, not
    // at the end it would have reached at 0.4 s of the first play.
    EXPECT_FLOAT_EQ(window->Y(), 1200);
    Step(0.3);
    EXPECT_EQ(completed, 1);
    // Had the dropped callback run, the count would also be 1, but it would have started another
    // play. This check tells the two apart.
    EXPECT_FALSE(upIn->IsPlaying());
}

TEST_F(TransitionTest, DisposingTheOwnerEndsItWithoutACallback) {
    int completed = 0;
    upIn->Play([&] { ++completed; });
    Step(0.1);
    window->Dispose();
    Step(1);
    EXPECT_EQ(completed, 0);
}

TEST_F(TransitionTest, AMissingTrackTargetIsLoggedAndTheRestPlays) {
    auto& broken = window->AddTransition("broken");
    // The unresolved track comes first, so the rotation track after it shows that playing goes on
    // past the failure.
    broken.AddTrack("nobody", TransitionProperty::Alpha, {Keyframe{0, {0, 0}}, Keyframe{0.1f, {1, 0}}});
    broken.AddTrack("", TransitionProperty::Rotation, {Keyframe{0, {0, 0}}, Keyframe{0.1f, {90, 0}}});
    bool done = false;
    broken.Play([&] { done = true; });
    Step(0.2);
    EXPECT_TRUE(done);
    EXPECT_FLOAT_EQ(window->Rotation(), 90);
    // The parts must all occur in one message, which therefore names both the transition and the
    // target.
    EXPECT_TRUE(log.HasError({"\"broken\"", "\"nobody\""}));
}

// A cell with a lock controller: page 1 shows the lock, dims the icon and moves the badge.
class ControllerTest : public ToolkitTest {
protected:
    ControllerTest() {
        cell.SetName("cell");
        icon = cell.AddChild(std::make_unique<Element>());
        lock = cell.AddChild(std::make_unique<Element>());
        badge = cell.AddChild(std::make_unique<Element>());
        // The badge gets its place before the binding is made. Page 0 has no bound value for it,
        // and returning there gives back this {5, 5}.
        badge->SetPosition({5, 5});
        state = &cell.AddController("_Lock", {"free", "locked"});
        // Only page 1 is listed. For visibility an unlisted page means hidden, so the lock
        // disappears as soon as it is bound while page 0 is selected.
        cell.BindPage(*state, *lock, tk::PageProperty::Visible, {{1, true}});
        cell.BindPage(*state, *icon, tk::PageProperty::Look, {{1, tk::PageLook{0.5f, 0, true, false}}});
        cell.BindPage(*state, *badge, tk::PageProperty::Position, {{1, Vec2{50, 60}}});
    }
    Component cell;
    Element* icon;
    Element* lock;
    Element* badge;
    tk::Controller* state;
};

TEST_F(ControllerTest, PagesGiveTheirChildrenTheirPropertiesAndTheRestTheirDefaults) {
    EXPECT_FALSE(lock->Visible()) << "visibility bindings apply at once";
    int changes = 0;
    state->onChanged = [&](tk::Controller& c) {
        ++changes;
        // With two pages the previous one is the other one: 0 when page 1 has just been selected,
        // 1 on the way back.
        EXPECT_EQ(c.PreviousIndex(), c.SelectedIndex() == 1 ? 0 : 1);
    };

    state->SetSelectedIndex(1);
    EXPECT_TRUE(lock->Visible());
    EXPECT_FLOAT_EQ(icon->Alpha(), 0.5f);
    EXPECT_TRUE(icon->Grayed());
    EXPECT_FALSE(icon->Touchable());
    EXPECT_EQ(badge->Position(), (Vec2{50, 60}));

    state->SetSelectedPage("free");
    EXPECT_FALSE(lock->Visible());
    EXPECT_FLOAT_EQ(icon->Alpha(), 1);
    EXPECT_FALSE(icon->Grayed());
    EXPECT_EQ(badge->Position(), (Vec2{5, 5}));
    // Selecting by index and selecting by name both notify, once each.
    EXPECT_EQ(changes, 2);
}

TEST_F(ControllerTest, BadPagesAreLoggedAndChangeNothing) {
    state->SetSelectedIndex(1);
    // The valid indices are 0 and 1, so 2 is just past the end and -1 just before the start. Page
    // 1 is selected beforehand so that a fallback to page 0 would be noticed.
    state->SetSelectedIndex(2);
    state->SetSelectedIndex(-1);
    state->SetSelectedPage("gone");
    EXPECT_EQ(state->SelectedIndex(), 1);
    EXPECT_TRUE(log.HasError({"\"_Lock\"", "\"cell\"", "2"}));
    EXPECT_TRUE(log.HasError({"\"_Lock\"", "\"gone\""}));
}

TEST_F(ControllerTest, ABindingToADisposedChildIsDropped) {
    // The lock was bound before the icon, so the dead binding is met first and must not keep the
    // icon's from being applied.
    lock->Dispose();
    state->SetSelectedIndex(1);
    EXPECT_TRUE(icon->Grayed());
}

} // namespace
} // namespace mivo::test
