#pragma once

#include "core/IMgr.h"
#include "core/MessagerBase.h"

namespace mivo {

/// Passes usage events to the analytics service.
/// NOTE: binds nothing yet.
class AnalyseMgr : public MessagerBase, public IMgr {
public:
    AnalyseMgr() = default;
    void InitMgr() override {}
    void ResetMgr() override {}
};

} // namespace mivo
