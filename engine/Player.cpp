/*
 * Runs frames and keeps track of which player is current. A frame reads the clock once, then
 * interleaves the steps registered for each phase with the scene's own update, post-render and
 * sweep; steps and end-of-frame callbacks go through CallGuarded. Players list themselves in a
 * shared vector, and the newest one's clock serves as Time's realtime source.
 */
#include "engine/Player.h"

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Time.h"

#include <algorithm>

namespace eng {

namespace {

// Live players in creation order; the newest is current.
std::vector<Player*> livePlayers;

// The context must have been passed as a Clock*, as UseClockOf does, because the cast back from
// void* is unchecked.
double ClockSeconds(void* clock) {
    return static_cast<const Clock*>(clock)->Now();
}

void UseClockOf(Player* player) {
    if (player)
        Time::SetRealtimeSource(&ClockSeconds, &player->GetClock());
    else
        Time::SetRealtimeSource(nullptr, nullptr);
}

const char* PhaseName(FramePhase phase) {
    switch (phase) {
    case FramePhase::Input:
        return "input step";
    case FramePhase::Update:
        return "update step";
    case FramePhase::LateUpdate:
        return "late update step";
    case FramePhase::Render:
        return "render step";
    case FramePhase::PostRender:
        return "post-render step";
    case FramePhase::EndOfFrame:
        return "end-of-frame step";
    }
    return "frame step";
}

} // namespace

SteadyClock::SteadyClock() : start_(std::chrono::steady_clock::now()) {}

double SteadyClock::Now() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

Player::Player(std::unique_ptr<Clock> clock) : clock_(std::move(clock)) {
    if (!clock_)
        clock_ = std::make_unique<SteadyClock>();
    // A player starts the frame clock afresh; time left over from an earlier player would hold
    // the new clock back.
    Time::Reset();
    Application::ClearQuit();
    livePlayers.push_back(this);
    UseClockOf(this);
}

Player::~Player() {
    // Components may still reach the player from OnDestroy, so the scene goes first.
    scene_.Clear();
    endOfFrame_.clear();
    for (Signal<>& steps : steps_)
        steps.DisconnectAll();
    // Read before the erase, after which the back of the list is another player. Destroying the
    // newest player hands the realtime source to the one created before it, or clears it, so Time
    // does not keep a pointer to a destroyed clock; destroying an older one changes nothing.
    const bool wasCurrent = Current() == this;
    std::erase(livePlayers, this);
    if (wasCurrent)
        UseClockOf(Current());
}

Player* Player::Current() {
    return livePlayers.empty() ? nullptr : livePlayers.back();
}

Connection Player::AddStep(FramePhase phase, std::function<void()> step) {
    if (!step)
        return {};
    return StepsOf(phase).Connect(
        [context = PhaseName(phase), step = std::move(step)] { CallGuarded(context, step); });
}

void Player::AtEndOfFrame(std::function<void()> fn) {
    endOfFrame_.push_back(std::move(fn));
}

void Player::RunPhase(FramePhase phase) {
    StepsOf(phase).Emit();
}

void Player::RunEndOfFrame() {
    // Callbacks queued by these callbacks wait for the next frame.
    std::vector<std::function<void()>> callbacks;
    // Swapping empties the member first, so a callback that queues another does not grow the
    // vector being looped over.
    callbacks.swap(endOfFrame_);
    for (auto& fn : callbacks)
        if (fn)
            CallGuarded("end-of-frame callback", fn);
}

void Player::RunFrame() {
    if (inFrame_) {
        LogError("a frame was started from inside a frame; ignored");
        return;
    }
    inFrame_ = true;
    Time::BeginFrame(clock_->Now());
    RunPhase(FramePhase::Input);
    scene_.Update();
    RunPhase(FramePhase::Update);
    RunPhase(FramePhase::LateUpdate);
    RunPhase(FramePhase::Render);
    scene_.PostRender();
    RunPhase(FramePhase::PostRender);
    RunPhase(FramePhase::EndOfFrame);
    // Comes after the EndOfFrame steps, so callbacks queued by those steps still run in this
    // frame.
    RunEndOfFrame();
    scene_.Sweep();
    inFrame_ = false;
}

void Player::StepFrames(std::chrono::milliseconds step, int count) {
    auto* manual = dynamic_cast<ManualClock*>(clock_.get());
    for (int i = 0; i < count && !quitRequested_; ++i) {
        // The clock moves before the frame: three steps of 16 ms from zero start frames at 16, 32
        // and 48 ms. A quit requested during one frame prevents the rest.
        if (manual)
            manual->Advance(step);
        RunFrame();
    }
}

void Player::SetFocus(bool focus) {
    if (focus == focused_)
        return;
    // Stored before the scene is told, so a component repeating the same call returns at once.
    focused_ = focus;
    Application::SetFocused(focus);
    scene_.Focus(focus);
}

void Player::SetPaused(bool paused) {
    if (paused == paused_)
        return;
    paused_ = paused;
    scene_.Pause(paused);
}

std::chrono::nanoseconds Player::TargetFrameInterval() {
    const int fps = Time::targetFrameRate();
    // Integer division truncates: 60 fps gives 16,666,666 ns.
    if (fps > 0)
        return std::chrono::nanoseconds(1'000'000'000LL / fps);
    if (fps == 0)
        return std::chrono::milliseconds(100);
    return std::chrono::nanoseconds(1'000'000'000LL / 60);
}

} // namespace eng
