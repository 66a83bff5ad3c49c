#pragma once

#include "core/TaskType.h"
#include "engine/Json.h"

#include <optional>
#include <string>

namespace mivo {

struct Task;

/// The progress of one task of the table "Task". The row is looked up by TaskID_ on first use,
/// so a record read from the store finds its row; a record whose row is gone answers every
/// question about the row with an empty text or 0.
class TaskData {
public:
    /// An empty record, to read stored data into.
    TaskData() = default;
    /// A fresh record of a row: progress 0, not claimed, no day stamp.
    explicit TaskData(const Task& row);

    int TaskID_ = 0;
    int Progress_ = 0;
    bool Claimed_ = false;
    /// Day of the year (1 to 366) on which the task last reached its target or, for LJ_Login
    /// tasks, last counted a login; 0 for none.
    int Time_ = 0;

    /// Looks the row up if that has not happened yet; false when the table has no such row.
    bool Init();
    /// The row, looked up on first use; null when the table has none.
    const Task* Data_();

    std::string Title_();
    std::string Desc_();
    int IsDaily_();
    std::string StrValue_();
    int MaxProgress_();
    int IntParams_();
    int Reward_();
    TaskType Type_();
    int Lv_();
    /// Not claimed, and the target reached (any progress at all for a target of 0).
    bool CanClaim_();
    /// Whether some row of the same type names an achievement.
    bool HaveChengjiu_();
    /// The achievement of the first row of the same type that names one, in table order.
    std::optional<std::string> ChengjiuName_();

    /// Sets the progress. At or above the target it stamps `dayOfYear` and, every time, tells
    /// the task system: a daily task counts one completed daily task (LJ_CompleteDaily), and a
    /// task of an achievement's type announces the achievement (ChengjiuTip).
    void SetProgress(int v, int dayOfYear);

private:
    const Task* row_ = nullptr;
};

// The stored form: {"_TaskID":1,"_Progress":0,"_Claimed":false,"_Time":0}.
MIVO_JSON_RECORD(TaskData, TaskID_, Progress_, Claimed_, Time_)

} // namespace mivo
