#pragma once

#include "core/IMgr.h"
#include "core/MessagerBase.h"

namespace mivo {

/// Owns the pause window.
/// NOTE: binds nothing yet.
class PauseMgr : public MessagerBase, public IMgr {
public:
    PauseMgr() = default;
    void InitMgr() override {}
    void ResetMgr() override {}
};

} // namespace mivo
