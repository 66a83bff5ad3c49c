#include "app/FaceSeeds.h"

#include <charconv>

namespace mivo {

namespace {

// SplitMix64's finaliser: every input bit reaches every output bit, so neighbouring seeds and
// indices give unrelated faces.
constexpr std::uint64_t Mix(std::uint64_t x) {
    x ^= x >> 30;
    x *= 0xbf58476d1ce4e5b9ULL;
    x ^= x >> 27;
    x *= 0x94d049bb133111ebULL;
    x ^= x >> 31;
    return x;
}

constexpr std::uint64_t Golden = 0x9e3779b97f4a7c15ULL;

} // namespace

// FNV-1a, 64 bits: fixed by its definition, so a text names the same face on every machine.
std::uint64_t StableTextHash(std::string_view text) {
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (const char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

std::optional<std::uint64_t> ParseSeed(std::string_view text) {
    if (text.empty() || text.size() > MaxSeedText)
        return std::nullopt;
    std::uint64_t number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error == std::errc() && end == text.data() + text.size())
        return number;
    return StableTextHash(text);
}

std::uint64_t BatchFaceSeed(std::uint64_t seed, std::uint64_t index) {
    return Mix(seed + (index + 1) * Golden);
}

} // namespace mivo
