/*
 * Draws every number from one function-local Mersenne Twister, so each draw shifts the sequence
 * for all later callers.
 */
#include "engine/Random.h"

#include <cmath>
#include <random>
#include <utility>

namespace eng {

namespace {

std::mt19937& Generator() {
    static std::mt19937 generator{std::random_device{}()};
    return generator;
}

} // namespace

void Random::InitState(std::uint32_t seed) {
    Generator().seed(seed);
}

float Random::Value() {
    // The distribution excludes its upper bound, so the bound sits one float above 1 to let 1
    // itself come up.
    const float v = std::uniform_real_distribution<float>(0.0f, std::nextafter(1.0f, 2.0f))(Generator());
    return v > 1.0f ? 1.0f : v;
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive)
        return minInclusive;
    return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(Generator());
}

float Random::Range(float minInclusive, float maxInclusive) {
    if (maxInclusive < minInclusive)
        std::swap(minInclusive, maxInclusive);
    if (minInclusive == maxInclusive)
        return minInclusive;
    const float t = Value();
    const float v = minInclusive + (maxInclusive - minInclusive) * t;
    // Rounding in the line above can land just past the maximum.
    return v > maxInclusive ? maxInclusive : v;
}

} // namespace eng
