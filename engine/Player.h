#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "engine/Scene.h"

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
class ManualClock final : public Clock {
public:
    double Now() const override { return now_; }
    /// Moves the clock forward.
    void Advance(std::chrono::milliseconds step) { now_ += static_cast<double>(step.count()) / 1000.0; }

private:
    double now_ = 0;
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
    /// For a ManualClock: advances it by `step` and runs one frame, `count` times.
    void StepFrames(std::chrono::milliseconds step, int count = 1);

    /// Reports focus and pause to the scene's components.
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
    };
    std::unique_ptr<Clock> clock_;
    Scene scene_;
    std::vector<Step> steps_;
    std::vector<std::function<void()>> endOfFrame_;
    int nextHandle_ = 1;
    bool quitRequested_ = false;
};

} // namespace eng
