// The reader of the unlocked parts, "_Unlocks": any text as the stored value, read as the app
// reads it at start-up; what it kept is written and read back unchanged.

#include "face/GameParams.h"
#include "fuzz/StoredRecords.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    mivo::fuzz::QuietLog();
    static mivo::fuzz::StoredRecords records;
    records.Set(mivo::GameParams::UnlocksKey, mivo::fuzz::Text(data, size));
    mivo::GameParams::Clear();
    mivo::GameParams::Init();
    const auto unlocks = mivo::GameParams::Unlocks_;
    if (!mivo::GameParams::SaveUnlock())
        std::abort();
    mivo::GameParams::Clear();
    mivo::GameParams::Init();
    if (unlocks != mivo::GameParams::Unlocks_)
        std::abort();
    mivo::GameParams::Clear();
    return 0;
}
