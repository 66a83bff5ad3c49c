#include "engine/Player.h"

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Time.h"

#include <algorithm>

namespace eng {

namespace {

// Live players in creation order; the newest is current.
std::vector<Player*> livePlayers;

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
    steps_.clear();
    const bool wasCurrent = Current() == this;
    std::erase(livePlayers, this);
    if (wasCurrent)
        UseClockOf(Current());
}

Player* Player::Current() {
    return livePlayers.empty() ? nullptr : livePlayers.back();
}

int Player::AddStep(FramePhase phase, std::function<void()> step) {
    const int handle = nextHandle_++;
    steps_.push_back(std::make_unique<Step>(Step{handle, phase, std::move(step)}));
    return handle;
}

void Player::RemoveStep(int handle) {
    for (auto& s : steps_)
        if (s->handle == handle)
            s->removed = true;
    // A step may remove itself: its closure is only destroyed once no step is running.
    if (runningSteps_ == 0)
        std::erase_if(steps_, [](const std::unique_ptr<Step>& s) { return s->removed; });
}

void Player::AtEndOfFrame(std::function<void()> fn) {
    endOfFrame_.push_back(std::move(fn));
}

void Player::RunPhase(FramePhase phase) {
    ++runningSteps_;
    // Steps added during this phase first run in the next frame; steps added for a later phase
    // run in this one.
    const std::size_t count = steps_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Step* s = steps_[i].get();
        if (!s->removed && s->phase == phase && s->fn)
            CallGuarded(PhaseName(phase), s->fn);
    }
    --runningSteps_;
    if (runningSteps_ == 0)
        std::erase_if(steps_, [](const std::unique_ptr<Step>& s) { return s->removed; });
}

void Player::RunEndOfFrame() {
    // Callbacks queued by these callbacks wait for the next frame.
    std::vector<std::function<void()>> callbacks;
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
    RunEndOfFrame();
    scene_.Sweep();
    inFrame_ = false;
}

void Player::StepFrames(std::chrono::milliseconds step, int count) {
    auto* manual = dynamic_cast<ManualClock*>(clock_.get());
    for (int i = 0; i < count && !quitRequested_; ++i) {
        if (manual)
            manual->Advance(step);
        RunFrame();
    }
}

void Player::SetFocus(bool focus) {
    if (focus == focused_)
        return;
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
    if (fps > 0)
        return std::chrono::nanoseconds(1'000'000'000LL / fps);
    if (fps == 0)
        return std::chrono::milliseconds(100);
    return std::chrono::nanoseconds(1'000'000'000LL / 60);
}

} // namespace eng
