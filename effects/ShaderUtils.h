#pragma once

#include "core/IMgr.h"

namespace mivo {

/// The button shine and other shader-driven looks.
/// NOTE: binds nothing yet.
class ShaderUtils : public IMgr {
public:
    ShaderUtils() = default;
    void InitMgr() override {}
    void ResetMgr() override {}
};

} // namespace mivo
