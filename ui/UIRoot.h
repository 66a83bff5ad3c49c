#pragma once

#include "core/IMgr.h"
#include "core/MessagerBase.h"

namespace mivo {

/// The root of the window stack: keeps the open windows in creation order and ticks them.
/// NOTE: binds nothing yet.
class UIRoot : public MessagerBase, public IMgr, public ITime {
public:
    UIRoot() = default;
    void InitMgr() override {}
    void ResetMgr() override {}
    bool OnUpdate(int tick) override;
};

} // namespace mivo
