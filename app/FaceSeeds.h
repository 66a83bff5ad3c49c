#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace mivo {

/// The seed a text names: a whole number below 2^64 stands for itself, any other text of at most
/// MaxSeedText bytes for its 64-bit FNV-1a hash, so that "alice" is the same face everywhere.
/// Nullopt for an empty or longer text.
std::optional<std::uint64_t> ParseSeed(std::string_view text);
inline constexpr std::size_t MaxSeedText = 256;

/// The seed of face `index` of the batch of `seed`. Every face of a batch has its own, so a
/// slice of a batch is rendered without the faces before it, and the first face of the batch of
/// N is the face a URL with seed N names.
std::uint64_t BatchFaceSeed(std::uint64_t seed, std::uint64_t index);

} // namespace mivo
