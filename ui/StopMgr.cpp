#include "ui/StopMgr.h"

#include "ui/StopWindow.h"

namespace mivo {

StopMgr::StopMgr() = default;

StopMgr::~StopMgr() = default;

void StopMgr::InitMgr() {
    Bind(MsgID::OpenStopWnd, [this](IMsg* m) { return OpenStopWnd(m); });
}

IMsgRst* StopMgr::OpenStopWnd(IMsg* /*msg*/) {
    if (!wnd_)
        wnd_ = std::make_unique<StopWindow>();
    wnd_->Open();
    return nullptr;
}

} // namespace mivo
