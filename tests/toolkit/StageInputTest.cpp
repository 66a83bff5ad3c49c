/*
 * Feeds simulated fingers into a small nested tree and checks which elements hear about them, in
 * what order and with what event data. A press picks the topmost hit element, later moves and the
 * release stay with that element, and a click then bubbles through its ancestors to the stage.
 * Drags, pinches and button states build on the same stream of touches. Tests record what
 * listeners hear in local variables and compare them once the gesture is over, so the order of
 * delivery is part of what is checked.
 */
#include "tests/toolkit/ToolkitFixture.h"
#include "toolkit/Button.h"
#include "toolkit/Controller.h"
#include "toolkit/PinchGesture.h"
#include "toolkit/Shape.h"

#include <gtest/gtest.h>

namespace mivo::test {
namespace {

using tk::Component;
using tk::Element;
using tk::EventContext;
using tk::Vec2;

// A window-like tree: root > ui (plain container) > window (full screen) > panel > button.
class StageInputTest : public ToolkitTest {
protected:
    // Positions add up along the tree: the button starts at 100 + 50 = 150 across and 1000 + 50 =
    // 1050 down, so it covers x 150 to 250 and y 1050 to 1130. Moving or resizing the panel or
    // button means checking every fixed touch point in the tests. The container ui is deliberately
    // given no size, which the empty-area test relies on.
    StageInputTest() {
        ui = stage.Root().AddChild(std::make_unique<Component>());
        ui->SetName("ui");
        window = ui->AddChild(std::make_unique<Component>());
        window->SetName("window");
        window->SetSize({750, 1624});
        panel = window->AddChild(std::make_unique<Component>());
        panel->SetName("panel");
        panel->SetPosition({100, 1000});
        panel->SetSize({400, 300});
        button = panel->AddChild(std::make_unique<tk::Button>());
        button->SetName("button");
        button->SetPosition({50, 50});
        button->SetSize({100, 80});
    }

    // Keeps the order of the chain, which runs from the hit element outwards.
    std::vector<std::string> Names(const std::vector<Element*>& chain) {
        std::vector<std::string> names;
        names.reserve(chain.size());
        for (auto* e : chain)
            names.push_back(e->Name());
        return names;
    }

