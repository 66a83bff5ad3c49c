/*
 * Runs the particles of one emitter: they are born from timed bursts and a steady rate, move under
 * gravity and drag, and die of age. Simulate first ages what is alive and then emits for the same
 * span, so a new particle is not aged in the step of its birth. The live particles are the first
 * count_ entries of an array sized once. A counter shared by all systems caps the total, so
 * whatever changes count_ has to keep liveParticles in step.
 */
#include "engine/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace eng {

namespace {

int liveParticles = 0;

constexpr float DegToRad = std::numbers::pi_v<float> / 180.0f;

} // namespace

int ParticleSystem::LiveParticles() {
    return liveParticles;
}

// Keeps a pointer to the spec, which has to outlive the system; ParticleEffect holds the asset for
// as long as its systems. A seed of 0 is replaced because xorshift started at 0 yields nothing but
// 0.
ParticleSystem::ParticleSystem(const EmitterSpec& spec, std::uint32_t seed)
    : spec_(&spec), particles_(static_cast<std::size_t>(std::max(spec.maxParticles, 0))),
      random_(seed != 0 ? seed : 0x9E3779B9u) {}

ParticleSystem::~ParticleSystem() {
    ReleaseAll();
}

ParticleSystem::ParticleSystem(ParticleSystem&& other) noexcept
    : spec_(other.spec_), particles_(std::move(other.particles_)), count_(other.count_),
      random_(other.random_), startColor_(other.startColor_), playing_(other.playing_), time_(other.time_),
      rateCarry_(other.rateCarry_), nextBurst_(other.nextBurst_) {
    // The particles now belong to the new object and the total is unchanged; with its count left
    // in place, the old object's destructor would subtract them a second time.
    other.count_ = 0;
}

void ParticleSystem::ReleaseAll() {
    liveParticles -= count_;
    count_ = 0;
}

float ParticleSystem::Random01() {
    // xorshift32: each system has its own stream, so effects replay alike for one seed.
    random_ ^= random_ << 13;
    random_ ^= random_ >> 17;
    random_ ^= random_ << 5;
    // The upper 24 bits fit a float exactly, so the result starts at 0 and stays below 1.
    return static_cast<float>(random_ >> 8) / static_cast<float>(1u << 24);
}

float ParticleSystem::Between(ParticleRange range) {
    return range.min + (range.max - range.min) * Random01();
}

void ParticleSystem::Play() {
    if (playing_)
        return;
    playing_ = true;
    time_ = 0;
    rateCarry_ = 0;
    nextBurst_ = 0;
}

void ParticleSystem::Stop(ParticleStop how) {
    playing_ = false;
    if (how == ParticleStop::StopEmittingAndClear)
        Clear();
}

void ParticleSystem::Clear() {
    ReleaseAll();
}

void ParticleSystem::Simulate(float seconds, const EffectPlacement& placement) {
    // Written as a negation so that NaN is turned away along with zero and negative steps.
    if (!(seconds > 0))
        return;
    Age(seconds, placement);
    if (playing_)
        RunEmission(seconds, placement);
}

void ParticleSystem::Age(float seconds, const EffectPlacement& placement) {
    const EmitterSpec& s = *spec_;
    // Drag 3 over 0.5 s would give 1 - 1.5 = -0.5; held at 0, the particle stops instead of flying
    // backwards.
    const float keep = std::max(0.0f, 1.0f - s.drag * seconds);
    // World-space particles carry the effect's scale in their positions, so gravity does too.
    const bool world = s.space == SimulationSpace::World;
    const float gx = world ? s.gravityX * placement.scaleX : s.gravityX;
    const float gy = world ? s.gravityY * placement.scaleY : s.gravityY;
    for (int i = 0; i < count_;) {
        Particle& p = particles_[static_cast<std::size_t>(i)];
        p.age += seconds;
        if (p.age >= p.life) {
            // The last live particle takes the place of the one that died.
            p = particles_[static_cast<std::size_t>(--count_)];
            --liveParticles;
            // i stays put, since the particle moved into this slot has not been aged yet.
            continue;
        }
        p.vx = (p.vx + gx * seconds) * keep;
        p.vy = (p.vy + gy * seconds) * keep;
        p.x += p.vx * seconds;
        p.y += p.vy * seconds;
        p.rotation += p.spin * seconds;
        ++i;
    }
}

