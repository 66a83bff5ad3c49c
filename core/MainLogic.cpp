#include "core/MainLogic.h"

#include "core/MsgResults.h"

namespace mivo {

void MainLogic::InitMgr() {
    Bind(MsgID::OpenMain, [this](IMsg* m) { return OpenMain(m); });
    Bind(MsgID::TaskRed, [this](IMsg* m) { return OnTaskRed(m); });
    Bind(MsgID::OpenExitWnd, [this](IMsg* m) { return OnOpenExitWnd(m); });
    Bind(MsgID::SetTx, [this](IMsg* m) { return OnSetTx(m); });
}

IMsgRst* MainLogic::OpenMain(IMsg* /*msg*/) {
    ShowMainWindow();
    return MsgRstInt::One();
}

IMsgRst* MainLogic::OnOpenExitWnd(IMsg* /*msg*/) {
    ShowExitWindow();
    return MsgRstInt::One();
}

IMsgRst* MainLogic::OnTaskRed(IMsg* /*msg*/) {
    return MsgRstInt::One();
}

IMsgRst* MainLogic::OnSetTx(IMsg* /*msg*/) {
    return nullptr;
}

// NOTE: the main and exit windows are created and opened here.
void MainLogic::ShowMainWindow() {}
void MainLogic::ShowExitWindow() {}

} // namespace mivo
