// The reader of the saved faces, "_SaveInfos": any text as the stored value, read as the app
// reads it at start-up; what it kept is written and read back unchanged.

#include "face/GameParams.h"
#include "fuzz/StoredRecords.h"

#include <cstdlib>

namespace {

bool SameFaces(const std::vector<std::shared_ptr<mivo::SaveInfo>>& a,
               const std::vector<std::shared_ptr<mivo::SaveInfo>>& b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const mivo::SaveInfo& x = *a[i];
        const mivo::SaveInfo& y = *b[i];
        if (x.Info_ != y.Info_ || x.Time_ != y.Time_ || x.TimeNum_ != y.TimeNum_ ||
            x.OrderNumber_ != y.OrderNumber_ || x.Sex_ != y.Sex_ || x.Colors_ != y.Colors_)
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    mivo::fuzz::QuietLog();
    static mivo::fuzz::StoredRecords records;
    records.Set(mivo::GameParams::SaveInfosKey, mivo::fuzz::Text(data, size));
    mivo::GameParams::Clear();
    mivo::GameParams::Init();
    const auto faces = mivo::GameParams::SaveInfos_;
    if (!mivo::GameParams::SaveData())
        std::abort();
    mivo::GameParams::Clear();
    mivo::GameParams::Init();
    if (!SameFaces(faces, mivo::GameParams::SaveInfos_))
        std::abort();
    mivo::GameParams::Clear();
    return 0;
}
