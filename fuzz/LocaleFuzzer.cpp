// The locale parser: any text read as a locale file.

#include "data/MutilLge.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    mivo::fuzz::QuietLog();
    (void)mivo::MutilLge::ParseLocale(mivo::fuzz::Text(data, size));
    return 0;
}
