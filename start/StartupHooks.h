#pragma once

#include <functional>
#include <string_view>

namespace eng {
class GameObject;
}

namespace mivo {

/// The start-up steps that reach into the UI toolkit and the device. The app shell installs
/// them before the scene creates the start-up component; a step that is not installed is
/// skipped (tests install only what they look at).
struct StartupHooks {
    /// Enables or disables multi-touch input.
    inline static std::function<void(bool enabled)> MultiTouch;
    /// Keeps the screen from dimming for inactivity while the app runs.
    inline static std::function<void()> NeverSleep;
    /// Sets the UI content scale for a design size, matching the screen's width or height.
    inline static std::function<void(int designWidth, int designHeight)> ContentScale;
    /// Attaches the idle dimmer to the start-up object.
    inline static std::function<void(eng::GameObject& main)> AddAutoBrightness;
    /// Sets the UI toolkit's default font.
    inline static std::function<void(std::string_view font)> DefaultFont;

    /// Removes every hook.
    static void Clear() {
        MultiTouch = nullptr;
        NeverSleep = nullptr;
        ContentScale = nullptr;
        AddAutoBrightness = nullptr;
        DefaultFont = nullptr;
    }
};

} // namespace mivo
