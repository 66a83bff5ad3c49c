#pragma once

#include "core/IMgr.h"
#include "core/MessagerBase.h"

namespace mivo {

/// Flies coin icons along curves.
/// NOTE: binds nothing yet.
class BeizerMgr : public MessagerBase, public IMgr, public ITime {
public:
    BeizerMgr() = default;
    void InitMgr() override {}
    void ResetMgr() override {}
    bool OnUpdate(int tick) override;
};

} // namespace mivo
