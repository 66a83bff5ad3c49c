#pragma once

#include "core/IMgr.h"
#include "core/MessagerBase.h"

namespace mivo {

/// Shows achievement notices.
/// NOTE: binds nothing yet.
class ChengjiuMgr : public MessagerBase, public IMgr {
public:
    ChengjiuMgr() = default;
    void InitMgr() override {}
    void ResetMgr() override {}
};

} // namespace mivo
