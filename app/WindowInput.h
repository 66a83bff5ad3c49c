#pragma once

#include "toolkit/Geometry.h"

#include <SDL.h>
#include <cstdint>
#include <functional>
#include <map>

namespace tk {
class Stage;
}

namespace mivo {

/// Turns the window's SDL events into stage input: the left mouse button is one finger, a
/// touch screen gives real fingers (up to 5 at once), the wheel scrolls the list under the
/// cursor, and Ctrl+wheel or a trackpad pinch is the pinch gesture over the element under the
/// cursor. Escape (and the Android back key) is the back key, F1 opens the help. Any input,
/// the pointer moving and keys included, tells the stage that the user is there.
class WindowInput {
public:
    /// The finger the mouse is.
    static constexpr std::int64_t MouseFinger = 0;
    /// Touch-screen fingers followed at once.
    static constexpr int MaxFingers = 5;
    /// UI units a list scrolls per wheel notch.
    static constexpr float WheelStepUnits = 80;
    /// Change of the pinch ratio per Ctrl+wheel notch.
    static constexpr float PinchPerNotch = 0.1f;
    /// Change of the pinch ratio per unit of a trackpad's normalised finger-distance change.
    static constexpr float PinchPerTrackpadDistance = 2.5f;

    explicit WindowInput(tk::Stage& stage);

    /// Drawable pixels per window coordinate (2 on a HiDPI screen at 200 %), and the drawable
    /// size in pixels, which touch positions are fractions of.
    void SetScale(float pixelsPerPoint, int drawableWidth, int drawableHeight);
    /// With multi-touch off, only one finger (the mouse included) is followed at a time.
    void SetMultiTouch(bool enabled) { multiTouch_ = enabled; }

    /// Handles one event; true when it was input for the stage.
    bool Handle(const SDL_Event& event);
    /// Lifts every finger that is down where it last was (the window lost the focus).
    void ReleaseAll();
    /// Fingers down now, the mouse included.
    int FingersDown() const { return static_cast<int>(fingers_.size()) + (mouseDown_ ? 1 : 0); }

    /// The back key was pressed.
    std::function<void()> onBack;
    /// The help key (F1) was pressed.
    std::function<void()> onHelp;
    /// Whether a touch device is a trackpad (its fingers move the cursor and its pinches are
    /// gestures) rather than a touch screen; SDL's device type by default.
    std::function<bool(SDL_TouchID)> isTrackpad;
    /// The keyboard modifiers held now; SDL's state by default.
    std::function<SDL_Keymod()> modifiers;

private:
    struct Finger {
        std::int64_t id;
        tk::Vec2 pixels;
    };
    tk::Vec2 MousePixels(int x, int y) const;
    tk::Vec2 TouchPixels(float x, float y) const;
    bool FingerDown(const SDL_TouchFingerEvent& e);
    std::int64_t FreeFingerId() const;

    tk::Stage& stage_;
    float scale_ = 1;
    int drawableWidth_ = 1;
    int drawableHeight_ = 1;
    bool multiTouch_ = true;
    bool mouseDown_ = false;
    tk::Vec2 mousePixels_;
    std::map<SDL_FingerID, Finger> fingers_;
};

} // namespace mivo
