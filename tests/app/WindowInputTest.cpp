/*
 * Feeds hand-made SDL events to a WindowInput and checks what comes out on the stage side. Touches
 * are read back from a component that covers the whole stage and appends each begin, move and end
 * to a shared list; pinches, scrolling and key chords are read from a gesture, a list and a
 * callback. Feed passes a batch to Handle and then lets the stage process its input once. Tests
 * that call Handle or ReleaseAll directly have to run that stage step themselves where they look
 * at touches.
 */
#include "app/WindowInput.h"

#include "engine/Connection.h"
#include "toolkit/List.h"
#include "toolkit/Packages.h"
#include "toolkit/PinchGesture.h"
#include "toolkit/Stage.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace mivo {
namespace {

struct Seen {
    char kind; // 'D'own, 'M'ove, 'U'p
    // The number the stage reports, not SDL's finger id: id 1001 arrives as 1.
    std::int64_t finger;
    // In stage units, so window points and pixels have already been converted.
    tk::Vec2 position;
};

// A stage of 900 x 1950 pixels (content scale 1.2) in a HiDPI window of 450 x 975 points.
class WindowInputTest : public ::testing::Test {
protected:
    // The scale of 2 is drawable pixels per window point. With the content scale of 1.2 the stage
    // is 900 / 1.2 = 750 by 1950 / 1.2 = 1625 units, which the expected positions below rest on.
    WindowInputTest() : input(stage) {
        stage.SetScreenSize(900, 1950);
        input.SetScale(2, 900, 1950);
        // Both callbacks read the fixture's members when they are called, so a test can change the
        // modifiers between two batches. Device 99 is the trackpad; the 7 that Finger uses by
        // default counts as a touch screen.
        input.isTrackpad = [this](SDL_TouchID device) { return device == trackpad; };
        input.modifiers = [this] { return mods; };
        auto& pad = *stage.Root().AddChild(std::make_unique<tk::Component>());
        pad.SetSize(stage.Size());
        listeners.push_back(pad.onTouchBegin.Add([this](tk::EventContext& e) {
            seen.push_back({'D', e.Finger(), e.Position()});
        }));
        listeners.push_back(pad.onTouchMove.Add([this](tk::EventContext& e) {
            seen.push_back({'M', e.Finger(), e.Position()});
        }));
        listeners.push_back(pad.onTouchEnd.Add([this](tk::EventContext& e) {
            seen.push_back({'U', e.Finger(), e.Position()});
        }));
        padElement = &pad;
    }

    // The button argument has no effect on a motion event. Motion reports the left button as held
    // even when a test means hovering, so that field cannot tell a hover from a drag.
    static SDL_Event Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
            e.motion.which = which;
            e.motion.state = SDL_BUTTON_LMASK;
        } else {
            e.button.x = x;
            e.button.y = y;
            e.button.button = button;
            e.button.which = which;
        }
        return e;
    }
    // SDL gives finger positions as fractions of the window from 0 to 1, unlike the mouse's
    // points.
    static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID device = 7) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = device;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    static SDL_Event Wheel(float y, int x, int at) {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        // The exact amount goes here and its whole part into the integer field: 0.5 becomes 0
        // there, so half a notch is visible only in preciseY.
        e.wheel.preciseY = y;
        e.wheel.y = static_cast<Sint32>(y);
        e.wheel.mouseX = x;
        e.wheel.mouseY = at;
        return e;
    }
    void Feed(std::initializer_list<SDL_Event> events) {
        for (const SDL_Event& e : events)
            input.Handle(e);
        // Runs once after the whole batch, so a press and its release can reach the stage in the
        // same step.
        stage.ProcessInput();
    }

    tk::Stage stage;
    // Constructed from the stage, which must therefore stay declared above it.
    WindowInput input;
    std::vector<Seen> seen;
    tk::Component* padElement = nullptr;
    std::vector<eng::Connection> listeners;
    SDL_TouchID trackpad = 99;
    SDL_Keymod mods = KMOD_NONE;
};

