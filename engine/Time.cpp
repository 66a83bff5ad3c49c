#include "engine/Time.h"

#include <chrono>
#include <cmath>

namespace eng {

namespace {

// The process's monotonic clock, counted from the first time anything asks for it.
double ProcessSeconds(void*) {
    static const auto start = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

struct TimeState {
    // Unscaled frame starts in whole nanoseconds, so stepped clocks stay exact.
    std::int64_t nowNs = 0;
    double scaledNs = 0;
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    // Scaled time runs in segments of constant scale: within a segment it is computed from the
    // segment's start rather than summed frame by frame, so it does not drift.
    double segmentScaledNs = 0;
    std::int64_t segmentStartNs = 0;
    float segmentScale = 1;
    float timeScale = 1;
    std::int64_t frameCount = 0;
    int targetFrameRate = -1;
    double (*realtimeSource)(void*) = &ProcessSeconds;
    void* realtimeContext = nullptr;
};

TimeState& State() {
    static TimeState state;
    return state;
}

} // namespace

double Time::time() {
    return State().scaledNs / 1e9;
}
float Time::deltaTime() {
    return State().deltaTime;
}
double Time::unscaledTime() {
    return static_cast<double>(State().nowNs) / 1e9;
}
float Time::unscaledDeltaTime() {
    return State().unscaledDeltaTime;
}
double Time::timeMilliseconds() {
    return State().scaledNs / 1e6;
}
double Time::unscaledTimeMilliseconds() {
    return static_cast<double>(State().nowNs) / 1e6;
}

double Time::realtimeSinceStartup() {
    const TimeState& s = State();
    return s.realtimeSource(s.realtimeContext);
}

float Time::timeScale() {
    return State().timeScale;
}

void Time::setTimeScale(float scale) {
    if (!std::isfinite(scale) || scale < 0)
        scale = 0;
    State().timeScale = scale;
}

std::int64_t Time::frameCount() {
    return State().frameCount;
}
int Time::targetFrameRate() {
    return State().targetFrameRate;
}
void Time::setTargetFrameRate(int fps) {
    State().targetFrameRate = fps;
}

void Time::BeginFrame(double now) {
    TimeState& s = State();
    std::int64_t ns = std::isfinite(now) ? std::llround(now * 1e9) : s.nowNs;
    if (ns < s.nowNs)
        ns = s.nowNs;
    if (s.timeScale != s.segmentScale) {
        s.segmentScaledNs = s.scaledNs;
        s.segmentStartNs = s.nowNs;
        s.segmentScale = s.timeScale;
    }
    const double scaledNs = s.segmentScaledNs + static_cast<double>(ns - s.segmentStartNs) * s.segmentScale;
    s.unscaledDeltaTime = static_cast<float>(static_cast<double>(ns - s.nowNs) / 1e9);
    s.deltaTime = static_cast<float>((scaledNs - s.scaledNs) / 1e9);
    s.nowNs = ns;
    s.scaledNs = scaledNs;
    ++s.frameCount;
}

void Time::SetRealtimeSource(double (*source)(void*), void* context) {
    TimeState& s = State();
    s.realtimeSource = source ? source : &ProcessSeconds;
    s.realtimeContext = source ? context : nullptr;
}

void Time::Reset() {
    State() = TimeState{};
}

} // namespace eng
