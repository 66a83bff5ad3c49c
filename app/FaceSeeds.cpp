#include "app/FaceSeeds.h"

#include "face/SeededRandom.h"

#include <charconv>

namespace mivo {

std::optional<std::uint64_t> ParseSeed(std::string_view text) {
    if (text.empty() || text.size() > MaxSeedText)
        return std::nullopt;
    std::uint64_t number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error == std::errc() && end == text.data() + text.size())
        return number;
    return SeededRandom::Fnv1a(text);
}

std::uint64_t BatchFaceSeed(std::uint64_t seed, std::uint64_t index) {
    // The index is mixed before it meets the seed, so that neighbouring batches share no face.
    return SeededRandom(seed ^ SeededRandom(index).Next()).Next();
}

} // namespace mivo