TEST_F(WindowInputTest, TheLeftMouseButtonIsOneFingerAtTheDrawablePixelUnderTheCursor) {
    Feed({Mouse(SDL_MOUSEMOTION, 10, 10)}); // hovering touches nothing
    Feed({Mouse(SDL_MOUSEBUTTONDOWN, 60, 120), Mouse(SDL_MOUSEMOTION, 90, 150),
          Mouse(SDL_MOUSEBUTTONDOWN, 90, 150, SDL_BUTTON_RIGHT), Mouse(SDL_MOUSEBUTTONUP, 90, 150)});
    // Down, move and up of the left button; the right button pressed in between leaves no record.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].kind, 'D');
    EXPECT_EQ(seen[0].finger, WindowInput::MouseFinger);
    // 60 points are 120 pixels, 100 stage units at a content scale of 1.2.
    EXPECT_NEAR(seen[0].position.x, 100, 1e-3);
    EXPECT_NEAR(seen[0].position.y, 200, 1e-3);
    EXPECT_EQ(seen[1].kind, 'M');
    // 90 points are 180 pixels, and 180 / 1.2 = 150 units.
    EXPECT_NEAR(seen[1].position.x, 150, 1e-3);
    EXPECT_EQ(seen[2].kind, 'U');
    EXPECT_EQ(input.FingersDown(), 0);
}

TEST_F(WindowInputTest, ATouchScreenGivesRealFingersUpToFiveAndItsMouseEchoIsIgnored) {
    Feed({Finger(SDL_FINGERDOWN, 1001, 0.5f, 0.25f),
          Mouse(SDL_MOUSEBUTTONDOWN, 225, 243, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID),
          Finger(SDL_FINGERDOWN, 1002, 0.1f, 0.1f)});
    // The mouse event carries SDL's id for mice simulated from touches, so only the two fingers
    // count.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].finger, 1);
    EXPECT_NEAR(seen[0].position.x, 375, 1e-3);
    // 0.25 of 1950 pixels is 487.5, divided by 1.2 is 406.25.
    EXPECT_NEAR(seen[0].position.y, 406.25, 1e-3);
    EXPECT_EQ(seen[1].finger, 2);

    // Four more join the two already down, six in all. They go straight to Handle, so the stage
    // sees them with the next Feed.
    for (SDL_FingerID id = 1003; id <= 1006; ++id)
        input.Handle(Finger(SDL_FINGERDOWN, id, 0.2f, 0.2f));
    EXPECT_EQ(input.FingersDown(), WindowInput::MaxFingers) << "a sixth finger is ignored";
    // Lifting one frees its number for the next finger.
    Feed({Finger(SDL_FINGERUP, 1001, 0.5f, 0.25f), Finger(SDL_FINGERDOWN, 1007, 0.3f, 0.3f)});
    EXPECT_EQ(seen.back().kind, 'D');
    EXPECT_EQ(seen.back().finger, 1);
}

TEST_F(WindowInputTest, WithoutMultiTouchOnlyOneFingerIsFollowed) {
    input.SetMultiTouch(false);
    // The mouse takes the only place, so the finger landing after it is dropped.
    Feed({Mouse(SDL_MOUSEBUTTONDOWN, 10, 10), Finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f)});
    EXPECT_EQ(input.FingersDown(), 1);
    Feed({Mouse(SDL_MOUSEBUTTONUP, 10, 10), Finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f)});
    EXPECT_EQ(input.FingersDown(), 1);
    // Mouse down, mouse up, then the finger's second landing; its first left nothing.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[2].finger, 1);
}

TEST_F(WindowInputTest, LosingTheFocusLiftsEveryFingerWhereItWas) {
    Feed({Mouse(SDL_MOUSEBUTTONDOWN, 30, 30), Finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f)});
    // Neither touch gets an up event from SDL here. The lifts show on the stage after it processes
    // its input.
    input.ReleaseAll();
    stage.ProcessInput();
    EXPECT_EQ(stage.TouchCount(), 0);
    EXPECT_EQ(input.FingersDown(), 0);
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[2].kind, 'U');
    EXPECT_EQ(seen[3].kind, 'U');
    // The finger is lifted second, at its last known place: half of 750 units.
    EXPECT_NEAR(seen[3].position.x, 375, 1e-3);
}

