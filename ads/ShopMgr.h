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

    /// The free coins a rewarded video gives now: 100, 5 more for each rewarded video of this
    /// run that earned its reward, at most 120.
    static int FreeGetCoins();
};

} // namespace mivo
