#pragma once

#include "engine/Lifetime.h"
#include "engine/Scene.h"

#include <chrono>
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
    /// Tells whether this player still exists, for services whose steps outlive a frame; a
    /// new player may later sit at the same address.
    Lifetime::Observer Watch() const { return lifetime_.Watch(); }

    /// The scene this player runs.
    Scene& GetScene() { return scene_; }
    /// The frame clock.
    Clock& GetClock() { return *clock_; }

    /// Adds a step run in `phase` of every frame, after the steps added before it; returns a
    /// handle for RemoveStep.
    int AddStep(FramePhase phase, std::function<void()> step);
    /// Removes a step; safe to call from inside a step.
    void RemoveStep(int handle);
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
    struct Step {
        int handle;
        FramePhase phase;
        std::function<void()> fn;
        bool removed = false;
    };
    void RunPhase(FramePhase phase);
    void RunEndOfFrame();

    std::unique_ptr<Clock> clock_;
    Scene scene_;
    // Steps live behind pointers so that a step may add steps while it runs.
    std::vector<std::unique_ptr<Step>> steps_;
    std::vector<std::function<void()>> endOfFrame_;
    int nextHandle_ = 1;
    int runningSteps_ = 0;
    bool inFrame_ = false;
    bool quitRequested_ = false;
    bool focused_ = true;
    bool paused_ = false;
    Lifetime lifetime_;
};

} // namespace eng
