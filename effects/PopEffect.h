#pragma once

#include "effects/PooledEffect.h"

#include <string_view>

namespace mivo {

/// A bubble that bursts ("Effect/shootPop") at a UI point, the resource shown at 0.04 of its
/// size; back in its pool after 1 s.
class ShootPop : public PooledEffect {
public:
    static constexpr float Seconds = 1;
    static constexpr float ResourceScale = 0.04f;

    static ShootPop* Get(float x, float y, float z) { return ShowPooled<ShootPop>(x, y, z); }
    void SetValue(float x, float y, float z);
    void Reset() override {}

protected:
    virtual std::string_view Resource() const { return "Effect/shootPop"; }
};

/// A drop that splashes ("Effect/dropPop"), shown like the bursting bubble.
class DropPop : public ShootPop {
public:
    static DropPop* Get(float x, float y, float z) { return ShowPooled<DropPop>(x, y, z); }

protected:
    std::string_view Resource() const override { return "Effect/dropPop"; }
};

} // namespace mivo
