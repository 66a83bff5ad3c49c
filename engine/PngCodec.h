#pragma once

#include "engine/Texture.h"
#include "engine/ThreadScratch.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace eng {

/// Which row filters the encoder may choose from.
enum class PngFilter : std::uint8_t {
    None,    ///< no filtering: fastest, files a few percent larger
    Adaptive ///< the encoder picks the best filter per row
};

/// Encoder settings. The defaults are the fast ones used for captures and drawn faces: level 1
/// without row filters, written by whole-buffer deflate, encodes a 512 x 512 face about ten
/// times faster than zlib level 6 with adaptive filters, for files smaller still (flat colours
/// compress best unfiltered).
struct PngOptions {
    int compressionLevel = 1; ///< zlib level 0..9
    PngFilter filter = PngFilter::None;
    /// Whether this thread keeps the encoder's buffers for its next picture (unfiltered only):
    /// worth it for a thread that encodes picture after picture, not for a capture now and then.
    ScratchUse buffers = ScratchUse::Released;

    /// The fast settings (the default).
    static PngOptions Fast() { return {}; }
    /// Smaller files for images that are written once and kept.
    static PngOptions Small() { return {6, PngFilter::Adaptive}; }
};

/// What a decode may cost, checked against the header before any pixel memory is taken, so
/// that a hostile or mistaken header cannot make us allocate gigabytes.
struct PngLimits {
    /// Largest width and height accepted.
    std::uint32_t maxSide = 16384;
    /// Largest number of pixels accepted; each takes 4 bytes once decoded. The default, 64
    /// million (256 MiB), holds any screen capture.
    std::uint64_t maxPixels = std::uint64_t{1} << 26;

    /// At most `side` x `side` pixels: for pictures of a known size, such as thumbnails.
    static PngLimits Square(std::uint32_t side) { return {side, std::uint64_t{side} * side}; }
};

/// PNG encoding and decoding of RGBA8 textures.
class PngCodec {
public:
    /// Deflate cannot shrink data by more than about 1032 to 1, so a file holds at least its
    /// raw image size divided by this; a header promising more than its file can hold is a lie.
    static constexpr std::uint64_t MaxDeflateRatio = 1040;

    /// Encodes a texture as an 8-bit RGBA PNG; an empty result (and a logged error) when the
    /// texture is empty or encoding fails.
    static std::vector<std::uint8_t> Encode(const Texture& texture, PngOptions options = {});
    /// Encodes width x height premultiplied ARGB words (a render target's or cairo's pixels,
    /// row by row) as the straight RGBA PNG a texture read from them would give.
    static std::vector<std::uint8_t> EncodePremultiplied(std::span<const std::uint32_t> pixels, int width,
                                                         int height, PngOptions options = {});
    /// Decodes any PNG (palette, grey, 16-bit, with or without transparency) into RGBA8.
    /// nullopt when the bytes are not a readable PNG, when the picture exceeds `limits`, or when
    /// the header claims more pixels than the data can hold; `error` then says why.
    static std::optional<Texture> Decode(std::span<const std::uint8_t> png, std::string* error = nullptr,
                                         const PngLimits& limits = {});

    /// Encodes and writes a file; the file is replaced only once the new one is complete.
    static bool WriteFile(const std::filesystem::path& file, const Texture& texture, PngOptions options = {});
    /// Reads and decodes a file; nullopt (and a logged warning) when it is missing or unreadable.
    static std::optional<Texture> ReadFile(const std::filesystem::path& file);
};

} // namespace eng
