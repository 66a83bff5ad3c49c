#pragma once

#include "engine/ParticleAsset.h"
#include "engine/ParticleSystem.h"
#include "engine/ParticleTrail.h"
#include "engine/Vec3.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace eng {

class ParticleEffect;

/// A place effects live in and are drawn from: the display object of a UI root, a holder in a
/// window, the scene's world. It learns of every effect that joins or leaves it; an effect
/// leaves its host when it is destroyed, and a host that goes first lets its effects go.
class ParticleHost {
public:
    ParticleHost() = default;
    ParticleHost(const ParticleHost&) = delete;
    ParticleHost& operator=(const ParticleHost&) = delete;
    virtual ~ParticleHost();

    /// The effects in the host, in the order they joined (drawn in that order).
    const std::vector<ParticleEffect*>& Effects() const { return effects_; }
    /// Advances every active effect of the host by `seconds`.
    void SimulateEffects(float seconds);
    /// True when an active effect has something to show.
    bool AnyVisible() const;

protected:
    /// Runs after an effect joined.
    virtual void OnEffectAdded(ParticleEffect& /*effect*/) {}

private:
    friend class ParticleEffect;
    void Add(ParticleEffect& effect);
    void Remove(ParticleEffect& effect);

    std::vector<ParticleEffect*> effects_;
};

/// An effect made from a resource, as a scene object of its own: a local position and scale in
/// its host's space (scene units, y up), an active flag, the particle systems of its emitters
/// and, when the resource has one, a trail.
class ParticleEffect {
public:
    /// Makes the systems of `asset`; particle streams start from `seed` (0: from the shared
    /// random numbers).
    explicit ParticleEffect(std::shared_ptr<const ParticleAsset> asset, std::uint32_t seed = 0);
    ~ParticleEffect();
    ParticleEffect(const ParticleEffect&) = delete;
    ParticleEffect& operator=(const ParticleEffect&) = delete;

    /// The effect of a resource ("Effect/flareStar"); null (logged) when there is none. Systems
    /// that play on awake are playing.
    static std::unique_ptr<ParticleEffect> Instantiate(std::string_view resource);
    static std::unique_ptr<ParticleEffect> Instantiate(std::shared_ptr<const ParticleAsset> asset);

    const ParticleAsset& Asset() const { return *asset_; }

    /// Joins a host (null: none); the position stays as it is, in the new host's space.
    void SetParent(ParticleHost* host);
    ParticleHost* Parent() const { return parent_; }

    Vec3 LocalPosition() const { return position_; }
    void SetLocalPosition(Vec3 position) { position_ = position; }
    Vec3 LocalScale() const { return scale_; }
    void SetLocalScale(Vec3 scale) { scale_ = scale; }
    /// An inactive effect neither moves nor shows. Activating it plays the systems that play
    /// on awake.
    void SetActive(bool active);
    bool ActiveSelf() const { return active_; }

    /// Every particle system of the effect, its children's included, in resource order.
    std::vector<ParticleSystem>& Systems() { return systems_; }
    const std::vector<ParticleSystem>& Systems() const { return systems_; }
    /// The first particle system, or null when the resource has none.
    ParticleSystem* FirstSystem() { return systems_.empty() ? nullptr : &systems_.front(); }
    /// The trail, or null when the resource has none.
    ParticleTrail* Trail() { return trail_ ? &*trail_ : nullptr; }
    const ParticleTrail* Trail() const { return trail_ ? &*trail_ : nullptr; }

    void Play();
    void Stop(ParticleStop how = ParticleStop::StopEmitting);
    /// Stops every system, clears them and plays them again from the start.
    void Replay();
    /// Advances the systems and the trail by `seconds` (inactive effects stand still).
    void Simulate(float seconds);
    /// True while active with live particles, emission or trail points.
    bool IsVisible() const;
    /// Where the effect is placed in its host's space.
    EffectPlacement Placement() const { return {position_.x, position_.y, scale_.x, scale_.y}; }

private:
    friend class ParticleHost;
    void PlayOnAwake();

    std::shared_ptr<const ParticleAsset> asset_;
    std::vector<ParticleSystem> systems_;
    std::optional<ParticleTrail> trail_;
    ParticleHost* parent_ = nullptr;
    Vec3 position_;
    Vec3 scale_{1, 1, 1};
    bool active_ = true;
};

} // namespace eng
