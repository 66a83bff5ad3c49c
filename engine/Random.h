#pragma once

#include <cstdint>

namespace eng {

/// Uniform random numbers from one shared generator, seeded from the system at start-up.
class Random {
public:
    /// Restarts the generator from a seed; the same seed gives the same numbers (tests).
    static void InitState(std::uint32_t seed);
    /// A number in [0, 1].
    static float Value();
    /// A whole number in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    /// A number in [minInclusive, maxInclusive]; the bounds may come in either order.
    static float Range(float minInclusive, float maxInclusive);
};

} // namespace eng
