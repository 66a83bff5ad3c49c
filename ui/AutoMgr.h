#pragma once

#include "core/IMgr.h"
#include "core/MessagerBase.h"

namespace mivo {

/// Opens the windows that show themselves after start-up.
/// NOTE: binds nothing yet.
class AutoMgr : public MessagerBase, public IMgr {
public:
    AutoMgr() = default;
    void InitMgr() override {}
    void ResetMgr() override {}
};

} // namespace mivo
