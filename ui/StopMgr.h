#pragma once

#include "core/IMgr.h"
#include "core/MessagerBase.h"

namespace mivo {

/// Owns the stop window shown after a long time without input.
/// NOTE: binds nothing yet.
class StopMgr : public MessagerBase, public ILogic {
public:
    StopMgr() = default;
    void InitMgr() override {}
    void ResetMgr() override {}
};

} // namespace mivo
