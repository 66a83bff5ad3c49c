/*
 * Gives static access to one shared table instance; Unload drops the rows and the key map
 * together, so that neither is left describing data the other lost.
 */
#include "tasks/TaskManager.h"

namespace mivo {

TaskManager& TaskManager::instance() {
    static TaskManager mInstance;
    return mInstance;
}

const Task* TaskManager::GetSingleData(int key) {
    return instance().GetSingleData_(key);
}

const std::vector<Task>& TaskManager::GetDatas() {
    static const std::vector<Task> none;
    const std::vector<Task>* rows = instance().GetData_();
    return rows != nullptr ? *rows : none;
}

void TaskManager::Unload() {
    instance().array.reset();
    instance().mKeyItemMap.clear();
}

} // namespace mivo
