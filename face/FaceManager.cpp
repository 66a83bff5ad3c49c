/*
 * Name, sex and layer queries walk the table's own rows through one helper, and the pointers they
 * return point into that table, so they hold only while its rows stay unchanged.
 */
#include "face/FaceManager.h"

#include <algorithm>

namespace mivo {

namespace {

const std::vector<Face>& Rows() {
    // Static, so the reference returned for a missing table stays valid and callers can loop
    // without a null check.
    static const std::vector<Face> none;
    const std::vector<Face>* rows = FaceManager::instance().GetData_();
    return rows ? *rows : none;
}

} // namespace

FaceManager& FaceManager::instance() {
    static FaceManager mInstance;
    return mInstance;
}

const std::vector<Face>& FaceManager::GetDatas() {
    return Rows();
}

const Face* FaceManager::GetSingleData(int key) {
    return instance().GetSingleData_(key);
}

const Face* FaceManager::GetSingleDataName(std::string_view key) {
    for (const Face& face : Rows())
        if (face.Name_ == key)
            return &face;
    return nullptr;
}

const Face* FaceManager::GetSingleData(std::string_view key, int Sex_) {
    for (const Face& face : Rows())
        if (face.Name_ == key && face.Sex_ == Sex_)
            return &face;
    return nullptr;
}

// Sex_ 2 is no wildcard here: asking for sex 1 skips a row marked 2, which GetLayerList would
// include.
const Face* FaceManager::GetSingleData(int key, int Sex_) {
    for (const Face& face : Rows())
        if (face.FaceLayer_ == key && face.Sex_ == Sex_)
            return &face;
    return nullptr;
}

std::vector<const Face*> FaceManager::GetLayerList(int layer, int sex) {
    std::vector<const Face*> parts;
    for (const Face& face : Rows())
        if (face.FaceLayer_ == layer && (face.Sex_ == 2 || face.Sex_ == sex))
            parts.push_back(&face);
    // Parts that rank equal keep their file order, so list positions, which FaceLayer::IsFree
    // compares with UnlockNum_, come out the same each time.
    std::stable_sort(parts.begin(), parts.end(),
                     [](const Face* a, const Face* b) { return ListsBefore(*a, *b); });
    return parts;
}

int FaceManager::GetDataNum() {
    return static_cast<int>(Rows().size());
}

} // namespace mivo
