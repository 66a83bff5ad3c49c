#include "app/WindowInput.h"

#include "toolkit/Stage.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <string>

namespace mivo {

namespace {

struct NamedKey {
    SDL_Keycode sym;
    const char* key;
};

constexpr NamedKey NamedKeys[] = {
    {SDLK_ESCAPE, "escape"},  {SDLK_AC_BACK, "back"}, {SDLK_TAB, "tab"},        {SDLK_RETURN, "enter"},
    {SDLK_KP_ENTER, "enter"}, {SDLK_SPACE, "space"},  {SDLK_LEFT, "left"},      {SDLK_RIGHT, "right"},
    {SDLK_UP, "up"},          {SDLK_DOWN, "down"},    {SDLK_PLUS, "plus"},      {SDLK_KP_PLUS, "plus"},
    {SDLK_EQUALS, "plus"},    {SDLK_MINUS, "minus"},  {SDLK_KP_MINUS, "minus"},
};

std::optional<std::string> KeyName(SDL_Keycode sym) {
    if ((sym >= SDLK_a && sym <= SDLK_z) || (sym >= SDLK_0 && sym <= SDLK_9))
        return std::string(1, static_cast<char>(sym));
    if (sym >= SDLK_F1 && sym <= SDLK_F12)
        return "f" + std::to_string(sym - SDLK_F1 + 1);
    for (const NamedKey& named : NamedKeys)
        if (named.sym == sym)
            return named.key;
    return std::nullopt;
}

// The chord of a key press; nullopt for keys the app has no name for, and with the system key
// held, whose chords belong to the desktop.
std::optional<KeyChord> ChordOf(const SDL_Keysym& keysym) {
    std::optional<std::string> key = KeyName(keysym.sym);
    if (!key || (keysym.mod & KMOD_GUI) != 0)
        return std::nullopt;
    KeyChord chord{std::move(*key)};
    if ((keysym.mod & KMOD_CTRL) != 0)
        chord.modifiers = chord.modifiers | KeyModifier::Ctrl;
    // Plus needs Shift on many layouts ("=" on US keyboards); it is the same plus either way.
    if ((keysym.mod & KMOD_SHIFT) != 0 && chord.key != "plus" && chord.key != "minus")
        chord.modifiers = chord.modifiers | KeyModifier::Shift;
    if ((keysym.mod & KMOD_ALT) != 0)
        chord.modifiers = chord.modifiers | KeyModifier::Alt;
    return chord;
}

// Keys that act again while held: moving and resizing a part.
bool Repeats(const KeyChord& chord) {
    static constexpr std::string_view Held[] = {"left", "right", "up", "down", "plus", "minus"};
    return std::find(std::begin(Held), std::end(Held), chord.key) != std::end(Held);
}

} // namespace

WindowInput::WindowInput(tk::Stage& stage) : stage_(stage) {
    isTrackpad = [](SDL_TouchID device) {
        const SDL_TouchDeviceType type = SDL_GetTouchDeviceType(device);
        return type == SDL_TOUCH_DEVICE_INDIRECT_ABSOLUTE || type == SDL_TOUCH_DEVICE_INDIRECT_RELATIVE;
    };
    modifiers = [] { return SDL_GetModState(); };
}

void WindowInput::SetScale(float pixelsPerPoint, int drawableWidth, int drawableHeight) {
    scale_ = pixelsPerPoint > 0 ? pixelsPerPoint : 1;
    drawableWidth_ = drawableWidth > 0 ? drawableWidth : 1;
    drawableHeight_ = drawableHeight > 0 ? drawableHeight : 1;
}

tk::Vec2 WindowInput::MousePixels(int x, int y) const {
    return {static_cast<float>(x) * scale_, static_cast<float>(y) * scale_};
}

tk::Vec2 WindowInput::TouchPixels(float x, float y) const {
    return {x * static_cast<float>(drawableWidth_), y * static_cast<float>(drawableHeight_)};
}

std::int64_t WindowInput::FreeFingerId() const {
    for (std::int64_t id = 1; id <= MaxFingers; ++id) {
        bool used = false;
        for (const auto& [sdlId, finger] : fingers_)
            used = used || finger.id == id;
        if (!used)
            return id;
    }
    return -1;
}

bool WindowInput::FingerDown(const SDL_TouchFingerEvent& e) {
    if (fingers_.count(e.fingerId) != 0)
        return false;
    if (!multiTouch_ && FingersDown() > 0)
        return false;
    const std::int64_t id = FreeFingerId();
    if (id < 0)
        return false;
    const tk::Vec2 pixels = TouchPixels(e.x, e.y);
    fingers_[e.fingerId] = {id, pixels};
    stage_.PushTouch(tk::TouchPhase::Down, id, pixels);
    return true;
}

bool WindowInput::Handle(const SDL_Event& event) {
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
        // Touch screens also move the mouse; their fingers arrive as finger events.
        if (event.button.which == SDL_TOUCH_MOUSEID)
            return false;
        if (event.button.button != SDL_BUTTON_LEFT || mouseDown_) {
            // Another button is no finger, but the user is at the window.
            stage_.NoteInput();
            return false;
        }
        mousePixels_ = MousePixels(event.button.x, event.button.y);
        if (!multiTouch_ && FingersDown() > 0)
            return false;
        mouseDown_ = true;
        stage_.PushTouch(tk::TouchPhase::Down, MouseFinger, mousePixels_);
        return true;
    case SDL_MOUSEMOTION:
        if (event.motion.which == SDL_TOUCH_MOUSEID)
            return false;
        mousePixels_ = MousePixels(event.motion.x, event.motion.y);
        if (!mouseDown_) {
            stage_.NoteInput();
            return false;
        }
        stage_.PushTouch(tk::TouchPhase::Move, MouseFinger, mousePixels_);
        return true;
    case SDL_MOUSEBUTTONUP:
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT || !mouseDown_)
            return false;
        mouseDown_ = false;
        mousePixels_ = MousePixels(event.button.x, event.button.y);
        stage_.PushTouch(tk::TouchPhase::Up, MouseFinger, mousePixels_);
        return true;
    case SDL_MOUSEWHEEL: {
        if (event.wheel.which == SDL_TOUCH_MOUSEID)
            return false;
        const tk::Vec2 at = MousePixels(event.wheel.mouseX, event.wheel.mouseY);
        const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        const float notches = event.wheel.preciseY * flip;
        if ((modifiers() & KMOD_CTRL) != 0) {
            if (notches == 0)
                return false;
            stage_.PushPinch(at, notches * PinchPerNotch);
            return true;
        }
        // Turning the wheel away from the user shows what lies above.
        const float units = -notches * WheelStepUnits + event.wheel.preciseX * flip * WheelStepUnits;
        if (units == 0)
            return false;
        stage_.PushWheel(at, units);
        return true;
    }
    case SDL_FINGERDOWN:
        if (isTrackpad(event.tfinger.touchId))
            return false;
        return FingerDown(event.tfinger);
    case SDL_FINGERMOTION: {
        auto it = fingers_.find(event.tfinger.fingerId);
        if (it == fingers_.end())
            return false;
        it->second.pixels = TouchPixels(event.tfinger.x, event.tfinger.y);
        stage_.PushTouch(tk::TouchPhase::Move, it->second.id, it->second.pixels);
        return true;
    }
    case SDL_FINGERUP: {
        auto it = fingers_.find(event.tfinger.fingerId);
        if (it == fingers_.end())
            return false;
        const Finger finger = it->second;
        fingers_.erase(it);
        stage_.PushTouch(tk::TouchPhase::Up, finger.id, TouchPixels(event.tfinger.x, event.tfinger.y));
        return true;
    }
    case SDL_MULTIGESTURE:
        // A touch screen's fingers pinch by themselves; only a trackpad's gesture is turned
        // into a pinch over the cursor.
        if (!isTrackpad(event.mgesture.touchId) || event.mgesture.dDist == 0)
            return false;
        stage_.PushPinch(mousePixels_, event.mgesture.dDist * PinchPerTrackpadDistance);
        return true;
    case SDL_KEYDOWN:
        // Any key, held or not, shows that someone is at the window.
        stage_.NoteInput();
        if (const std::optional<KeyChord> chord = ChordOf(event.key.keysym);
            chord && onKey && (event.key.repeat == 0 || Repeats(*chord))) {
            onKey(*chord);
            return true;
        }
        return false;
    default:
        return false;
    }
}

void WindowInput::ReleaseAll() {
    if (mouseDown_) {
        mouseDown_ = false;
        stage_.PushTouch(tk::TouchPhase::Up, MouseFinger, mousePixels_);
    }
    for (const auto& [sdlId, finger] : fingers_)
        stage_.PushTouch(tk::TouchPhase::Up, finger.id, finger.pixels);
    fingers_.clear();
}

} // namespace mivo
