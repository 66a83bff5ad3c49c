#pragma once

#include "core/IMgr.h"

namespace mivo {

/// Loads the UI packages the windows are built from.
/// NOTE: binds nothing yet.
class UIPkgMgr : public IMgr {
public:
    UIPkgMgr() = default;
    void InitMgr() override {}
    void ResetMgr() override {}
};

} // namespace mivo
