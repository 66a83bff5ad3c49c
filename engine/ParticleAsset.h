#pragma once

#include "engine/Json.h"
#include "engine/ParticleShape.h"
#include "engine/Texture.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

/// A value over a particle's life: keys of (fraction of life 0..1, value), linear in between.
/// Without keys the value is 1 throughout.
class ParticleCurve {
public:
    static constexpr int MaxKeys = 8;
    struct Key {
        float t = 0;
        float value = 1;
    };
    /// Adds a key; keys must come in time order, and keys beyond MaxKeys are ignored.
    void Add(float t, float value);
    /// The value at a fraction of life (clamped to 0..1).
    float Evaluate(float t) const;
    int Count() const { return count_; }

private:
    std::array<Key, MaxKeys> keys_{};
    int count_ = 0;
};

/// A range a value is drawn from uniformly.
struct ParticleRange {
    float min = 0;
    float max = 0;
};

/// Where an emitter places new particles, around its offset.
enum class EmitShape : std::uint8_t { Point, Circle, Ring, Rect, Line };

/// Whether live particles move with the effect or stay where they were emitted.
enum class SimulationSpace : std::uint8_t { Local, World };

/// One timed burst of particles.
struct ParticleBurst {
    float time = 0;
    int count = 0;
};

/// One emitter of an effect resource; see docs/effects.md for the file format.
struct EmitterSpec {
    std::string name;
    float offsetX = 0, offsetY = 0; ///< where the emitter sits in the effect, scene units
    SimulationSpace space = SimulationSpace::Local;
    float delay = 0;         ///< seconds before emission starts
    float duration = 1;      ///< seconds of one emission cycle
    bool loop = false;       ///< start the cycle again when it ends
    bool playOnAwake = true; ///< play when the effect is created or activated
    std::vector<ParticleBurst> bursts;
    float rate = 0;                   ///< particles per second during the cycle
    int maxParticles = 100;           ///< live particles at most (clamped to MaxPerSystem)
    ParticleRange lifetime{1, 1};     ///< seconds
    ParticleRange speed{0, 0};        ///< scene units per second
    float direction = 90;             ///< degrees, counter-clockwise from +x (90 is up)
    float spread = 360;               ///< degrees around the direction
    float gravityX = 0, gravityY = 0; ///< scene units per second squared
    float drag = 0;                   ///< fraction of the speed lost per second
    EmitShape emitShape = EmitShape::Point;
    float emitWidth = 0, emitHeight = 0; ///< radius (circle, ring), or width and height
    ParticleShape shape = ParticleShape::Circle;
    std::string picture; ///< item url ("ui://Pkg/item") for ParticleShape::Picture
    bool tint = false;   ///< pictures: drawn in the particle's colour instead of their own
    std::vector<ColorF> colors{ColorF{1, 1, 1, 1}}; ///< start colours, one picked per particle
    ParticleRange size{10, 10};                     ///< scene units
    ParticleCurve sizeOverLife;
    ParticleCurve alphaOverLife;
    ParticleRange rotation{0, 0}; ///< start angle, degrees
    ParticleRange spin{0, 0};     ///< degrees per second
    float stretch = 0;            ///< sparks: extra length per 100 units per second of speed
    float flutter = 0;            ///< confetti: turns per second of its tumbling
};

/// The trail a moving effect leaves behind it.
struct TrailSpec {
    float time = 0.3f;        ///< seconds a point of the trail lives
    float width = 10;         ///< scene units at the head
    float endWidth = 0;       ///< at the tail
    ColorF color{1, 1, 1, 1}; ///< at the head
    float endAlpha = 0;       ///< the colour's alpha at the tail
    float minDistance = 2;    ///< the head moves this far before a new point is added
};

/// An effect resource: emitters and an optional trail, read from a JSON file under assets/
/// (docs/effects.md). Immutable once loaded, shared by every effect made from it.
class ParticleAsset {
public:
    /// Live particles one emitter keeps at most, whatever its file says.
    static constexpr int MaxPerSystem = 1000;

    /// The resource at a path ("Effect/flareStar"), loaded once and shared; null (logged) when
    /// it does not exist or is not an effect.
    static std::shared_ptr<const ParticleAsset> Load(std::string_view resource);
    /// Reads an effect from JSON; problems are logged naming `where` and the member, and the
    /// member keeps its default.
    static std::shared_ptr<const ParticleAsset> Parse(const Json& json, std::string_view where);
    /// The same from the text of a resource file; null (logged) when it is not JSON or nests
    /// deeper than MaxJsonDepth.
    static std::shared_ptr<const ParticleAsset> ParseText(std::string_view text, std::string_view where);
    /// Forgets the loaded resources (tests that write their own).
    static void ClearCache();

    const std::string& Name() const { return name_; }
    /// Every emitter, children flattened after their parent, in file order.
    const std::vector<EmitterSpec>& Emitters() const { return emitters_; }
    bool HasTrail() const { return hasTrail_; }
    const TrailSpec& Trail() const { return trail_; }

private:
    std::string name_;
    std::vector<EmitterSpec> emitters_;
    TrailSpec trail_;
    bool hasTrail_ = false;
};

} // namespace eng
