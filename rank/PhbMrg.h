#pragma once

#include "core/IMgr.h"
#include "core/MessagerBase.h"

namespace mivo {

/// The leaderboard manager: scores, ranks and the player's profile.
/// NOTE: binds nothing yet.
class PhbMrg : public MessagerBase, public IMgr, public ITime {
public:
    PhbMrg() = default;
    void InitMgr() override {}
    void ResetMgr() override {}
    bool OnUpdate(int tick) override;
};

} // namespace mivo