TEST_F(WindowInputTest, CtrlWheelAndTrackpadPinchesPinchTheElementUnderTheCursor) {
    tk::PinchGesture pinch(*padElement);
    std::vector<float> deltas;
    pinch.onAction = [&](const tk::PinchEvent& e) { deltas.push_back(e.delta); };

    mods = KMOD_LCTRL;
    Feed({Wheel(2, 100, 100)});
    // With ctrl released, the next delta can come only from the trackpad gesture.
    mods = KMOD_NONE;
    SDL_Event gesture{};
    gesture.type = SDL_MULTIGESTURE;
    gesture.mgesture.touchId = trackpad;
    gesture.mgesture.dDist = -0.04f;
    Feed({gesture});
    // A touch screen's own gesture is left to its fingers.
    gesture.mgesture.touchId = 7;
    Feed({gesture});
    // Trackpad fingers move the cursor; they are no fingers on the stage.
    Feed({Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f, trackpad)});

    // Two deltas from four batches: the touch screen's gesture and the trackpad's finger add none.
    ASSERT_EQ(deltas.size(), 2u);
    EXPECT_NEAR(deltas[0], 2 * WindowInput::PinchPerNotch, 1e-5);
    EXPECT_NEAR(deltas[1], -0.04f * WindowInput::PinchPerTrackpadDistance, 1e-5);
    EXPECT_EQ(input.FingersDown(), 0);
}

TEST_F(WindowInputTest, TheWheelScrollsTheListUnderTheCursor) {
    auto created = tk::Packages::Create("Sample", "Gallery");
    ASSERT_NE(created, nullptr);
    auto* grid = stage.Root().AddChild(std::move(created))->GetChild<tk::List>("_Grid");
    ASSERT_NE(grid, nullptr);
    // The list needs room for more than a full step, or its end would cut the first scroll short.
    ASSERT_GT(grid->MaxScroll(), WindowInput::WheelStepUnits);
    // The grid's centre in window points: stage units times 1.2 pixels, halved.
    const tk::Vec2 centre = grid->LocalToGlobal(grid->Size() * 0.5f) * (1.2f / 2);
    const int x = static_cast<int>(centre.x), y = static_cast<int>(centre.y);
    Feed({Wheel(-1, x, y)});
    // A negative notch moves the list forward by one step; the positive half notch below takes
    // half of it back.
    EXPECT_NEAR(grid->ScrollPosition(), WindowInput::WheelStepUnits, 1e-3);
    Feed({Wheel(0.5f, x, y)});
    EXPECT_NEAR(grid->ScrollPosition(), WindowInput::WheelStepUnits / 2, 1e-3);
    // Over no list the wheel scrolls nothing.
    Feed({Wheel(-1, 5, 5)});
    EXPECT_NEAR(grid->ScrollPosition(), WindowInput::WheelStepUnits / 2, 1e-3);
}

TEST_F(WindowInputTest, KeysBecomeChordsWithTheirModifiers) {
    std::vector<std::string> chords;
    input.onKey = [&](const KeyChord& chord) { chords.push_back(chord.ToString()); };
    struct Press {
        SDL_Keycode sym;
        Uint16 mod;
        Uint8 repeat;
    };
    const Press presses[] = {
        {SDLK_ESCAPE, KMOD_NONE, 0},
        {SDLK_ESCAPE, KMOD_NONE, 1}, // held: once
        {SDLK_AC_BACK, KMOD_NONE, 0},
        {SDLK_z, KMOD_LCTRL, 0},
        {SDLK_z, KMOD_RCTRL | KMOD_LSHIFT, 0},
        {SDLK_TAB, KMOD_LSHIFT, 0},
        {SDLK_EQUALS, KMOD_LSHIFT, 0}, // "+" on a US keyboard
        {SDLK_KP_MINUS, KMOD_NONE, 0},
        {SDLK_LEFT, KMOD_NONE, 0},
        {SDLK_LEFT, KMOD_NONE, 1}, // held arrows move on
        {SDLK_F1, KMOD_NONE, 0},
        {SDLK_r, KMOD_LGUI, 0}, // the desktop's
        {SDLK_CAPSLOCK, KMOD_NONE, 0},
    };
    for (const Press& press : presses) {
        SDL_Event key{};
        key.type = SDL_KEYDOWN;
        key.key.keysym.sym = press.sym;
        // The fixture's own modifiers stay at none here, so those in the chords come from the
        // event itself.
        key.key.keysym.mod = press.mod;
        key.key.repeat = press.repeat;
        input.Handle(key);
    }
    // Ten chords from thirteen presses: the held escape, the GUI key combination and caps lock
    // give none. Left and right ctrl read the same, and shift is absorbed into "plus".
    EXPECT_EQ(chords, (std::vector<std::string>{"escape", "back", "ctrl+z", "ctrl+shift+z", "shift+tab",
                                                "plus", "minus", "left", "left", "f1"}));
}

} // namespace
} // namespace mivo
