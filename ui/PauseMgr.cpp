/*
 * Answers OpenPauseWnd by opening one of the two windows it owns.
 */
#include "ui/PauseMgr.h"

#include "core/MsgRecords.h"
#include "core/MsgResults.h"
#include "ui/KuboPauseWindow.h"
#include "ui/PauseWindow.h"

namespace mivo {

PauseMgr::PauseMgr() = default;

PauseMgr::~PauseMgr() = default;

void PauseMgr::InitMgr() {
    Bind(MsgID::OpenPauseWnd, [this](IMsg* m) { return OpenPause(m); });
}

IMsgRst* PauseMgr::OpenPause(IMsg* msg) {
    // A null message or one of another type gives null here, and so opens the ordinary pause
    // window, as does a value other than 2.
    const auto* m = dynamic_cast<const MsgInt*>(msg);
    if (m != nullptr && m->Value_ == KuboTag)
        OpenOwned(kuboPauseUi_);
    else
        OpenOwned(ui_);
    return MsgRstInt::One();
}

} // namespace mivo