    // Borrowed pointers into the tree: each AddChild takes ownership and hands back a plain
    // pointer, which dangles once its element is disposed.
    Component* ui;
    Component* window;
    Component* panel;
    tk::Button* button;
    // In stage units, inside the button and, with no children added to it, hitting the button
    // itself.
    const Vec2 onButton{200, 1100};
};

TEST_F(StageInputTest, ClicksBubbleFromTheHitElementToTheTopWithTheChain) {
    std::vector<std::string> order;
    std::vector<std::string> chain;
    // The vector type is spelled out because the pointers have different types, from which a bare
    // braced list could not deduce one.
    for (Element* e : std::vector<Element*>{button, panel, window, ui})
        Listen(e->onClick, [&order, &chain, this](EventContext& c) {
            order.push_back(c.Sender()->Name());
            // Each listener overwrites the chain, so the value compared at the end is the one ui
            // saw: the full chain, not just the part still to be visited.
            chain = Names(c.Chain());
            EXPECT_EQ(c.Initiator(), button);
        });
    bool stageHeard = false;
    Listen(stage.onClick, [&](EventContext& c) {
        stageHeard = true;
        // The stage is not an element, so there is no sender to report there.
        EXPECT_EQ(c.Sender(), nullptr);
    });

    touch.Tap(onButton);

    EXPECT_EQ(order, (std::vector<std::string>{"button", "panel", "window", "ui"}));
    EXPECT_EQ(chain, (std::vector<std::string>{"button", "panel", "window", "ui"}));
    EXPECT_TRUE(stageHeard);
}

TEST_F(StageInputTest, StoppingPropagationKeepsTheEventFromAncestorsAndTheStage) {
    std::vector<std::string> heard;
    Listen(button->onClick, [&](EventContext& c) {
        heard.push_back("button");
        // Takes effect at once: even the later listener on the same button is skipped, not just
        // the ancestors.
        c.StopPropagation();
    });
    Listen(button->onClick, [&](EventContext&) { heard.push_back("button again"); });
    Listen(panel->onClick, [&](EventContext&) { heard.push_back("panel"); });
    Listen(stage.onClick, [&](EventContext&) { heard.push_back("stage"); });

    touch.Tap(onButton);

    EXPECT_EQ(heard, (std::vector<std::string>{"button"}));
}

TEST_F(StageInputTest, ClickOnAnEmptyAreaReachesOnlyTheStage) {
    window->SetVisible(false); // nothing under the finger now: the container itself has no size
    int uiClicks = 0;
    Listen(ui->onClick, [&](EventContext&) { ++uiClicks; });
    std::vector<bool> empty;
    Listen(stage.onClick, [&](EventContext& c) {
        empty.push_back(c.IsOnEmptyStage());
        EXPECT_TRUE(c.Chain().empty());
    });

    touch.Tap({10, 10});

    EXPECT_EQ(uiClicks, 0);
    EXPECT_EQ(empty, std::vector<bool>{true});
}

TEST_F(StageInputTest, ChainStopsBelowTheStageRootSoABareContainerClickHasOneEntry) {
    // With a size, ui can be hit itself, unlike in the test above. The expected length of 1 shows
    // that the stage root is left out of the chain.
    ui->SetSize({750, 1624});
    window->SetVisible(false);
    std::size_t chainLength = 0;
    Listen(ui->onClick, [&](EventContext& c) { chainLength = c.Chain().size(); });

    touch.Tap({10, 10});

    EXPECT_EQ(chainLength, 1u);
}

TEST_F(StageInputTest, AFingerKeepsReportingToTheElementItWentDownOn) {
    std::vector<std::string> events;
    Listen(button->onTouchBegin, [&](EventContext&) { events.push_back("begin"); });
    Listen(button->onTouchMove,
           [&](EventContext& c) { events.push_back("move " + std::to_string(int(c.Position().x))); });
    Listen(button->onTouchEnd, [&](EventContext&) { events.push_back("end"); });
    int clicks = 0;
    Listen(button->onClick, [&](EventContext&) { ++clicks; });

    touch.Press(onButton);
    // The move still goes to the button, with the finger's real stage position rather than one
    // limited to the button's area.
    touch.Move({700, 100}); // far outside the button
    touch.Release();

    EXPECT_EQ(events, (std::vector<std::string>{"begin", "move 700", "end"}));
    EXPECT_EQ(clicks, 0) << "a release away from the button is no click";
}

// Press and release hit different children, yet both lie within the button, so the click belongs
// to the button. The title covers stage y 1050 to 1070 and the icon 1090 to 1130, so 1060 and 1110
// fall on one each. The 50 units travelled in between don't cancel the click either.
TEST_F(StageInputTest, ReleasingOverAnotherPartOfTheSameButtonIsStillAClick) {
    auto* title = button->AddChild(std::make_unique<tk::Shape>());
    title->SetName("title");
    title->SetSize({100, 20});
    auto* icon = button->AddChild(std::make_unique<tk::Shape>());
    icon->SetName("icon");
    icon->SetPosition({0, 40});
    icon->SetSize({100, 40});
    int clicks = 0;
    Listen(button->onClick, [&](EventContext&) { ++clicks; });

    touch.Press({200, 1060}); // on the title
    EXPECT_EQ(stage.HitTest({200, 1060}), title);
    touch.Move({200, 1110});
    EXPECT_EQ(stage.HitTest({200, 1110}), icon);
    touch.Release(); // on the icon

    EXPECT_EQ(clicks, 1);
}

TEST_F(StageInputTest, InvisibleAndUntouchableElementsAreNotHit) {
    struct Case {
        const char* what;
        bool visible;
        bool touchable;
        Element* expected;
    };
    // When the button can't be hit, the test falls through to the panel behind it, not to nothing.
    for (const Case& c : {Case{"visible", true, true, button}, Case{"hidden", false, true, panel},
                          Case{"untouchable", true, false, panel}}) {
        SCOPED_TRACE(c.what);
        button->SetVisible(c.visible);
        button->SetTouchable(c.touchable);
        EXPECT_EQ(stage.HitTest(onButton), c.expected);
    }
    panel->SetTouchable(false);
    // The last case left the button untouchable. Turning it back on proves that the panel's own
    // flag is what hides the button.
    button->SetTouchable(true);
    EXPECT_EQ(stage.HitTest(onButton), window) << "an untouchable container hides its children from fingers";
}

TEST_F(StageInputTest, TouchCountIncludesTheLiftedFingerAndStopsAtFive) {
    std::vector<int> counts;
    Listen(window->onTouchEnd, [&](EventContext& c) { counts.push_back(c.TouchCount()); });
    int begins = 0;
    Listen(window->onTouchBegin, [&](EventContext&) { ++begins; });

    // All six fingers land on the window, at x 100 to 350 and well above the panel. The sixth is
    // ignored when it goes down, so its release must not produce an end event either.
    for (int finger = 0; finger < 6; ++finger)
        stage.PushTouchInStageUnits(tk::TouchPhase::Down, finger, {100.0f + finger * 50, 200});
    Frames();
    EXPECT_EQ(begins, 5);
    EXPECT_EQ(stage.TouchCount(), 5);
    for (int finger = 0; finger < 6; ++finger)
        stage.PushTouchInStageUnits(tk::TouchPhase::Up, finger, {100.0f + finger * 50, 200});
    Frames();

    // The count is taken before the lifted finger is removed, so the first release reports 5 and
    // the last reports 1, not 0.
    EXPECT_EQ(counts, (std::vector<int>{5, 4, 3, 2, 1}));
    EXPECT_EQ(stage.TouchCount(), 0);
}

TEST_F(StageInputTest, ScreenPixelsAreConvertedWithTheContentScale) {
    stage.SetScreenSize(1080, 2340);
    // A second simulator is needed because the fixture's own one works in stage units.
    TouchSimulator pixels(stage, TouchSimulator::Units::ScreenPixels);
    Vec2 seen;
    Listen(button->onClick, [&](EventContext& c) { seen = c.Position(); });

    // The scale is 1080 / 750 = 1.44, so (200, 1100) is sent as (288, 1584) and must come back as
    // the original point.
    pixels.Tap(onButton * 1.44f);

    EXPECT_NEAR(seen.x, onButton.x, 0.01);
    EXPECT_NEAR(seen.y, onButton.y, 0.01);
}

TEST_F(StageInputTest, ElementsDisposedByAListenerLiveUntilTheEventIsOver) {
    // This reference doesn't keep the button alive; it turns false when the element is gone, so it
    // can be checked where the plain pointer can't. After the tap, window, panel and button all
    // dangle, and only buttonRef and ui may be used.
    tk::Ref<Element> buttonRef(button);
    std::vector<std::string> heard;
    Listen(button->onClick, [&](EventContext&) {
        window->Dispose(); // the whole window, the running listener's own element included
        heard.push_back("button");
    });
    Listen(button->onClick, [&](EventContext&) { heard.push_back("second"); });
    Listen(panel->onClick, [&](EventContext&) { heard.push_back("panel"); });
    Listen(stage.onClick, [&](EventContext&) { heard.push_back("stage"); });

    touch.Tap(onButton);

    EXPECT_EQ(heard, (std::vector<std::string>{"button", "second", "stage"}))
        << "the button's own listeners finish; disposed ancestors are skipped";
    EXPECT_FALSE(buttonRef);
    EXPECT_EQ(ui->NumChildren(), 0);
}

TEST_F(StageInputTest, DraggingMovesTheElementWithinItsBoundsAndCancelsTheClick) {
    auto* knob = window->AddChild(std::make_unique<tk::Shape>());
    knob->SetPosition({100, 100});
    knob->SetSize({50, 50});
    knob->SetDraggable(true);
    knob->SetDragBounds(tk::Rect{0, 0, 300, 200});
    std::vector<std::string> events;
    Listen(knob->onDragStart, [&](EventContext&) { events.push_back("start"); });
    Listen(knob->onDragEnd, [&](EventContext&) { events.push_back("end"); });
    int clicks = 0;
    Listen(knob->onClick, [&](EventContext&) { ++clicks; });

    touch.Press({110, 110});
    touch.Move({113, 110}); // within the threshold: nothing moves yet
    EXPECT_EQ(knob->Position(), (Vec2{100, 100}));
    // The finger is now 50 right and 20 down from the press, and the knob moves by all of it,
    // including the 3 units held back by the threshold: (100, 100) becomes (150, 120).
    touch.Move({160, 130});
    EXPECT_EQ(knob->Position(), (Vec2{150, 120})) << "the whole distance since the press";
    // The bounds hold the whole knob, not just its corner: 300 - 50 = 250 across and 200 - 50 =
    // 150 down.
    touch.Move({900, 900});
    EXPECT_EQ(knob->Position(), (Vec2{250, 150})) << "kept inside the bounds";
    touch.Release();

    EXPECT_EQ(events, (std::vector<std::string>{"start", "end"}));
    EXPECT_EQ(clicks, 0);
}

TEST_F(StageInputTest, PinchReportsTheChangeOfTheDistanceRatioSinceTheLastReport) {
    tk::PinchGesture pinch(*window);
    std::vector<float> deltas;
    float total = 0;
    int begins = 0, ends = 0;
    pinch.onBegin = [&](const tk::PinchEvent&) { ++begins; };
    pinch.onAction = [&](const tk::PinchEvent& e) {
        deltas.push_back(e.delta);
        total = e.scale;
    };
    pinch.onEnd = [&](const tk::PinchEvent&) { ++ends; };

    // Four steps take the ratio from 1 through 1.25, 1.5 and 1.75 to 2, so each delta is 0.25
    // while scale carries the total since the start.
    touch.Pinch({375, 800}, 2.0f, 4);

    ASSERT_EQ(deltas.size(), 4u);
    for (float d : deltas)
        EXPECT_NEAR(d, 0.25f, 1e-4);
    EXPECT_NEAR(total, 2.0f, 1e-4);
    EXPECT_EQ(begins, 1);
    EXPECT_EQ(ends, 1);
}

TEST_F(StageInputTest, PinchIgnoresFingersOutsideItsHostAndStopsWithTheRecogniser) {
    auto other = std::make_unique<Component>();
    other->SetSize({750, 400});
    // Added after ui, so it lies in front of the window and takes the touches at y 200.
    auto* top = stage.Root().AddChild(std::move(other)); // covers the top of the screen
    auto pinch = std::make_unique<tk::PinchGesture>(*panel);
    int reports = 0;
    pinch->onAction = [&](const tk::PinchEvent&) { ++reports; };

    touch.Pinch({375, 200}, 1.5f, 3); // on `top`
    EXPECT_EQ(reports, 0);
    touch.Pinch({300, 1150}, 1.5f, 3); // on the panel
    EXPECT_EQ(reports, 3);
    // Destroying the recogniser must detach it from the panel, which lives on and is pinched again
    // below.
    pinch.reset();
    touch.Pinch({300, 1150}, 1.5f, 3);
    EXPECT_EQ(reports, 3);
    (void)top;
}

TEST_F(StageInputTest, ButtonsShowPressedAndSelectedPagesAndToggleInCheckMode) {
    // The button drives the controller of this name by itself; the test only reads the page. In
    // check mode the release flips the selection, so two taps pass through down, selected,
    // selectedDown and back to up.
    auto& state = button->AddController("button", {"up", "down", "selected", "selectedDown"});
    button->SetMode(tk::ButtonMode::Check);

    touch.Press(onButton);
    EXPECT_EQ(state.SelectedPage(), "down");
    EXPECT_TRUE(button->Pressed());
    touch.Release();
    EXPECT_EQ(state.SelectedPage(), "selected");
    EXPECT_TRUE(button->Selected());
    touch.Press(onButton);
    EXPECT_EQ(state.SelectedPage(), "selectedDown");
    touch.Release();
    EXPECT_EQ(state.SelectedPage(), "up");
    EXPECT_FALSE(button->Selected());
}

} // namespace
} // namespace mivo::test
