#pragma once

#include "engine/Scene.h"

namespace mivo {

/// The idle dimmer on the start-up object. Every frame it counts the time since the user was
/// last at the screen; on the first frame past 240 s it dims the screen (brightness 0.01),
/// drops to the low idle pace (target frame rate 0), logs the event "Brightness" and asks for
/// the stop window. Any input of a frame (a finger or mouse button down, a touch, the pointer
/// moving, the wheel, a key) starts the count again and, while dimmed, restores the system's
/// brightness and 60 frames per second.
class AutoBrightness final : public eng::Component {
public:
    /// Seconds without input before the screen dims.
    static constexpr float MaxTime_ = 240;
    /// The brightness of the dimmed screen.
    static constexpr float DimBrightness = 0.01f;

    void Update() override;

    /// Seconds since the last input (or since the screen dimmed).
    double Current_() const { return currentMs_ / 1000.0; }
    /// True while the screen is dimmed.
    bool IsAuto() const { return isAuto; }

private:
    void Dim();
    void Undim();

    // Counted in milliseconds of frame time, which frames stepped by whole milliseconds give
    // exactly: 240 s of 16 ms frames is 240 s, not a little more or less.
    double currentMs_ = 0;
    double lastFrameMs_ = -1;
    bool isAuto = false;
};

} // namespace mivo
