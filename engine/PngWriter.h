#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace eng {

/// Writes 8-bit RGBA PNG files without row filters, in one pass and with one whole-buffer
/// deflate. Pictures drawn from flat colours (faces, captures of the UI) compress best
/// unfiltered, and whole-buffer deflate is several times faster than streaming zlib at the same
/// size. The buffers and the compressor are kept per thread, so a thread that writes picture
/// after picture allocates nothing but the returned bytes.
class PngWriter {
public:
    /// Writes one row of `width` RGBA8 pixels (4 bytes each) of row `y` into `out`.
    using RowFill = std::function<void(int y, std::uint8_t* out)>;

    /// The PNG of a width x height picture whose rows `fill` gives, compressed at `level` (0 for
    /// none, up to 12); empty when the size is not positive or compression fails.
    static std::vector<std::uint8_t> Write(int width, int height, int level, const RowFill& fill);
};

} // namespace eng
