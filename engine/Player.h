#pragma once

#include "engine/Connection.h"
#include "engine/Scene.h"
#include "engine/Signal.h"

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace eng {

/// Source of the frame clock: seconds since the player started.
class Clock {
public:
    virtual ~Clock() = default;
    /// Seconds since start.
    virtual double Now() const = 0;
};

/// The real monotonic clock.
class SteadyClock final : public Clock {
public:
    SteadyClock();
    double Now() const override;

private:
    std::chrono::steady_clock::time_point start_;
};

/// A clock that only moves when told to; tests and scripts step frames by exact milliseconds.
/// It counts whole nanoseconds, so any number of steps adds up without rounding drift.
class ManualClock final : public Clock {
public:
    double Now() const override { return static_cast<double>(now_.count()) / 1e9; }
    /// Moves the clock forward; negative steps are ignored.
    void Advance(std::chrono::nanoseconds step) {
        if (step.count() > 0)
            now_ += step;
    }
    /// Time since start.
    std::chrono::nanoseconds Elapsed() const { return now_; }

private:
    std::chrono::nanoseconds now_{0};
};

/// Phases of a frame, in the order they run.
enum class FramePhase : std::uint8_t { Input, Update, LateUpdate, Render, PostRender, EndOfFrame };
/// Number of frame phases.
inline constexpr std::size_t FramePhaseCount = static_cast<std::size_t>(FramePhase::EndOfFrame) + 1;

/// Runs frames: input, component updates in creation order, rendering of every camera,
/// post-render steps, and the end-of-frame sweep.
class Player {
public:
    explicit Player(std::unique_ptr<Clock> clock);
    ~Player();
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    /// The running player, or null.
    static Player* Current();
    /// The scene this player runs.
    Scene& GetScene() { return scene_; }
    /// The frame clock.
    Clock& GetClock() { return *clock_; }

    /// Adds a step run in `phase` of every frame, after the steps added before it, for as long
    /// as the returned connection lives (or the player). A step may add steps and disconnect
    /// any, its own included: one disconnected is not run again, not even later in the same
    /// phase; one added while its phase runs first runs in the next frame, one added for a
    /// later phase runs in this frame. A step that throws is logged, and the frame goes on.
    [[nodiscard]] Connection AddStep(FramePhase phase, std::function<void()> step);
    /// Runs `fn` once at the end of the current frame (or the next one, outside a frame).
    void AtEndOfFrame(std::function<void()> fn);

    /// Runs one frame at the clock's current time.
    void RunFrame();
    /// For a ManualClock: advances it by `step` and runs one frame, `count` times. With another
    /// clock it only runs the frames.
    void StepFrames(std::chrono::milliseconds step, int count = 1);
    /// True while RunFrame is running.
    bool InFrame() const { return inFrame_; }

    /// The time between frame starts the run loop aims for: 1 / Time::targetFrameRate(), 1/60 s
    /// for a negative rate (the platform's default), and 1/10 s for 0 (low-power pacing).
    static std::chrono::nanoseconds TargetFrameInterval();

    /// Reports focus and pause to the scene's components (only changes are reported).
    void SetFocus(bool focus);
    void SetPaused(bool paused);

    /// Asks the run loop to stop after this frame.
    void Quit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }

private:
    Signal<>& StepsOf(FramePhase phase) { return steps_[static_cast<std::size_t>(phase)]; }
    void RunPhase(FramePhase phase);
    void RunEndOfFrame();

    std::unique_ptr<Clock> clock_;
    Scene scene_;
    // The steps of each phase, in the order the phases run.
    std::array<Signal<>, FramePhaseCount> steps_;
    std::vector<std::function<void()>> endOfFrame_;
    bool inFrame_ = false;
    bool quitRequested_ = false;
    bool focused_ = true;
    bool paused_ = false;
};

} // namespace eng
