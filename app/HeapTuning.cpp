#include "app/HeapTuning.h"

#include <array>
#include <malloc.h>
#include <optional>

namespace mivo {

namespace {

struct HeapSettings {
    HeapUse use;
    // Blocks from this size up are mapped on their own.
    int mapFrom;
    // Free memory at the heap's top kept rather than given back; nullopt keeps the default.
    std::optional<int> keepFree;
};

// A service gives freed memory back as usual: kept, it would add a few tens of MB to a replica
// under load, about what its limit leaves.
constexpr std::array<HeapSettings, 2> Settings{{
    {HeapUse::Batch, 32 << 20, 256 << 20},
    {HeapUse::Service, 4 << 20, std::nullopt},
}};

} // namespace

void TuneHeapFor(HeapUse use) {
    for (const HeapSettings& settings : Settings) {
        if (settings.use != use)
            continue;
        mallopt(M_MMAP_THRESHOLD, settings.mapFrom);
        if (settings.keepFree)
            mallopt(M_TRIM_THRESHOLD, *settings.keepFree);
    }
}

} // namespace mivo
