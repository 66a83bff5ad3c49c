#pragma once

#include "core/IPool.h"
#include "core/PoolsMgr.h"
#include "engine/Vec3.h"

#include <memory>
#include <string_view>

namespace eng {
class ParticleEffect;
class ParticleHost;
} // namespace eng

namespace mivo {

/// The base of the pooled particle effects: the effect made from its resource on first use and
/// kept, with its particle systems, for as long as the pooled object lives; each use shows it
/// again, and the object goes back to its pool after its time. UI points become scene points
/// by negating y.
class PooledEffect : public IPool {
public:
    PooledEffect();
    ~PooledEffect() override;

    /// The effect, once made; null before the first use or when its resource is missing.
    eng::ParticleEffect* Visual() const { return effect_.get(); }

    /// A UI point as a point of the effects' scene.
    static eng::Vec3 SceneOf(float x, float y) { return {x, -y, 0}; }

protected:
    /// The effect of `resource`, made on first use with `firstScale`; it joins `host` if it is
    /// not there (a null host leaves it where it is). Null when the resource does not exist.
    eng::ParticleEffect* Show(std::string_view resource, eng::ParticleHost* host, float firstScale = 1);
    /// Adopts an effect made elsewhere, on first use.
    void Adopt(std::unique_ptr<eng::ParticleEffect> effect) { effect_ = std::move(effect); }
    /// Returns this object to its pool after `seconds` (at once without a stage).
    void BackAfter(float seconds);

    std::unique_ptr<eng::ParticleEffect> effect_;
};

/// Takes an effect of type T from its pool and shows it with `args`.
template <class T, class... Args> T* ShowPooled(Args&&... args) {
    T* effect = PoolsMgr::Get<T>();
    effect->SetValue(std::forward<Args>(args)...);
    return effect;
}

} // namespace mivo
