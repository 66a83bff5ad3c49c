#pragma once

#include "effects/PooledEffect.h"

#include <string_view>

namespace mivo {

/// A burst of stars ("Box/star_tx") at a point of the UI root's scene, scaled by (x, y); back in
/// its pool after 1 s.
class StarEffect : public PooledEffect {
public:
    static constexpr float Seconds = 1;

    static StarEffect* Get(eng::Vec3 pos, float x, float y) { return ShowPooled<StarEffect>(pos, x, y); }
    void SetValue(eng::Vec3 pos, float x, float y);
    void Reset() override {}

protected:
    virtual std::string_view Resource() const { return "Box/star_tx"; }
};

/// A party popper ("Box/lipao"): confetti shot upwards, shown like the star burst.
class Lipao : public StarEffect {
public:
    static Lipao* Get(eng::Vec3 pos, float x, float y) { return ShowPooled<Lipao>(pos, x, y); }

protected:
    std::string_view Resource() const override { return "Box/lipao"; }
};

} // namespace mivo
