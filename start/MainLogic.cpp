/*
 * Answers four bus messages, two of which open a window that is built on first use and then kept,
 * so a later request opens the same object again.
 */
#include "start/MainLogic.h"

#include "core/MsgResults.h"
#include "ui/ExitWindow.h"
#include "ui/MainWindow.h"

namespace mivo {

// Defined here, where MainWindow and ExitWindow are complete types, because the unique_ptr members
// need that to delete them.
MainLogic::MainLogic() = default;
MainLogic::~MainLogic() = default;

void MainLogic::InitMgr() {
    Bind(MsgID::OpenMain, [this](IMsg* m) { return OpenMain(m); });
    Bind(MsgID::TaskRed, [this](IMsg* m) { return OnTaskRed(m); });
    Bind(MsgID::OpenExitWnd, [this](IMsg* m) { return OnOpenExitWnd(m); });
    Bind(MsgID::SetTx, [this](IMsg* m) { return OnSetTx(m); });
}

IMsgRst* MainLogic::OpenMain(IMsg* /*msg*/) {
    if (!Wnd_)
        Wnd_ = std::make_unique<MainWindow>();
    Wnd_->Open();
    return MsgRstInt::One();
}

IMsgRst* MainLogic::OnOpenExitWnd(IMsg* /*msg*/) {
    if (!ExitWnd_)
        ExitWnd_ = std::make_unique<ExitWindow>();
    ExitWnd_->Open();
    return MsgRstInt::One();
}

IMsgRst* MainLogic::OnTaskRed(IMsg* /*msg*/) {
    return MsgRstInt::One();
}

IMsgRst* MainLogic::OnSetTx(IMsg* /*msg*/) {
    return nullptr;
}

} // namespace mivo
