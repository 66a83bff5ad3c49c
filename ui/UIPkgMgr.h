#pragma once

#include "core/IMgr.h"

#include <string_view>

namespace mivo {

/// Adds the shared utility package at start-up: the input blocker "_Occlude", the floating
/// labels and the other pieces every window may use.
class UIPkgMgr : public IMgr {
public:
    /// The package every window shares.
    static constexpr std::string_view UtilsPkg = "UI/UtilsPkg";

    UIPkgMgr() = default;
    /// Adds "UI/UtilsPkg".
    void InitMgr() override;
    /// Not supported; nothing calls it.
    void ResetMgr() override {}
};

} // namespace mivo
