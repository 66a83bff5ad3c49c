#pragma once

#include <cstdint>

namespace mivo {

/// What a process spends its heap on, for the C allocator's settings.
enum class HeapUse : std::uint8_t {
    /// `mivo render`: rasters of parts made and dropped by the thousand; memory is bounded by
    /// the raster cache's budget, and the process ends with the batch.
    Batch,
    /// `mivo serve`: the same, in a replica that must stay within its memory limit.
    Service,
};

/// Sets the allocator for the whole process, once, at its start. By default every buffer above
/// 128 KB (a part's raster, a face's pixels) is mapped fresh and unmapped when freed, so each
/// new raster costs page faults and zeroing by the kernel on top of its drawing; kept in the
/// heap instead, the memory of evicted rasters serves the next ones.
void TuneHeapFor(HeapUse use);

} // namespace mivo
