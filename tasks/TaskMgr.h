#pragma once

#include "core/IMgr.h"
#include "core/MessagerBase.h"
#include "tasks/TaskDataMgr.h"

#include <memory>

namespace mivo {

class TaskWindow;

/// The task system on the bus: counts CompleteTask messages into the records, opens the task
/// window and hands out the records (TaskList). Every frame it counts whole minutes of running
/// time and, about once a second, runs the keeper's periodic save and red-dot count.
///
/// The manager controller does not create it; whatever does gets the whole system.
class TaskMgr : public MessagerBase, public IMgr, public ITime {
public:
    /// Minutes of running time are counted in this many milliseconds.
    static constexpr int MinuteMs = 60000;
    /// The keeper's periodic run comes once per this many milliseconds.
    static constexpr int PeriodMs = 1000;

    /// `clock` is the keeper's date source (the system clock when empty).
    explicit TaskMgr(TaskDataMgr::DayClock clock = {});
    ~TaskMgr() override;

    /// Creates the keeper, binds CompleteTask, OpenTaskWnd and TaskList, then counts this start
    /// (Daily_Login and the day's login).
    void InitMgr() override;
    /// Unbinds every handler.
    void ResetMgr() override;
    bool OnUpdate(int tick) override;

    /// Counts a MsgTaskType and refreshes the task window's list while it is built; answers 0.
    IMsgRst* CompleteTask(IMsg* msg);
    /// Opens the task window (created on first use) on the keeper's records; answers 1.
    IMsgRst* OnOpenTaskWnd(IMsg* msg);
    /// Answers the keeper's live list of records.
    IMsgRst* TaskList(IMsg* msg);

    /// The task window, created on the first OpenTaskWnd.
    std::unique_ptr<TaskWindow> TaskWnd_;
    /// The records; created in InitMgr.
    std::unique_ptr<TaskDataMgr> DataMgr_;
    int MinuteTime_ = 0;
    int MsTime_ = 0;

private:
    TaskDataMgr::DayClock clock_;
};

} // namespace mivo
