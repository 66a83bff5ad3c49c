#include "data/TimeMgr.h"

#include "engine/Log.h"
#include "engine/Time.h"

#include <chrono>
#include <climits>
#include <cmath>
#include <utility>

namespace mivo {

namespace {

// Frame-clock seconds to milliseconds, rounded to whole microseconds: a clock that steps in
// exact milliseconds then yields exact millisecond values (2.03 s is 2030 ms, not 2029.9999),
// so due times and 16 ms steps are never missed by a rounding error.
double ToMilliseconds(double seconds) {
    return std::round(seconds * 1e6) / 1e3;
}

// Truncation toward zero that saturates at the ends of int.
int SaturatedInt(double v) {
    if (!(v > static_cast<double>(INT_MIN)))
        return INT_MIN;
    if (v >= static_cast<double>(INT_MAX))
        return INT_MAX;
    return static_cast<int>(v);
}

} // namespace

TimeMgr::TimeMgr() {
    Instance = this;
    eng::Time::setTargetFrameRate(60);
    currentTime_ = ToMilliseconds(eng::Time::time());
    MsTime = SaturatedInt(currentTime_);
    ms_ = static_cast<double>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                  std::chrono::system_clock::now().time_since_epoch())
                                  .count());
    startTime_ = currentTime_;
    msTimestamp_ = ms_;
    sTimestamp_ = SaturatedInt(msTimestamp_ * 0.001);
    // Interval timers hang behind a head that never fires, so the chain always exists.
    Create(TimeState::InterTimer, nullptr, INT_MAX, 1);
}

TimeMgr::~TimeMgr() {
    if (Instance == this)
        Instance = nullptr;
}

void TimeMgr::Update() {
    OnFrame(eng::Time::time());
}

TimeEvent* TimeMgr::Create(TimeState type, CallBackIntFloat callback, int interval, int loop) {
    auto event = std::make_unique<TimeEvent>();
    event->Type = type;
    event->Back = std::move(callback);
    event->LastTime = currentTime_;
    event->Interval = interval;
    event->oldInterval = interval;
    event->loop = loop;
    TimeEvent* raw = event.get();
    Append(std::move(event));
    return raw;
}

void TimeMgr::Append(std::unique_ptr<TimeEvent> event) {
    for (auto& head : mgr_) {
        if (head->Type != event->Type)
            continue;
        TimeEvent* last = head.get();
        while (last->Next)
            last = last->Next.get();
        last->Next = std::move(event);
        return;
    }
    mgr_.push_back(std::move(event));
}

TimeEvent* TimeMgr::AddEvent(TimeState inter, CallBackIntFloat callback) {
    return Create(inter, std::move(callback), 0, -1);
}

TimeEvent* TimeMgr::AddInterEvent(CallBackIntFloat callback, int interTime, int loop) {
    if (Instance == nullptr) {
        eng::LogError("TimeMgr: no timer, the interval event was not added");
        return nullptr;
    }
    return Instance->Create(TimeState::InterTimer, std::move(callback), interTime, loop);
}

void TimeMgr::RemoveEvent(const TimeEvent* event) {
    if (event == nullptr)
        return;
    // Only compare addresses until the event is found: the caller's pointer may be stale.
    for (auto& head : mgr_)
        for (TimeEvent* e = head.get(); e != nullptr; e = e->Next.get())
            if (e == event) {
                e->removed_ = true;
                return;
            }
}

std::size_t TimeMgr::EventCount(TimeState kind) const {
    for (const auto& head : mgr_) {
        if (head->Type != kind)
            continue;
        std::size_t n = kind == TimeState::InterTimer ? 0 : 1;
        for (const TimeEvent* e = head->Next.get(); e != nullptr; e = e->Next.get())
            ++n;
        return n;
    }
    return 0;
}

void TimeMgr::OnFrame(double frameClockSeconds) {
    currentTime_ = ToMilliseconds(frameClockSeconds);
    MsTime = SaturatedInt(currentTime_);
    msTimestamp_ = ms_ + (currentTime_ - startTime_);
    sTimestamp_ = SaturatedInt(msTimestamp_ * 0.001);

    // Heads added by a callback during the walk are first visited in the next frame.
    const std::size_t count = mgr_.size();
    for (std::size_t i = 0; i < count; ++i) {
        TimeEvent* head = mgr_[i].get();
        if (head->Type == TimeState::InterTimer) {
            RunInterTimers(head);
            continue;
        }
        Purge(head);
        const double delta = currentTime_ - head->LastTime;
        switch (head->Type) {
        case TimeState::Index: {
            const int n = SaturatedInt(delta * 0.0625);
            head->SumIndex += n;
            head->LastTime += 16.0 * n;
            CallChain(head, Interval * n, 0);
            break;
        }
        case TimeState::Float:
            head->LastTime = currentTime_;
            CallChain(head, 0, static_cast<float>(delta));
            break;
        case TimeState::Share: {
            // A lag of 96 ms or more is worked off in 80 ms steps; a stall of more than 300
            // steps (4.8 s) passes whole at once instead.
            const int n = SaturatedInt(delta * 0.0625);
            if (n > 5 && n <= 300) {
                head->LastTime += 80;
                CallChain(head, 0, 80);
            } else {
                head->LastTime = currentTime_;
                CallChain(head, 0, static_cast<float>(delta));
            }
            break;
        }
        case TimeState::InterTimer:
            break;
        }
    }
}

void TimeMgr::CallChain(TimeEvent* head, int t1, float t2) {
    // Events appended by a callback are reached in this same walk; removed ones are skipped
    // until the next frame unlinks them.
    for (TimeEvent* e = head; e != nullptr; e = e->Next.get())
        if (e->Back && !e->removed_)
            e->Back(t1, t2);
}

void TimeMgr::Purge(TimeEvent* head) {
    // The head carries the accounting of its whole chain, so a removed head stays as a silent
    // placeholder; no callback of this chain is running here, so its callback can go.
    if (head->removed_)
        head->Back = nullptr;
    TimeEvent* prev = head;
    while (TimeEvent* e = prev->Next.get()) {
        if (e->removed_)
            prev->Next = std::move(e->Next);
        else
            prev = e;
    }
}

void TimeMgr::RunInterTimers(TimeEvent* head) {
    TimeEvent* prev = head;
    while (TimeEvent* e = prev->Next.get()) {
        if (e->removed_) {
            prev->Next = std::move(e->Next);
            continue;
        }
        if (currentTime_ - e->LastTime < e->Interval) {
            prev = e;
            continue;
        }
        e->LastTime += e->Interval;
        if (!e->Back) {
            prev = e;
            continue;
        }
        if (e->loop != -1) {
            const int counted = e->curLoop++;
            if (counted >= e->loop) {
                prev->Next = std::move(e->Next);
                continue;
            }
        }
        e->Back(0, static_cast<float>(currentTime_));
        prev = e;
    }
}

} // namespace mivo
