/*
 * Finds face parts by scanning the loaded rows, except for the lookup by ID_, which the base class
 * answers. An unloaded table counts as having no rows.
 */
#include "face/FaceManager.h"

namespace mivo {

namespace {

const std::vector<Face>& Rows() {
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

// Sex_ is compared exactly: a part for both sexes (2) is not found when asking for 0 or 1.
const Face* FaceManager::GetSingleData(std::string_view key, int Sex_) {
    for (const Face& face : Rows())
        if (face.Name_ == key && face.Sex_ == Sex_)
            return &face;
    return nullptr;
}

// With a second argument the key means a layer number, not an ID_ as in the one-argument overload.
const Face* FaceManager::GetSingleData(int key, int Sex_) {
    for (const Face& face : Rows())
        if (face.FaceLayer_ == key && face.Sex_ == Sex_)
            return &face;
    return nullptr;
}

int FaceManager::GetDataNum() {
    return static_cast<int>(Rows().size());
}

} // namespace mivo
