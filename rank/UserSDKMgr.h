#pragma once

#include "core/IMgr.h"

namespace mivo {

/// Signs the player in to the game services.
/// NOTE: binds nothing yet.
class UserSDKMgr : public IMgr {
public:
    UserSDKMgr() = default;
    void InitMgr() override {}
    void ResetMgr() override {}
};

} // namespace mivo
