#pragma once

#include "core/IMgr.h"
#include "core/MessagerBase.h"

namespace mivo {

/// Decides when to ask for a rating and owns the rating window.
/// NOTE: binds nothing yet.
class GoodMgr : public MessagerBase, public IMgr, public ITime {
public:
    GoodMgr() = default;
    void InitMgr() override {}
    void ResetMgr() override {}
    bool OnUpdate(int tick) override;
};

} // namespace mivo
