#pragma once

#include "data/TableBaseManager.h"
#include "face/FaceLayer.h"

#include <string>
#include <string_view>
#include <vector>

namespace mivo {

/// The table "facelayer": one row per layer of the face. Of two rows with the same layer or tab
/// number, the first in file order answers.
class FaceLayerManager : public TableBaseManager<FaceLayer> {
public:
    /// The single instance, created on first use.
    static FaceLayerManager& instance();

    bool Open() const override { return true; }
    std::string GetTableName() const override { return "facelayer"; }

    /// Every row in file order (empty when the table could not be loaded).
    static const std::vector<FaceLayer>& GetDatas();
    /// The row with that ID_, or null.
    static const FaceLayer* GetSingleData(int key);
    /// The first row whose Layer_ is `key`, or null.
    static const FaceLayer* GetSingleDataForLayer(int key);
    /// The first row whose UILayer_ is `key`, or null.
    static const FaceLayer* GetSingleDataForUILayer(int key);
    /// The first row whose LayerName_ is `name`, or null.
    static const FaceLayer* GetSingleDataName(std::string_view name);

private:
    FaceLayerManager() = default;
};

} // namespace mivo
