/*
 * Answers questions about one task by joining its stored progress with its table row. The getters
 * that need the row go through Data_, which fills row_ before they read it, so they also work on
 * records just read from the store. Achievements are found by task type rather than by row, and
 * SetProgress reports reached targets over the bus.
 */
#include "tasks/TaskData.h"

#include "core/Msg.h"
#include "tasks/Task.h"
#include "tasks/TaskManager.h"

namespace mivo {

namespace {

// The first row of the type that names an achievement, in table order.
const Task* AchievementRow(int type) {
    // With rows (type 3, "") and (type 3, "A"), tasks of either row answer "A".
    for (const Task& row : TaskManager::GetDatas())
        if (row.bType == type && !row.achievement.empty())
            return &row;
    return nullptr;
}

} // namespace

TaskData::TaskData(const Task& row) : TaskID_(row.ID), row_(&row) {}

bool TaskData::Init() {
    return Data_() != nullptr;
}

const Task* TaskData::Data_() {
    // Only a found row is cached; a missing one is searched for again at each call.
    if (row_ == nullptr)
        row_ = TaskManager::GetSingleData(TaskID_);
    return row_;
}

std::string TaskData::Title_() {
    return Data_() != nullptr ? row_->Name : std::string();
}
std::string TaskData::Desc_() {
    return Data_() != nullptr ? row_->Desc : std::string();
}
int TaskData::IsDaily_() {
    return Data_() != nullptr ? row_->IsDaily : 0;
}
std::string TaskData::StrValue_() {
    return Data_() != nullptr ? row_->StrParams : std::string();
}
int TaskData::MaxProgress_() {
    return Data_() != nullptr ? row_->IntParams : 0;
}
int TaskData::IntParams_() {
    return MaxProgress_();
}
int TaskData::Reward_() {
    return Data_() != nullptr ? row_->Reward : 0;
}
TaskType TaskData::Type_() {
    return static_cast<TaskType>(Data_() != nullptr ? row_->bType : 0);
}
int TaskData::Lv_() {
    return Data_() != nullptr ? row_->lv : 0;
}

bool TaskData::CanClaim_() {
    if (Claimed_)
        return false;
    const int max = MaxProgress_();
    // Target 10 needs progress 10; target 0 needs at least 1.
    return max != 0 ? Progress_ >= max : Progress_ > 0;
}

bool TaskData::HaveChengjiu_() {
    return Data_() != nullptr && AchievementRow(row_->bType) != nullptr;
}

std::optional<std::string> TaskData::ChengjiuName_() {
    const Task* row = Data_() != nullptr ? AchievementRow(row_->bType) : nullptr;
    if (row == nullptr)
        return std::nullopt;
    return row->achievement;
}

void TaskData::SetProgress(int v, int dayOfYear) {
    Progress_ = v;
    if (v < MaxProgress_())
        return;
    // Stamped before the messages go out: the LJ_CompleteDaily count can come back to this record,
    // and today's stamp makes it skip a daily one.
    Time_ = dayOfYear;
    if (IsDaily_() == 1)
        Msg::Send(MsgID::CompleteTask, TaskType::LJ_CompleteDaily, 1, true);
    if (HaveChengjiu_())
        Msg::Send(MsgID::ChengjiuTip, this);
}

} // namespace mivo
