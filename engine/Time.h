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
    /// time() in milliseconds, kept on a whole-nanosecond grid so that frames stepped by whole
    /// milliseconds (at time scale 1) give whole numbers, free of rounding drift.
    static double timeMilliseconds();
    /// unscaledTime() in milliseconds, on the same grid.
    static double unscaledTimeMilliseconds();
    /// Real time since start-up, read from the clock at the moment of the call.
    static double realtimeSinceStartup();
    /// Scale applied to time and deltaTime (1 by default, 0 pauses scaled time). A change applies
    /// from the next frame on; negative or invalid scales count as 0.
    static float timeScale();
    static void setTimeScale(float scale);
    /// Number of frames started so far.
    static std::int64_t frameCount();
    /// Frames per second the player aims for. 0 means low-power pacing (the run loop slows to a
    /// few frames per second); a negative value means the platform's default rate.
    static int targetFrameRate();
    static void setTargetFrameRate(int fps);

    /// Used by the Player: starts a frame at clock time `now` (seconds since start-up). A clock
    /// that goes backwards is held where it was.
    static void BeginFrame(double now);
    /// Used by the Player: the source of realtimeSinceStartup; a null source restores the
    /// process's monotonic clock.
    static void SetRealtimeSource(double (*source)(void*), void* context);
    /// Used by tests: back to the state of a fresh start.
    static void Reset();
};

} // namespace eng
