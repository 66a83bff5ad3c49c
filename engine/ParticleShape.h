#pragma once

#include <cstdint>

namespace eng {

/// What one particle looks like: a built-in shape or a picture of a UI package. Glow is a disc
/// that fades out towards its edge, Sparkle a four-pointed twinkle, Confetti a paper strip,
/// Spark a streak along the particle's flight.
enum class ParticleShape : std::uint8_t {
    Circle,
    Glow,
    Star,
    Sparkle,
    Square,
    Confetti,
    Spark,
    Ring,
    Heart,
    Picture,
};

/// Number of built-in shapes (every shape but Picture).
inline constexpr int BuiltInParticleShapes = static_cast<int>(ParticleShape::Picture);

} // namespace eng
