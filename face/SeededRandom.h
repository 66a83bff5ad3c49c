#pragma once

#include <cstdint>
#include <string_view>

namespace mivo {

/// A random number generator whose numbers depend on nothing but its seed: SplitMix64
/// (Steele, Lea and Flood, "Fast splittable pseudorandom number generators", 2014), written out
/// so that a seed gives the same numbers with every compiler and standard library. Whole numbers
/// in a range come from plain rejection, never from floating point, for the same reason.
class SeededRandom {
public:
    explicit SeededRandom(std::uint64_t seed) : state_(seed) {}

    /// A generator for one named purpose: the seed mixed with the name, so that what one purpose
    /// draws never shifts what another draws.
    SeededRandom(std::uint64_t seed, std::string_view purpose) : state_(seed ^ Fnv1a(purpose)) {}

    /// The next 64 random bits.
    std::uint64_t Next() {
        std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30U)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27U)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31U);
    }

    /// A whole number in [0, n), each equally likely; 0 when n is 0.
    std::uint64_t Below(std::uint64_t n) {
        if (n == 0)
            return 0;
        // The largest multiple of n that 64 bits hold: numbers at or above it would favour the
        // low remainders.
        const std::uint64_t limit = UINT64_MAX - UINT64_MAX % n;
        std::uint64_t x = Next();
        while (x >= limit)
            x = Next();
        return x % n;
    }

    /// True with a chance of `percent` in a hundred.
    bool Chance(int percent) { return static_cast<std::int64_t>(Below(100)) < percent; }

    /// 64-bit FNV-1a of a text: a fixed hash, unlike std::hash.
    static constexpr std::uint64_t Fnv1a(std::string_view text) {
        std::uint64_t hash = 0xcbf29ce484222325ULL;
        for (const char c : text) {
            hash ^= static_cast<unsigned char>(c);
            hash *= 0x100000001b3ULL;
        }
        return hash;
    }

private:
    std::uint64_t state_;
};

} // namespace mivo
