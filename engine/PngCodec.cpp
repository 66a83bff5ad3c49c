/*
 * Converts between RGBA textures and PNG bytes, in memory or in files. Encoding has two paths:
 * unfiltered pictures go row by row to PngWriter, adaptively filtered ones go whole to libspng.
 * Premultiplied pixels are first turned into straight RGBA and then take either path. Decoding
 * uses libspng and checks the header against the limits before it creates the texture. Failures
 * come back as an empty vector, nullopt or false.
 */
#include "engine/PngCodec.h"

#include "engine/Log.h"
#include "engine/PngWriter.h"
#include "engine/RenderTarget.h"
#include "engine/ReplaceFile.h"

#include <algorithm>
#include <cstring>
#include <fmt/format.h>
#include <fstream>
#include <memory>
#include <spng.h>
#include <system_error>

namespace eng {

namespace {

// Lets the early returns below release the context without a cleanup call of their own.
struct CtxDeleter {
    void operator()(spng_ctx* ctx) const { spng_ctx_free(ctx); }
};
using CtxPtr = std::unique_ptr<spng_ctx, CtxDeleter>;

// Decoded chunks other than the image data (text, ICC profiles) are of no use to us; a small
// limit keeps a crafted file from making the decoder buffer large ancillary chunks.
constexpr std::size_t ChunkSizeLimit = 16u << 20;
// ChunkSizeLimit bounds a single chunk at 16 MiB; this bounds what the decoder stores of them
// together at 32 MiB.
constexpr std::size_t ChunkCacheLimit = 32u << 20;

// The size of the image data before compression: one filter byte and the packed samples per
// row (interlacing adds a little, which only makes this a safer lower bound).
std::uint64_t RawSize(const spng_ihdr& ihdr) {
    // Grey and palette pictures keep this value: both store one sample per pixel.
    int channels = 1;
    switch (ihdr.color_type) {
    case SPNG_COLOR_TYPE_TRUECOLOR:
        channels = 3;
        break;
    case SPNG_COLOR_TYPE_GRAYSCALE_ALPHA:
        channels = 2;
        break;
    case SPNG_COLOR_TYPE_TRUECOLOR_ALPHA:
        channels = 4;
        break;
    default:
        break;
    }
    // Samples narrower than a byte are packed, so the bits of a row are summed first and rounded
    // up to bytes afterwards. A 1-bit grey row of 10 pixels is 10 bits, hence 2 bytes, plus 1 for
    // the filter.
    const std::uint64_t rowBits =
        std::uint64_t{ihdr.width} * static_cast<std::uint64_t>(channels) * ihdr.bit_depth;
    return std::uint64_t{ihdr.height} * (1 + (rowBits + 7) / 8);
}

// Why a picture of this header may not be decoded under these limits, or nothing.
std::optional<std::string> Refusal(const spng_ihdr& ihdr, std::size_t fileSize, const PngLimits& limits) {
    // Widened before multiplying: in 32 bits, 65536 x 65536 would wrap to 0 pixels.
    const std::uint64_t pixels = std::uint64_t{ihdr.width} * ihdr.height;
    if (ihdr.width > limits.maxSide || ihdr.height > limits.maxSide || pixels > limits.maxPixels)
        return fmt::format("{}x{} pixels is more than allowed here (at most {} a side, {} in all)",
                           ihdr.width, ihdr.height, limits.maxSide, limits.maxPixels);
    // A 1,000-byte file is taken to hold at most 1,040,000 raw bytes. A header of 1000 x 1000 in
    // 8-bit RGBA needs 1000 * (1 + 4000) = 4,001,000, so it is refused.
    if (RawSize(ihdr) > fileSize * PngCodec::MaxDeflateRatio)
        return fmt::format("{} bytes cannot hold the {}x{} pixels the header claims", fileSize, ihdr.width,
                           ihdr.height);
    return std::nullopt;
}

// `fill` is called once for each row, from row 0 down, and must write width * 4 bytes of straight
// RGBA. The writer reports failure only by an empty result, so the error is logged here.
std::vector<std::uint8_t> Unfiltered(int width, int height, const PngOptions& options,
                                     const PngWriter::RowFill& fill) {
    std::vector<std::uint8_t> png =
        PngWriter::Write(width, height, options.compressionLevel, fill, options.buffers);
    if (png.empty())
        LogError("PNG: encoding failed");
    return png;
}

} // namespace

std::vector<std::uint8_t> PngCodec::Encode(const Texture& texture, PngOptions options) {
    if (texture.Empty()) {
        LogError("PNG: cannot encode an empty texture");
        return {};
    }
    if (options.filter == PngFilter::None) {
        const auto pixels = texture.GetPixels32();
        const auto width = static_cast<std::size_t>(texture.Width());
        return Unfiltered(texture.Width(), texture.Height(), options, [&](int y, std::uint8_t* out) {
            std::memcpy(out, pixels.data() + width * static_cast<std::size_t>(y), width * 4);
        });
    }
    CtxPtr ctx(spng_ctx_new(SPNG_CTX_ENCODER));
    if (!ctx) {
        LogError("PNG: out of memory");
        return {};
    }
    // Makes the encoder collect its output in memory, to be fetched with spng_get_png_buffer
    // below.
    spng_set_option(ctx.get(), SPNG_ENCODE_TO_BUFFER, 1);
    // This path stops at level 9, so a request for 12 becomes 9; the unfiltered path accepts
    // levels up to 12.
    spng_set_option(ctx.get(), SPNG_IMG_COMPRESSION_LEVEL, std::clamp(options.compressionLevel, 0, 9));
    spng_set_option(ctx.get(), SPNG_FILTER_CHOICE,
                    options.filter == PngFilter::None ? SPNG_DISABLE_FILTERING : SPNG_FILTER_CHOICE_ALL);

    spng_ihdr ihdr{};
    ihdr.width = static_cast<std::uint32_t>(texture.Width());
    ihdr.height = static_cast<std::uint32_t>(texture.Height());
    ihdr.bit_depth = 8;
    ihdr.color_type = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
    spng_set_ihdr(ctx.get(), &ihdr);

    // SPNG_FMT_PNG says the pixels already have the layout set in the header, so they must be
    // exactly width * height * 4 bytes. Finalizing also writes the closing chunk, without which
    // the file would be incomplete.
    const auto pixels = texture.GetPixels32();
    int rc =
        spng_encode_image(ctx.get(), pixels.data(), pixels.size_bytes(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE);
    if (rc != 0) {
        LogError(fmt::format("PNG: encoding failed: {}", spng_strerror(rc)));
        return {};
    }
    std::size_t length = 0;
    void* buffer = spng_get_png_buffer(ctx.get(), &length, &rc);
    if (!buffer || rc != 0) {
        LogError(fmt::format("PNG: encoding failed: {}", spng_strerror(rc)));
        return {};
    }
    const auto* bytes = static_cast<const std::uint8_t*>(buffer);
    std::vector<std::uint8_t> out(bytes, bytes + length);
    // Fetching the buffer passed its ownership to this function, so freeing the context would not
    // release it.
    std::free(buffer);
    return out;
}

std::vector<std::uint8_t> PngCodec::EncodePremultiplied(std::span<const std::uint32_t> pixels, int width,
                                                        int height, PngOptions options) {
    // The signs are tested before the casts, which would turn a negative side into a huge size.
    // The exact size match matters because the rows below are read without bounds checks.
    if (width <= 0 || height <= 0 ||
        pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
        LogError("PNG: cannot encode an empty or mis-sized picture");
        return {};
    }
    const auto w = static_cast<std::size_t>(width);
    // Writes row `y` as R, G, B, A bytes. It takes a void pointer so that it can fill both the
    // writer's byte rows and a texture's pixels.
    const auto row = [&](int y, void* out) {
        const std::uint32_t* in = pixels.data() + w * static_cast<std::size_t>(y);
        auto* bytes = static_cast<std::uint8_t*>(out);
        for (std::size_t x = 0; x < w; ++x, bytes += 4) {
            // Most pixels of a face are opaque: those need no division, nor a call.
            if (const std::uint32_t word = in[x]; word >> 24 == 255) {
                // Shifts pick the channels, so the result does not depend on the machine's byte
                // order: 0xFF102030 becomes the bytes 10 20 30 FF.
                bytes[0] = static_cast<std::uint8_t>(word >> 16);
                bytes[1] = static_cast<std::uint8_t>(word >> 8);
                bytes[2] = static_cast<std::uint8_t>(word);
                bytes[3] = 255;
            } else {
                // Translucent words have their colour divided by alpha again. The copy relies on
                // Color32 being four bytes in R, G, B, A order.
                const Color32 straight = StraightColor(word);
                std::memcpy(bytes, &straight, 4);
            }
        }
    };
    if (options.filter == PngFilter::None)
        return Unfiltered(width, height, options, row);
    // The adaptive path needs the whole picture at once, so the converted rows are gathered in a
    // texture; the unfiltered path above avoids that extra copy.
    Texture texture(width, height);
    for (int y = 0; y < height; ++y)
        row(y, texture.MutablePixels().data() + w * static_cast<std::size_t>(y));
    texture.Apply();
    return Encode(texture, options);
}

std::optional<Texture> PngCodec::Decode(std::span<const std::uint8_t> png, std::string* error,
                                        const PngLimits& limits) {
    // Ends a decode with its reason. On success `error` is left as the caller passed it.
    auto fail = [error](std::string why) -> std::optional<Texture> {
        if (error)
            *error = std::move(why);
        return std::nullopt;
    };
    if (png.empty())
        return fail("no data");
    CtxPtr ctx(spng_ctx_new(0));
    if (!ctx)
        return fail("out of memory");
    // The decoder's own limit is the absolute one; the caller's are checked on the header.
    constexpr std::uint32_t AbsoluteMaxSide = 1u << 16;
    spng_set_image_limits(ctx.get(), AbsoluteMaxSide, AbsoluteMaxSide);
    spng_set_chunk_limits(ctx.get(), ChunkSizeLimit, ChunkCacheLimit);
    // The context only refers to these bytes, so `png` has to stay valid until the image is
    // decoded.
    spng_set_png_buffer(ctx.get(), png.data(), png.size());

    spng_ihdr ihdr{};
    if (int rc = spng_get_ihdr(ctx.get(), &ihdr); rc != 0)
        return fail(spng_strerror(rc));
    if (auto refusal = Refusal(ihdr, png.size(), limits))
        return fail(std::move(*refusal));
    std::size_t size = 0;
    if (int rc = spng_decoded_image_size(ctx.get(), SPNG_FMT_RGBA8, &size); rc != 0)
        return fail(spng_strerror(rc));

    Texture texture(static_cast<int>(ihdr.width), static_cast<int>(ihdr.height));
    auto pixels = texture.MutablePixels();
    // The decoder writes `size` bytes straight into the texture's memory, so the two sizes must
    // agree before it starts.
    if (size != pixels.size_bytes())
        return fail("unexpected decoded size");
    // SPNG_DECODE_TRNS applies a transparency chunk; without it, palette or colour-keyed pictures
    // would come out opaque. If decoding fails midway, the partly filled texture is dropped.
    if (int rc = spng_decode_image(ctx.get(), pixels.data(), size, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS); rc != 0)
        return fail(spng_strerror(rc));
    texture.Apply();
    return texture;
}

bool PngCodec::WriteFile(const std::filesystem::path& file, const Texture& texture, PngOptions options) {
    const auto bytes = Encode(texture, options);
    // Encode has logged the reason already, and an existing file stays as it was.
    if (bytes.empty())
        return false;
    std::error_code error;
    if (!ReplaceFile(file, {reinterpret_cast<const char*>(bytes.data()), bytes.size()}, error)) {
        LogError(fmt::format("PNG: cannot write {}", file.string()));
        return false;
    }
    return true;
}

std::optional<Texture> PngCodec::ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        LogWarning(fmt::format("PNG: cannot open {}", file.string()));
        return std::nullopt;
    }
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration. An empty file yields no bytes, which Decode reports as "no data".
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string why;
    auto texture = Decode(bytes, &why);
    if (!texture)
        LogWarning(fmt::format("PNG: cannot read {}: {}", file.string(), why));
    return texture;
}

} // namespace eng
