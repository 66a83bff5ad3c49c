#pragma once

#include "core/IMgr.h"
#include "core/MessagerBase.h"

namespace mivo {

/// Shares the app or a picture through the device.
/// NOTE: binds nothing yet.
class ShareMgr : public MessagerBase, public IMgr {
public:
    ShareMgr() = default;
    void InitMgr() override {}
    void ResetMgr() override {}
};

} // namespace mivo
