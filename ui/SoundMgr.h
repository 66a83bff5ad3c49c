#pragma once

#include "core/IMgr.h"
#include "core/MessagerBase.h"

namespace mivo {

/// Plays sound clips while sound is switched on.
/// NOTE: binds nothing yet.
class SoundMgr : public MessagerBase, public IMgr {
public:
    SoundMgr() = default;
    void InitMgr() override {}
    void ResetMgr() override {}
};

} // namespace mivo
