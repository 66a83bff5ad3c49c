#pragma once

#include "data/TimeEvent.h"
#include "data/TimeState.h"
#include "engine/Scene.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace mivo {

/// The timer component of the scene object "main". Every frame it reads the frame clock,
/// advances its wall-clock time stamps and calls the registered events by kind:
/// - Index: every frame, with t1 = the elapsed time in whole 16 ms steps (the remainder carries
///   over), t2 = 0. The manager controller's tick runs on this.
/// - Float: every frame, with t1 = 0, t2 = the raw elapsed milliseconds.
/// - Share: every frame, with t1 = 0, t2 = the elapsed milliseconds, except that a lag of 96 ms
///   or more is worked off in 80 ms steps over the following frames (a lag above 4800 ms is
///   passed whole at once).
/// - InterTimer: every Interval milliseconds, `loop` times (-1 forever), with t1 = 0, t2 = the
///   frame-clock time; one firing per frame at most, so a late timer catches up gradually.
/// Events of one kind form a chain behind the first one; every event of a chain receives the
/// same values, in creation order.
class TimeMgr final : public eng::Component {
public:
    /// The quantum of kind Index, in milliseconds.
    static constexpr int Interval = 16;

    TimeMgr();
    ~TimeMgr() override;

    /// The timer of the running app, set when it is created.
    inline static TimeMgr* Instance = nullptr;
    /// The frame-clock time in whole milliseconds.
    inline static int MsTime = 0;

    void Update() override;
    /// One frame's accounting at `frameClockSeconds` (scaled game time since start-up); Update
    /// calls it with the engine's frame time.
    void OnFrame(double frameClockSeconds);

    /// Adds a per-frame event of kind Index, Float or Share behind the events of its kind.
    TimeEvent* AddEvent(TimeState inter, CallBackIntFloat callback);
    /// Adds an interval timer on the running timer: first firing one interval from now. Null
    /// (and an error in the log) when there is no timer.
    static TimeEvent* AddInterEvent(CallBackIntFloat callback, int interTime, int loop);
    /// Removes an event; it is not called again. Safe from inside a timer callback, the event's
    /// own included. Unknown events are ignored.
    void RemoveEvent(const TimeEvent* event);

    /// Frame-clock time since start-up in milliseconds.
    double currentTime() const { return currentTime_; }
    /// Wall-clock milliseconds since 1970 (UTC), taken at creation.
    double ms() const { return ms_; }
    /// Wall-clock milliseconds now: the creation stamp advanced with the frame clock.
    double msTimestamp() const { return msTimestamp_; }
    /// msTimestamp in whole seconds.
    int sTimestamp() const { return sTimestamp_; }
    /// How many events of a kind are chained (removed ones count until they are unlinked; the
    /// interval timers' silent head is not counted).
    std::size_t EventCount(TimeState kind) const;

private:
    TimeEvent* Create(TimeState type, CallBackIntFloat callback, int interval, int loop);
    void Append(std::unique_ptr<TimeEvent> event);
    static void CallChain(TimeEvent* head, int t1, float t2);
    static void Purge(TimeEvent* head);
    void RunInterTimers(TimeEvent* head);

    std::vector<std::unique_ptr<TimeEvent>> mgr_;
    double currentTime_ = 0;
    double ms_ = 0;
    double startTime_ = 0;
    double msTimestamp_ = 0;
    int sTimestamp_ = 0;
};

} // namespace mivo
