#pragma once

#include "data/TableBaseManager.h"
#include "tasks/Task.h"

#include <string>
#include <vector>

namespace mivo {

/// The table "Task": every daily and cumulative task, in table order.
class TaskManager : public TableBaseManager<Task> {
public:
    /// The single instance, created on first use.
    static TaskManager& instance();

    bool Open() const override { return true; }
    std::string GetTableName() const override { return "Task"; }

    /// The row whose ID is `key`, or null.
    static const Task* GetSingleData(int key);
    /// Every row in table order; empty when the table is missing.
    static const std::vector<Task>& GetDatas();

    /// Forgets the loaded rows, so that the next lookup reads the table again (another set of
    /// resources). Task records point into the rows: none may be kept across this.
    static void Unload();

private:
    TaskManager() = default;
};

} // namespace mivo
