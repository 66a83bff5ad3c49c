// The PNG decoder: any bytes read as a PNG, and a picture that decodes written and read back.

#include "engine/PngCodec.h"
#include "fuzz/FuzzSupport.h"

#include <algorithm>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    mivo::fuzz::QuietLog();
    const auto decoded = eng::PngCodec::Decode(mivo::fuzz::Bytes(data, size));
    if (!decoded || decoded->Empty())
        return 0;
    // What decodes must survive our own encoder unchanged: the app writes thumbnails and album
    // pictures from decoded pixels.
    const auto again = eng::PngCodec::Decode(eng::PngCodec::Encode(*decoded));
    if (!again || again->Width() != decoded->Width() || again->Height() != decoded->Height() ||
        !std::ranges::equal(again->GetPixels32(), decoded->GetPixels32()))
        std::abort();
    return 0;
}
