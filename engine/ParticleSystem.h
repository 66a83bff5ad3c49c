#pragma once

#include "engine/ParticleAsset.h"
#include "engine/Texture.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace eng {

/// One live particle, in the coordinates of its system's space (scene units, y up).
struct Particle {
    float x = 0, y = 0;
    float vx = 0, vy = 0;
    float age = 0, life = 1;
    float size = 1;     ///< start size; the size over life multiplies it
    float rotation = 0; ///< degrees, counter-clockwise
    float spin = 0;     ///< degrees per second
    float phase = 0;    ///< confetti: where in its tumble the particle started, in turns
    ColorF color;
};

/// Where the effect that owns a system is placed in its parent's space.
struct EffectPlacement {
    float x = 0, y = 0;
    float scaleX = 1, scaleY = 1;
};

/// How Stop leaves the live particles.
enum class ParticleStop : std::uint8_t {
    StopEmitting,         ///< live particles fly on until their lifetime ends
    StopEmittingAndClear, ///< live particles go at once
};

/// The running state of one emitter: its emission clock and its live particles, kept in a
/// fixed array made at construction, so simulating allocates nothing. Particles of every
/// system together are capped at MaxLiveParticles; emission beyond it is dropped.
class ParticleSystem {
public:
    /// Live particles of all systems together at most.
    static constexpr int MaxLiveParticles = 8000;
    /// Live particles of all systems together now.
    static int LiveParticles();

    ParticleSystem(const EmitterSpec& spec, std::uint32_t seed);
    ~ParticleSystem();
    ParticleSystem(ParticleSystem&& other) noexcept;
    ParticleSystem& operator=(ParticleSystem&&) = delete;
    ParticleSystem(const ParticleSystem&) = delete;
    ParticleSystem& operator=(const ParticleSystem&) = delete;

    /// Starts an emission cycle from its beginning (bursts fire again); a system that is
    /// already playing goes on as it is.
    void Play();
    void Stop(ParticleStop how = ParticleStop::StopEmitting);
    /// Removes every live particle.
    void Clear();
    /// True while emitting.
    bool IsPlaying() const { return playing_; }
    /// True while emitting or while particles are alive.
    bool IsAlive() const { return playing_ || count_ > 0; }

    /// Gives new particles this colour instead of the resource's colours.
    void SetStartColor(ColorF color) { startColor_ = color; }
    /// The colour new particles get, when one was set.
    const std::optional<ColorF>& StartColor() const { return startColor_; }

    /// Advances by `seconds`: ages and moves the live particles, then emits. World-space
    /// particles are emitted where `placement` puts the emitter; local ones are kept relative
    /// to the effect and placed when drawn. Nothing happens for 0 seconds or less.
    void Simulate(float seconds, const EffectPlacement& placement);

    const EmitterSpec& Spec() const { return *spec_; }
    /// The live particles (their order is not meaningful).
    std::span<const Particle> Particles() const {
        return {particles_.data(), static_cast<std::size_t>(count_)};
    }
    /// Seconds into the current emission cycle (the delay included).
    float Time() const { return time_; }

private:
    float Random01();
    float Between(ParticleRange range);
    void Emit(int count, const EffectPlacement& placement);
    void EmitOne(const EffectPlacement& placement);
    void Age(float seconds, const EffectPlacement& placement);
    void RunEmission(float seconds, const EffectPlacement& placement);
    void ReleaseAll();

    const EmitterSpec* spec_;
    std::vector<Particle> particles_;
    int count_ = 0;
    std::uint32_t random_;
    std::optional<ColorF> startColor_;
    bool playing_ = false;
    float time_ = 0;
    float rateCarry_ = 0;
    std::size_t nextBurst_ = 0;
};

} // namespace eng
