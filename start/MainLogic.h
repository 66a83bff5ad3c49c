#pragma once

#include "core/IMgr.h"
#include "core/MessagerBase.h"

#include <memory>

namespace mivo {

class ExitWindow;
class MainWindow;

/// Opens the main window and the exit window, each created on its first request and reopened
/// afterwards.
class MainLogic : public MessagerBase, public ILogic {
public:
    MainLogic();
    ~MainLogic() override;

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

    /// The main window, created on the first OpenMain.
    std::unique_ptr<MainWindow> Wnd_;
    /// The exit window, created on the first OpenExitWnd.
    std::unique_ptr<ExitWindow> ExitWnd_;
};

} // namespace mivo
