/*
 * Holds the task records in memory, counts events into them and writes them back as one JSON text.
 * Construction loads the stored list or builds a fresh one from the table. CompleteTask,
 * ComleteLogin and Claim change records and set IsNeedSave_; Update does the write later, so
 * several changes between two runs cost one save. Update then clears old day stamps and sends the
 * claimable count. GetShowData hands out pointers into Data_, so that vector must not be resized.
 */
#include "tasks/TaskDataMgr.h"

#include "core/Msg.h"
#include "data/PlayerPrefsMgr.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "tasks/TaskManager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace mivo {

namespace {

// How far a record is towards its target; not a number for a target of 0 without progress,
// which sorts after everything else.
float Ratio(TaskData& record) {
    const int max = record.MaxProgress_();
    if (max == 0)
        return record.Progress_ > 0 ? 1.0f : std::numeric_limits<float>::quiet_NaN();
    return static_cast<float>(record.Progress_) / static_cast<float>(max);
}

// Keeps the ordering strict and weak, as sorting requires. With a plain a > b, NaN would count as
// equal to both 0.2 and 0.9 although those two differ; here it goes last.
bool MoreComplete(float a, float b) {
    if (std::isnan(a))
        return false;
    if (std::isnan(b))
        return true;
    return a > b;
}

// The records of the stored text, or nullopt when it is not the stored form.
std::optional<std::vector<TaskData>> ParseStored(std::string_view text) {
    const std::optional<eng::Json> json = eng::ParseJson(text);
    if (!json || !json->is_object())
        return std::nullopt;
    const auto target = json->find("target");
    if (target == json->end() || !target->is_array())
        return std::nullopt;
    std::vector<TaskData> records;
    records.reserve(target->size());
    // A record that cannot be converted throws; caught here, it rejects the whole text instead of
    // leaving a partial list.
    try {
        for (const eng::Json& item : *target) {
            if (!item.is_object())
                return std::nullopt;
            records.push_back(item.get<TaskData>());
        }
    } catch (const eng::Json::exception&) {
        return std::nullopt;
    }
    return records;
}

} // namespace

TaskDataMgr::TaskDataMgr(DayClock clock) : clock_(std::move(clock)) {
    if (!Load())
        BuildFresh();
}

int TaskDataMgr::DayOfYear_() const {
    return TimeUtils::Day_(clock_ ? clock_() : TimeUtils::Clock::now());
}

bool TaskDataMgr::Load() {
    const std::string stored = PlayerPrefsMgr::GetString(Key_);
    if (stored.empty())
        return false;
    std::optional<std::vector<TaskData>> records = ParseStored(stored);
    if (!records) {
        // Nothing of it can be read back; the fresh records replace it at the next write.
        eng::LogError("任务存档无法读取，重新建立：" + stored);
        return false;
    }
    bool allFound = true;
    // Init stands before && so that every record looks up its row, even after an earlier one
    // failed.
    for (TaskData& record : *records)
        allFound = record.Init() && allFound;
    if (!allFound) {
        // A task that left the table invalidates the stored list as a whole.
        PlayerPrefsMgr::SetString(Key_, "");
        return false;
    }
    Data_ = std::move(*records);
    return true;
}

void TaskDataMgr::BuildFresh() {
    Data_.clear();
    const std::vector<Task>& rows = TaskManager::GetDatas();
    Data_.reserve(rows.size());
    // Each record keeps the address of its row, so the table's vector must stay in place while the
    // records live.
    for (const Task& row : rows)
        Data_.emplace_back(row);
}

void TaskDataMgr::CompleteTask(TaskType type, int v, bool isAdd) {
    const int today = DayOfYear_();
    // By index: a record reaching its target sends LJ_CompleteDaily, whose count walks this
    // same list from inside the loop (the list's members never change).
    for (std::size_t i = 0; i < Data_.size(); ++i) {
        TaskData& record = Data_[i];
        if (record.Type_() != type || (record.IsDaily_() == 1 && record.Time_ == today))
            continue;
        record.SetProgress(isAdd ? v + record.Progress_ : v, today);
    }
    IsNeedSave_ = true;
}

void TaskDataMgr::ComleteLogin() {
    const int today = DayOfYear_();
    for (std::size_t i = 0; i < Data_.size(); ++i) {
        TaskData& record = Data_[i];
        if (record.Type_() != TaskType::LJ_Login || record.Time_ == today)
            continue;
        record.SetProgress(record.Progress_ + 1, today);
        // SetProgress stamps only at the target. Below it, say at login 3 of 7, this line is what
        // stops a second count on the same day.
        record.Time_ = today;
    }
    IsNeedSave_ = true;
}

void TaskDataMgr::Claim(TaskData& tmp) {
    tmp.Claimed_ = true;
    IsNeedSave_ = true;
}

void TaskDataMgr::Update() {
    if (IsNeedSave_) {
        Save();
        IsNeedSave_ = false;
    }
    ResetDaily();
    NeedTips();
}

void TaskDataMgr::Save() {
    eng::Json list = eng::Json::array();
    for (const TaskData& record : Data_)
        list.push_back(record);
    eng::Json wrapper = eng::Json::object();
    wrapper["target"] = std::move(list);
    PlayerPrefsMgr::SetString(Key_, eng::DumpJson(wrapper));
}

void TaskDataMgr::ResetDaily() {
    const int today = DayOfYear_();
    // Clearing requests no save: an old stamp that is loaded again fails the same test and is
    // cleared again.
    for (TaskData& record : Data_)
        if (record.Time_ != today)
            record.Time_ = 0;
}

void TaskDataMgr::NeedTips() {
    RedNum_ = static_cast<int>(
        std::count_if(Data_.begin(), Data_.end(), [](TaskData& record) { return record.CanClaim_(); }));
    Msg::Send(MsgID::TaskRed, RedNum_);
}

std::vector<TaskData*>& TaskDataMgr::GetShowData(int page) {
    ShowData_.clear();
    for (TaskData& candidate : Data_) {
        if ((page != -1 && candidate.IsDaily_() != page) || candidate.Claimed_)
            continue;
        const bool claimable = candidate.CanClaim_();
        // Within one type, a waiting record is dropped once any record is listed, a claimable one
        // only if a claimable one is listed. With 12/10 then 12/20 the second is dropped; with
        // 5/10 then 3/3 both stay.
        const bool shadowed = std::any_of(ShowData_.begin(), ShowData_.end(), [&](TaskData* shown) {
            return shown->Type_() == candidate.Type_() && (!claimable || shown->CanClaim_());
        });
        if (!shadowed)
            ShowData_.push_back(&candidate);
    }
    // Stable, so equal ratios keep the order of Data_. Ratios are not capped: 12/10 gives 1.2 and
    // sorts before 10/10.
    std::stable_sort(ShowData_.begin(), ShowData_.end(),
                     [](TaskData* a, TaskData* b) { return MoreComplete(Ratio(*a), Ratio(*b)); });
    return ShowData_;
}

} // namespace mivo
