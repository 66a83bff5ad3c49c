/*
 * Connects the message bus and the frame clock to the task keeper. InitMgr must run first, since
 * it creates the keeper that the handlers and OnUpdate work on; until then OnUpdate does nothing.
 * Counted messages go to the keeper, and an existing window is then told to list its records
 * again.
 */
#include "tasks/TaskMgr.h"

#include "core/MsgRecords.h"
#include "core/MsgResults.h"
#include "tasks/TaskWindow.h"

#include <utility>

namespace mivo {

TaskMgr::TaskMgr(TaskDataMgr::DayClock clock) : clock_(std::move(clock)) {}

TaskMgr::~TaskMgr() = default;

void TaskMgr::InitMgr() {
    DataMgr_ = std::make_unique<TaskDataMgr>(clock_);
    // Bound before the start is counted: a daily login that reaches its target counts a
    // completed daily task through CompleteTask, which would otherwise find no handler.
    Bind(MsgID::CompleteTask, [this](IMsg* m) { return CompleteTask(m); });
    Bind(MsgID::OpenTaskWnd, [this](IMsg* m) { return OnOpenTaskWnd(m); });
    Bind(MsgID::TaskList, [this](IMsg* m) { return TaskList(m); });
    DataMgr_->CompleteTask(TaskType::Daily_Login, 1, true);
    DataMgr_->ComleteLogin();
}

void TaskMgr::ResetMgr() {
    UnbindAll();
}

IMsgRst* TaskMgr::CompleteTask(IMsg* msg) {
    if (auto* task = dynamic_cast<MsgTaskType*>(msg); task != nullptr && DataMgr_)
        DataMgr_->CompleteTask(task->Value_, task->Value2_, task->IsAdd_);
    if (TaskWnd_ && TaskWnd_->Exist_())
        TaskWnd_->RefashList();
    return MsgRstInt::Zero();
}

IMsgRst* TaskMgr::OnOpenTaskWnd(IMsg* /*msg*/) {
    if (!TaskWnd_)
        TaskWnd_ = std::make_unique<TaskWindow>();
    TaskWnd_->Open();
    TaskWnd_->TaskMgr_ = DataMgr_.get();
    TaskWnd_->RefashList();
    return MsgRstInt::One();
}

IMsgRst* TaskMgr::TaskList(IMsg* /*msg*/) {
    return MsgRstListTaskData::Get(DataMgr_ ? &DataMgr_->Data_ : nullptr);
}

bool TaskMgr::OnUpdate(int tick) {
    if (!DataMgr_)
        return true;
    MinuteTime_ += tick;
    // The remainder is carried over: 59990 ms plus a tick of 20 counts one minute and keeps 10 ms,
    // and one tick of 130000 counts two.
    if (MinuteTime_ >= MinuteMs) {
        DataMgr_->CompleteTask(TaskType::LJ_Time, MinuteTime_ / MinuteMs, true);
        MinuteTime_ %= MinuteMs;
    }
    MsTime_ += tick;
    // At most one keeper run per frame; the surplus stays for later frames, so 1010 ms leaves 10.
    if (MsTime_ > PeriodMs) {
        MsTime_ -= PeriodMs;
        DataMgr_->Update();
    }
    return true;
}

} // namespace mivo
