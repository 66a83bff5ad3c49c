#pragma once

#include "toolkit/List.h"
#include "ui/UIBase.h"

#include <string>
#include <vector>

namespace tk {
class Component;
}

namespace mivo {

class TaskData;
class TaskDataMgr;

/// The tasks not yet claimed, one row each with its description, progress bar and reward. A
/// finished task's claim button flies coins to the coin button and credits them; an unfinished
/// one's go-to button starts what advances it (a rewarded video, a share) or closes the window.
class TaskWindow : public UIBase {
public:
    /// Coins each flight shows, and their scale.
    static constexpr int FlightCoins = 8;
    static constexpr float FlightScale = 1.5f;

    std::string PkgName_() const override { return "NewNumo"; }
    std::string WndName_() const override { return "TaskWnd"; }
    void ChangeLge() override;

    /// Lists the keeper's unclaimed tasks again.
    void RefashList();
    /// Shows the tasks of `taskMgr`.
    void Init(TaskDataMgr* taskMgr);

    /// The list of rows; set when the window is built.
    tk::Ref<tk::List> List_;
    /// The records shown: the keeper's show list itself once the window has been refreshed.
    std::vector<TaskData*>* TaskData_ = nullptr;
    /// The keeper, set by the task manager before every refresh.
    TaskDataMgr* TaskMgr_ = nullptr;

protected:
    bool OnOpen() override;
    /// Lets a paused game module go on, then closes.
    bool OnClose() override;

private:
    void RenderRow(int index, tk::Component& row);
    void OnClaim(TaskData& tmp, tk::Component& row);
    void OnGoTo(TaskData& tmp);
    void WatchVideoForCoins();
};

} // namespace mivo