void ParticleSystem::RunEmission(float seconds, const EffectPlacement& placement) {
    const EmitterSpec& s = *spec_;
    float remaining = seconds;
    // A looping system may cross the end of its cycle within one step; each cycle emits its own.
    while (remaining > 0 && playing_) {
        // The delay is waited once, as a new cycle starts at time_ = delay. With delay 1, duration
        // 2 and loop, a first step of 3.5 s is split into 3 s up to the end of the cycle and 0.5 s
        // of the next.
        const float cycleEnd = s.delay + s.duration;
        const float step = std::min(remaining, std::max(cycleEnd - time_, 0.0f));
        const float from = time_ - s.delay;
        time_ += step;
        remaining -= step;
        const float to = time_ - s.delay;
        while (nextBurst_ < s.bursts.size() && s.bursts[nextBurst_].time <= to) {
            Emit(s.bursts[nextBurst_].count, placement);
            ++nextBurst_;
        }
        if (to > 0 && s.rate > 0) {
            // Time spent in the delay does not count, hence the max. The fraction is carried over:
            // rate 10 for 0.25 s gives 2.5, so 2 are emitted and 0.5 waits for the next step.
            rateCarry_ += s.rate * (to - std::max(from, 0.0f));
            // No more than the system holds can be emitted, and a count out of an int's range
            // cannot be converted: a huge rate from a file emits as many as fit.
            const float due = std::floor(rateCarry_);
            const float room = static_cast<float>(particles_.size());
            const bool fits = due < room;
            rateCarry_ = fits ? rateCarry_ - due : 0.0f;
            Emit(fits ? static_cast<int>(due) : static_cast<int>(particles_.size()), placement);
        }
        if (time_ >= cycleEnd) {
            if (!s.loop) {
                playing_ = false;
            } else {
                time_ = s.delay;
                nextBurst_ = 0;
                // A cycle without length would never let the loop end.
                if (step <= 0 && remaining > 0)
                    break;
            }
        }
    }
}

void ParticleSystem::Emit(int count, const EffectPlacement& placement) {
    for (int i = 0; i < count; ++i) {
        if (count_ >= static_cast<int>(particles_.size()) || liveParticles >= MaxLiveParticles)
            return;
        EmitOne(placement);
    }
}

void ParticleSystem::EmitOne(const EffectPlacement& placement) {
    const EmitterSpec& s = *spec_;
    Particle p;
    float ex = 0, ey = 0;
    switch (s.emitShape) {
    case EmitShape::Point:
        break;
    case EmitShape::Circle:
    case EmitShape::Ring: {
        const float angle = Random01() * 2 * std::numbers::pi_v<float>;
        // The square root spreads particles evenly over the disc: a quarter of its area lies
        // within half the radius, and sqrt(0.25) = 0.5.
        const float radius =
            s.emitShape == EmitShape::Ring ? s.emitWidth : s.emitWidth * std::sqrt(Random01());
        ex = std::cos(angle) * radius;
        ey = std::sin(angle) * radius;
        break;
    }
    case EmitShape::Rect:
        ex = (Random01() - 0.5f) * s.emitWidth;
        ey = (Random01() - 0.5f) * s.emitHeight;
        break;
    case EmitShape::Line:
        ex = (Random01() - 0.5f) * s.emitWidth;
        break;
    }
    const float angle = (s.direction + (Random01() - 0.5f) * s.spread) * DegToRad;
    const float speed = Between(s.speed);
    p.x = s.offsetX + ex;
    p.y = s.offsetY + ey;
    p.vx = std::cos(angle) * speed;
    p.vy = std::sin(angle) * speed;
    p.life = Between(s.lifetime);
    p.size = Between(s.size);
    p.rotation = Between(s.rotation);
    p.spin = Between(s.spin);
    p.phase = Random01();
    if (startColor_) {
        p.color = *startColor_;
    } else {
        // With three colours, 0.7 gives 2.1 and so index 2. The list must not be empty, or size()
        // - 1 would wrap around. A set startColor_ skips this draw, which shifts the random
        // numbers that follow.
        const auto pick = std::min(static_cast<std::size_t>(Random01() * static_cast<float>(s.colors.size())),
                                   s.colors.size() - 1);
        p.color = s.colors[pick];
    }
    // Local particles are stored unscaled. A mirrored effect, scaleX = -1, flips position and
    // velocity here, while the size takes the mean of the absolute scales and so does not turn
    // negative.
    if (s.space == SimulationSpace::World) {
        // Placed now: the particle stays where it was emitted when the effect moves on.
        const float scale = (std::abs(placement.scaleX) + std::abs(placement.scaleY)) / 2;
        p.x = placement.x + p.x * placement.scaleX;
        p.y = placement.y + p.y * placement.scaleY;
        p.vx *= placement.scaleX;
        p.vy *= placement.scaleY;
        p.size *= scale;
    }
    particles_[static_cast<std::size_t>(count_++)] = p;
    ++liveParticles;
}

} // namespace eng
