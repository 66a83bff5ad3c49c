#pragma once

#include "effects/PooledEffect.h"

#include <string_view>

namespace mivo {

/// Confetti streamers shot from one side of the screen for a win: the resource that the
/// "effects" table names for the side, shown at a point of the UI root's scene and scaled by
/// (x, y); back in its pool, hidden, after 30 s. Without a table row there is nothing to show.
class VictoryEffect : public PooledEffect {
public:
    static constexpr float Seconds = 30;

    void SetValue(eng::Vec3 pos, float x, float y);
    /// Hides the streamers.
    void Reset() override;

protected:
    /// The effect's name in the "effects" table.
    virtual std::string_view EffectName() const = 0;
};

class Victory_Left : public VictoryEffect {
public:
    static constexpr std::string_view Name = "通用-喷彩带-左";
    static Victory_Left* Get(eng::Vec3 pos, float x, float y) { return ShowPooled<Victory_Left>(pos, x, y); }

protected:
    std::string_view EffectName() const override { return Name; }
};

class Victory_Right : public VictoryEffect {
public:
    static constexpr std::string_view Name = "通用-喷彩带-右";
    static Victory_Right* Get(eng::Vec3 pos, float x, float y) {
        return ShowPooled<Victory_Right>(pos, x, y);
    }

protected:
    std::string_view EffectName() const override { return Name; }
};

} // namespace mivo
