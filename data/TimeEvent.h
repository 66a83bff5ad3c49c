#pragma once

#include "data/TimeState.h"

#include <functional>
#include <memory>

namespace mivo {

/// A timer callback: what `t1` and `t2` carry depends on the event's kind (see TimeMgr).
using CallBackIntFloat = std::function<void(int t1, float t2)>;

class TimeEvent;

/// The part of an event that the per-frame walk needs: kind, callback, next of the same kind.
class TimeEventBase {
public:
    TimeEventBase();
    virtual ~TimeEventBase();
    TimeEventBase(const TimeEventBase&) = delete;
    TimeEventBase& operator=(const TimeEventBase&) = delete;

    TimeState Type{};
    /// May be null; an event without a callback is skipped.
    CallBackIntFloat Back;
    /// The next event of the same kind, owned by this one.
    std::unique_ptr<TimeEvent> Next;
};

/// A timer event with its accounting. Times are milliseconds on the frame clock.
class TimeEvent final : public TimeEventBase {
public:
    /// Frame-clock time of the last accounting.
    double LastTime = 0;
    /// Milliseconds between firings (interval timers).
    int Interval = 0;
    /// The interval given at creation.
    int oldInterval = 0;
    /// How many times an interval timer fires; -1 for no limit.
    int loop = -1;
    /// How many due times have been counted.
    int curLoop = 0;
    /// Total 16 ms steps counted (kind Index).
    int SumIndex = 0;

    /// True once the event was removed; it is skipped and unlinked by the next walk.
    bool Removed() const { return removed_; }

private:
    friend class TimeMgr;
    bool removed_ = false;
};

} // namespace mivo
