#pragma once

#include "data/TableBase.h"
#include "data/TableLoader.h"

#include <string>

namespace mivo {

/// One row of the table "Task": a daily or cumulative task, what counts towards it, its target
/// and reward, and the achievement level it grants. Name, Desc and achievement are locale keys.
struct Task : TableBase {
    int ID = 0;
    std::string Name;
    /// A format with one placeholder "{0}": IntParams when that is not 0, else StrParams.
    std::string Desc;
    /// A TaskType value.
    int bType = 0;
    int StarNum = 0;
    /// 1 for a daily task; anything else is cumulative.
    int IsDaily = 0;
    int Reward = 0;
    /// The target progress.
    int IntParams = 0;
    std::string StrParams;
    int UICoexist = 0;
    int lv = 0;
    /// Empty when the task belongs to no achievement.
    std::string achievement;

    int Key() const override { return ID; }

    static const TableColumns<Task>& Columns() {
        using C = TableColumns<Task>;
        static const C columns{C::Field("ID", &Task::ID),
                               C::Field("Name", &Task::Name),
                               C::Field("Desc", &Task::Desc),
                               C::Field("bType", &Task::bType),
                               C::Field("StarNum", &Task::StarNum),
                               C::Field("IsDaily", &Task::IsDaily),
                               C::Field("Reward", &Task::Reward),
                               C::Field("IntParams", &Task::IntParams),
                               C::Field("StrParams", &Task::StrParams),
                               C::Field("UICoexist", &Task::UICoexist),
                               C::Field("lv", &Task::lv),
                               C::Field("achievement", &Task::achievement)};
        return columns;
    }
};

} // namespace mivo
