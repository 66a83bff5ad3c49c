#include "engine/PngWriter.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <libdeflate.h>
#include <memory>

namespace eng {

namespace {

constexpr std::array<std::uint8_t, 8> Signature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr int MaxLevel = 12;
constexpr std::uint8_t BitDepth = 8;
constexpr std::uint8_t TrueColourAlpha = 6;
constexpr std::size_t HeaderDataSize = 13;
// Length, type and checksum around a chunk's data.
constexpr std::size_t ChunkFrame = 12;

struct CompressorDeleter {
    void operator()(libdeflate_compressor* compressor) const { libdeflate_free_compressor(compressor); }
};
using CompressorPtr = std::unique_ptr<libdeflate_compressor, CompressorDeleter>;

// This thread's compressor for `level`, made again only when the level changes.
libdeflate_compressor* CompressorFor(int level) {
    thread_local CompressorPtr compressor;
    thread_local int madeFor = -1;
    if (madeFor != level || !compressor) {
        compressor.reset(libdeflate_alloc_compressor(level));
        madeFor = compressor ? level : -1;
    }
    return compressor.get();
}

void PutBigEndian(std::uint8_t* out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
}

// Frames the `size` bytes of data already at out + 8 as a chunk of `type`: length before,
// checksum of type and data after. Returns the bytes the chunk takes.
std::size_t FrameChunk(std::uint8_t* out, const char (&type)[5], std::size_t size) {
    PutBigEndian(out, static_cast<std::uint32_t>(size));
    std::memcpy(out + 4, type, 4);
    PutBigEndian(out + 8 + size, static_cast<std::uint32_t>(libdeflate_crc32(0, out + 4, size + 4)));
    return size + ChunkFrame;
}

std::size_t PutHeader(std::uint8_t* out, int width, int height) {
    std::uint8_t* data = out + 8;
    PutBigEndian(data, static_cast<std::uint32_t>(width));
    PutBigEndian(data + 4, static_cast<std::uint32_t>(height));
    data[8] = BitDepth;
    data[9] = TrueColourAlpha;
    data[10] = data[11] = data[12] = 0; // deflate, adaptive filtering method, no interlace
    return FrameChunk(out, "IHDR", HeaderDataSize);
}

struct RawRows;
struct Packed;

} // namespace

std::vector<std::uint8_t> PngWriter::Write(int width, int height, int level, const RowFill& fill,
                                           ScratchUse buffers) {
    if (width <= 0 || height <= 0)
        return {};
    libdeflate_compressor* compressor = CompressorFor(std::clamp(level, 0, MaxLevel));
    if (compressor == nullptr)
        return {};
    // Each row is its filter byte (0, none) and its pixels, as the image data wants it.
    const std::size_t rowBytes = 1 + std::size_t{4} * static_cast<std::size_t>(width);
    const ThreadScratch<RawRows, std::uint8_t>::Use raw(rowBytes * static_cast<std::size_t>(height), buffers);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = raw->data() + rowBytes * static_cast<std::size_t>(y);
        row[0] = 0;
        fill(y, row + 1);
    }
    const std::size_t bound = libdeflate_zlib_compress_bound(compressor, raw->size());
    const std::size_t headerEnd = Signature.size() + HeaderDataSize + ChunkFrame;
    const ThreadScratch<Packed, std::uint8_t>::Use packed(headerEnd + bound + 2 * ChunkFrame, buffers);
    std::uint8_t* out = packed->data();
    std::memcpy(out, Signature.data(), Signature.size());
    PutHeader(out + Signature.size(), width, height);
    const std::size_t deflated =
        libdeflate_zlib_compress(compressor, raw->data(), raw->size(), out + headerEnd + 8, bound);
    if (deflated == 0)
        return {};
    std::size_t end = headerEnd + FrameChunk(out + headerEnd, "IDAT", deflated);
    end += FrameChunk(out + end, "IEND", 0);
    return {out, out + end};
}

} // namespace eng
