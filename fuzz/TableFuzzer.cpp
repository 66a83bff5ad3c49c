// The table loader: any text read as each of the app's tables ("face", "facelayer", "sound",
// "effects").

#include "data/TableLoader.h"
#include "effects/Effect.h"
#include "face/Face.h"
#include "face/FaceLayer.h"
#include "fuzz/FuzzSupport.h"
#include "ui/Sound.h"

namespace {

template <mivo::TableRecord Record> void Load(std::string_view text) {
    // The records are dropped at once; what matters is that reading them is safe.
    (void)mivo::LoadLocalTable::ParseTable<Record>(text, "fuzz");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    mivo::fuzz::QuietLog();
    const std::string_view text = mivo::fuzz::Text(data, size);
    Load<mivo::Face>(text);
    Load<mivo::FaceLayer>(text);
    Load<mivo::Sound>(text);
    Load<mivo::Effect>(text);
    return 0;
}
