#pragma once

#include "effects/PooledEffect.h"

namespace mivo {

/// Shards that rain over the screen ("Effect/suipian") until their owner returns the effect to
/// its pool, which hides them.
class SuiPian : public PooledEffect {
public:
    static SuiPian* Get() { return ShowPooled<SuiPian>(); }
    /// Shows the shards at (x, -x) of the UI root's scene, x being the screen centre's x.
    void SetValue();
    void Reset() override;
};

/// Fireworks ("Box/fire_work") in the scene's world, behind the windows, until their owner
/// returns the effect to its pool, which takes them far away and hides them.
class Firework : public PooledEffect {
public:
    static constexpr eng::Vec3 Place{20, -64, 0};
    static constexpr eng::Vec3 Away{5000, 5000, 5000};

    static Firework* Get() { return ShowPooled<Firework>(); }
    void SetValue();
    void Reset() override;
};

} // namespace mivo
