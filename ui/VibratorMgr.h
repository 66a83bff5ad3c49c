#pragma once

#include "core/IMgr.h"
#include "core/MessagerBase.h"

namespace mivo {

/// Vibrates the device while vibration is switched on.
/// NOTE: binds nothing yet.
class VibratorMgr : public MessagerBase, public IMgr {
public:
    VibratorMgr() = default;
    void InitMgr() override {}
    void ResetMgr() override {}
};

} // namespace mivo
