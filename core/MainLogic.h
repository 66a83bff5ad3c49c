#pragma once

#include "core/IMgr.h"
#include "core/MessagerBase.h"

namespace mivo {

/// Opens the main window and the exit window, each created on its first request and reopened
/// afterwards.
class MainLogic : public MessagerBase, public ILogic {
public:
    MainLogic() = default;

    /// Binds OpenMain, TaskRed, OpenExitWnd and SetTx.
    void InitMgr() override;
    void ResetMgr() override {}

    /// Opens the main window; answers an integer 1.
    IMsgRst* OpenMain(IMsg* msg);
    /// Opens the exit window; answers an integer 1.
    IMsgRst* OnOpenExitWnd(IMsg* msg);
    /// Answers an integer 1 and changes nothing.
    IMsgRst* OnTaskRed(IMsg* msg);
    /// Answers nothing and changes nothing.
    IMsgRst* OnSetTx(IMsg* msg);

private:
    void ShowMainWindow();
    void ShowExitWindow();
};

} // namespace mivo
