#pragma once

#include "core/IMgr.h"
#include "core/MessagerBase.h"

namespace mivo {

/// Owns the settings, language and help windows.
/// NOTE: binds nothing yet.
class SettingMgr : public MessagerBase, public IMgr {
public:
    SettingMgr() = default;
    void InitMgr() override {}
    void ResetMgr() override {}
};

} // namespace mivo
