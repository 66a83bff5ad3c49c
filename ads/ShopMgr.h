#pragma once

#include "core/IMgr.h"
#include "core/MessagerBase.h"

namespace mivo {

/// Keeps the coin balance and owns the coin reward windows.
/// NOTE: binds nothing yet.
class ShopMgr : public MessagerBase, public IMgr {
public:
    ShopMgr() = default;
    void InitMgr() override {}
    void ResetMgr() override {}
};

} // namespace mivo
