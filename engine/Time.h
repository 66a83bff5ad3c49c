#pragma once

#include <cstdint>

namespace eng {

/// Frame timing, set by the Player at the start of every frame. Seconds unless said otherwise.
class Time {
public:
    /// Scaled time since start-up at the start of this frame.
    static double time();
    /// Scaled duration of the previous frame.
    static float deltaTime();
    /// Unscaled time since start-up at the start of this frame.
    static double unscaledTime();
    /// Unscaled duration of the previous frame.
    static float unscaledDeltaTime();
    /// Real time since start-up, read from the clock at the moment of the call.
    static double realtimeSinceStartup();
    /// Scale applied to time and deltaTime (1 by default, 0 pauses scaled time).
    static float timeScale();
    static void setTimeScale(float scale);
    /// Number of frames started so far.
    static std::int64_t frameCount();
    /// Frames per second the player aims for; 0 or less means "as the platform idles".
    static int targetFrameRate();
    static void setTargetFrameRate(int fps);

    /// Used by the Player: starts a frame at clock time `now` (seconds since start-up).
    static void BeginFrame(double now);
    /// Used by the Player: the source of realtimeSinceStartup.
    static void SetRealtimeSource(double (*source)(void*), void* context);
    /// Used by tests: back to the state of a fresh start.
    static void Reset();
};

} // namespace eng
