/*
 * Passes the stop window's pointer to OpenOwned when OpenStopWnd arrives, and answers with null.
 */
#include "ui/StopMgr.h"

#include "ui/StopWindow.h"

namespace mivo {

StopMgr::StopMgr() = default;

StopMgr::~StopMgr() = default;

void StopMgr::InitMgr() {
    Bind(MsgID::OpenStopWnd, [this](IMsg* m) { return OpenStopWnd(m); });
}

IMsgRst* StopMgr::OpenStopWnd(IMsg* /*msg*/) {
    OpenOwned(wnd_);
    return nullptr;
}

} // namespace mivo
