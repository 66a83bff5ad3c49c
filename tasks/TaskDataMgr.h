#pragma once

#include "core/TaskType.h"
#include "data/TimeUtils.h"
#include "tasks/TaskData.h"

#include <functional>
#include <string_view>
#include <vector>

namespace mivo {

/// Keeps one progress record per task of the table "Task" and the stored copy of them under
/// "TaskDataMgr": counts progress, stamps the day, clears yesterday's stamps, and counts the
/// tasks whose reward can be claimed (the red dot).
class TaskDataMgr {
public:
    /// The persistent key of the records.
    static constexpr std::string_view Key_ = "TaskDataMgr";
    /// Where the keeper reads the date; the system clock unless a test pins it.
    using DayClock = std::function<TimeUtils::Clock::time_point()>;

    /// Loads the stored records, or builds one per table row when nothing usable is stored.
    explicit TaskDataMgr(DayClock clock = {});

    /// A write to the store is pending.
    bool IsNeedSave_ = false;
    /// One record per task; built fresh, in table order. The list never changes its members
    /// after construction, so pointers to records stay valid for the keeper's life.
    std::vector<TaskData> Data_;
    /// The window's list, reused by every GetShowData.
    std::vector<TaskData*> ShowData_;
    /// Claimable tasks at the last count.
    inline static int RedNum_ = 0;

    /// Today's day of the year (1 to 366) on the local clock.
    int DayOfYear_() const;

    /// Counts `v` for every record of `type` (a daily one only when its stamp is not today):
    /// added to the progress, or the progress itself when `isAdd` is false.
    void CompleteTask(TaskType type, int v, bool isAdd);
    /// Counts today's login once for every LJ_Login record.
    void ComleteLogin();
    /// Marks the reward of `tmp` claimed.
    void Claim(TaskData& tmp);
    /// The periodic run: writes pending changes, clears the stamps of other days, counts the
    /// claimable tasks and sends that count as TaskRed.
    void Update();
    /// The unclaimed records of a page (-1 all, 0 cumulative, 1 daily), at most one waiting
    /// record per task type, most complete first. The same list object every time.
    std::vector<TaskData*>& GetShowData(int page);

private:
    bool Load();
    void BuildFresh();
    void Save();
    void ResetDaily();
    void NeedTips();

    DayClock clock_;
};

} // namespace mivo
