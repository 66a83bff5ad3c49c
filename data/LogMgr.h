#pragma once

#include "core/IMgr.h"
#include "core/MessagerBase.h"

namespace mivo {

/// Collects usage and error logs and sends them to the log endpoints.
/// NOTE: binds nothing yet.
class LogMgr : public MessagerBase, public IMgr {
public:
    LogMgr() = default;
    void InitMgr() override {}
    void ResetMgr() override {}
};

} // namespace mivo
