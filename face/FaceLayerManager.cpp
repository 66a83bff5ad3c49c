/*
 * Finds layer rows: by ID_ through the base class, otherwise by a scan in which First takes the
 * test as a lambda and stops at the first match. While the table is not loaded, the scans see an
 * empty list and return null.
 */
#include "face/FaceLayerManager.h"

namespace mivo {

namespace {

const std::vector<FaceLayer>& Rows() {
    static const std::vector<FaceLayer> none;
    const std::vector<FaceLayer>* rows = FaceLayerManager::instance().GetData_();
    return rows ? *rows : none;
}

// The result points into the table's own vector, so it must not outlive those rows.
template <class Pred> const FaceLayer* First(Pred pred) {
    for (const FaceLayer& layer : Rows())
        if (pred(layer))
            return &layer;
    return nullptr;
}

} // namespace

FaceLayerManager& FaceLayerManager::instance() {
    static FaceLayerManager mInstance;
    return mInstance;
}

const std::vector<FaceLayer>& FaceLayerManager::GetDatas() {
    return Rows();
}

const FaceLayer* FaceLayerManager::GetSingleData(int key) {
    return instance().GetSingleData_(key);
}

const FaceLayer* FaceLayerManager::GetSingleDataForLayer(int key) {
    return First([key](const FaceLayer& l) { return l.Layer_ == key; });
}

// Asking for -1 returns the first layer without a tab, not null.
const FaceLayer* FaceLayerManager::GetSingleDataForUILayer(int key) {
    return First([key](const FaceLayer& l) { return l.UILayer_ == key; });
}

const FaceLayer* FaceLayerManager::GetSingleDataName(std::string_view name) {
    return First([name](const FaceLayer& l) { return l.LayerName_ == name; });
}

} // namespace mivo
