/*
 * Turns SDL mouse, wheel, finger, trackpad gesture and key events into touches, wheel moves and
 * pinches on a tk::Stage, placed in drawable pixels. Handle takes one event at a time and returns
 * true when it was used as a gesture or as a back or help key. The held mouse button and the
 * finger map pair each Up with an earlier Down, so events without a matching Down are dropped.
 * SetScale has to be current before events arrive, since both position conversions depend on it.
 */
#include "app/WindowInput.h"

#include "toolkit/Stage.h"

namespace mivo {

WindowInput::WindowInput(tk::Stage& stage) : stage_(stage) {
    // Both indirect kinds count as a trackpad; a direct device, or one SDL does not recognise, is
    // treated as a touch screen.
    isTrackpad = [](SDL_TouchID device) {
        const SDL_TouchDeviceType type = SDL_GetTouchDeviceType(device);
        return type == SDL_TOUCH_DEVICE_INDIRECT_ABSOLUTE || type == SDL_TOUCH_DEVICE_INDIRECT_RELATIVE;
    };
    modifiers = [] { return SDL_GetModState(); };
}

void WindowInput::SetScale(float pixelsPerPoint, int drawableWidth, int drawableHeight) {
    // Values of zero or below become 1, because a zero factor would collapse every position onto
    // the origin.
    scale_ = pixelsPerPoint > 0 ? pixelsPerPoint : 1;
    drawableWidth_ = drawableWidth > 0 ? drawableWidth : 1;
    drawableHeight_ = drawableHeight > 0 ? drawableHeight : 1;
}

tk::Vec2 WindowInput::MousePixels(int x, int y) const {
    return {static_cast<float>(x) * scale_, static_cast<float>(y) * scale_};
}

// SDL gives finger positions as fractions of the window: (0.5, 0.25) on a 1080 x 1920 drawable
// becomes (540, 480).
tk::Vec2 WindowInput::TouchPixels(float x, float y) const {
    return {x * static_cast<float>(drawableWidth_), y * static_cast<float>(drawableHeight_)};
}

// Picks the lowest id not in use, so ids are reused: with 1 and 3 down it gives 2. With all
// MaxFingers ids taken it gives -1.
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

// A refused finger never enters fingers_, so its later motion and up events are ignored too.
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
        // Stored even if the press is then refused, because a trackpad pinch is centred on this
        // point.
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
        // A flipped wheel reports negated amounts, so -1 becomes 1 notch again. Without Ctrl,
        // vertical and sideways turns add up to one amount.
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
        // Kept so that ReleaseAll can lift the finger where it was last seen.
        it->second.pixels = TouchPixels(event.tfinger.x, event.tfinger.y);
        stage_.PushTouch(tk::TouchPhase::Move, it->second.id, it->second.pixels);
        return true;
    }
    case SDL_FINGERUP: {
        auto it = fingers_.find(event.tfinger.fingerId);
        if (it == fingers_.end())
            return false;
        // Copied first, since erasing the entry invalidates the iterator.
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
        // Without this, holding Escape would call onBack again at every key repeat.
        if (event.key.repeat != 0)
            return false;
        if (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK) {
            if (onBack)
                onBack();
            return true;
        }
        if (event.key.keysym.sym == SDLK_F1) {
            if (onHelp)
                onHelp();
            return true;
        }
        return false;
    default:
        return false;
    }
}

// Ends every open touch at its last known position. The state is cleared as well, so a late
// release from SDL does not push a second Up.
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
