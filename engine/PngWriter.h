#pragma once

#include "engine/ThreadScratch.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace eng {

/// Writes 8-bit RGBA PNG files without row filters, in one pass and with one whole-buffer
/// deflate. Pictures drawn from flat colours (faces, captures of the UI) compress best
/// unfiltered, and whole-buffer deflate is several times faster than streaming zlib at the same
/// size. A thread that writes picture after picture asks to keep the buffers, and then
/// allocates nothing but the returned bytes; one that writes now and then lets them go.
class PngWriter {
public:
    /// Writes one row of `width` RGBA8 pixels (4 bytes each) of row `y` into `out`.
    using RowFill = std::function<void(int y, std::uint8_t* out)>;

    /// The PNG of a width x height picture whose rows `fill` gives, compressed at `level` (0 for
    /// none, up to 12); empty when the size is not positive or compression fails. `buffers`
    /// says whether this thread keeps the raw and packed buffers for its next picture.
    static std::vector<std::uint8_t> Write(int width, int height, int level, const RowFill& fill,
                                           ScratchUse buffers = ScratchUse::Released);
};

} // namespace eng
