/*
 * Answers GetTableStatus from a flag that InitMgr raises before binding the handler; ResetMgr
 * unbinds but leaves the flag set.
 */
#include "data/LoadTableMgr.h"

#include "core/MsgResults.h"

namespace mivo {

void LoadTableMgr::InitMgr() {
    LoadCfgOver_ = true;
    Bind(MsgID::GetTableStatus, [this](IMsg* msg) { return GetTableStatus(msg); });
}

void LoadTableMgr::ResetMgr() {
    UnbindAll();
}

IMsgRst* LoadTableMgr::GetTableStatus(IMsg* /*msg*/) {
    return MsgRstBool::Get(LoadCfgOver_);
}

} // namespace mivo
