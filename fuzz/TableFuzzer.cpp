// The table loader: any text read as each of the app's tables ("face", "facelayer", "sound",
// "effects", "facecolor", "facecolorrole", "facealias", "Task"), and the cells that are read
// further (colour words, class and layer lists) taken apart as the editor does.

#include "data/TableLoader.h"
#include "effects/Effect.h"
#include "face/Face.h"
#include "face/FaceAlias.h"
#include "face/FaceColor.h"
#include "face/FaceLayer.h"
#include "fuzz/FuzzSupport.h"
#include "tasks/Task.h"
#include "ui/Sound.h"

namespace {

template <mivo::TableRecord Record> std::vector<Record> Load(std::string_view text) {
    return mivo::LoadLocalTable::ParseTable<Record>(text, "fuzz").value_or(std::vector<Record>());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    mivo::fuzz::QuietLog();
    const std::string_view text = mivo::fuzz::Text(data, size);
    // Most records are dropped at once; what matters is that reading them is safe.
    (void)Load<mivo::Face>(text);
    (void)Load<mivo::FaceLayer>(text);
    (void)Load<mivo::Sound>(text);
    (void)Load<mivo::Effect>(text);
    (void)Load<mivo::FaceAlias>(text);
    (void)Load<mivo::Task>(text);
    const std::vector<mivo::FaceColor> swatches = Load<mivo::FaceColor>(text);
    for (const mivo::FaceColorRole& role : Load<mivo::FaceColorRole>(text)) {
        (void)role.HasLayer(1);
        for (const mivo::FaceColor& swatch : swatches)
            (void)swatch.ColorOf(role.MainClass());
    }
    return 0;
}
