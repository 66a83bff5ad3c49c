#pragma once

#include "core/IMgr.h"
#include "core/MessagerBase.h"

namespace mivo {

// Answers the start-up question whether the configuration tables are ready. Tables load
// lazily from read-only resources on their first use, so they are ready as soon as this
// manager is up.
class LoadTableMgr : public MessagerBase, public IMgr {
public:
    LoadTableMgr() = default;

    // Marks the tables ready and binds GetTableStatus.
    void InitMgr() override;
    // Drops every binding.
    void ResetMgr() override;

    // The GetTableStatus handler: a bool result holding whether the tables are ready.
    IMsgRst* GetTableStatus(IMsg* msg);

private:
    bool LoadCfgOver_ = false;
};

} // namespace mivo
