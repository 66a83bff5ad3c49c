#pragma once

namespace mivo {

class ListFaceLayer;

/// What a cell of the editor's part list stands for: a layer and a position in its list.
struct ListFaceLayerGroup {
    ListFaceLayerGroup() = default;
    ListFaceLayerGroup(ListFaceLayer* listFaceLayer, int index)
        : ListFaceLayer_(listFaceLayer), index(index) {}

    ListFaceLayer* ListFaceLayer_ = nullptr;
    int index = 0;
};

} // namespace mivo
