#pragma once

#include "data/TableBaseManager.h"
#include "face/Face.h"

#include <string>
#include <string_view>
#include <vector>

namespace mivo {

/// The table "face": every part the editor offers. Lookups other than by key scan the rows in
/// file order and answer with the first match; names compare exactly.
class FaceManager : public TableBaseManager<Face> {
public:
    /// The single instance, created on first use.
    static FaceManager& instance();

    bool Open() const override { return true; }
    std::string GetTableName() const override { return "face"; }

    /// Every row in file order (empty when the table could not be loaded).
    static const std::vector<Face>& GetDatas();
    /// The row with that ID_, or null.
    static const Face* GetSingleData(int key);
    /// The first row named `key`, whatever its sex, or null.
    static const Face* GetSingleDataName(std::string_view key);
    /// The first row named `key` for exactly that Sex_, or null.
    static const Face* GetSingleData(std::string_view key, int Sex_);
    /// The first row of layer `key` for exactly that Sex_, or null.
    static const Face* GetSingleData(int key, int Sex_);
    /// The parts of layer `layer` offered to a face of that sex (its own and those of both
    /// sexes), in list order (see ListsBefore).
    static std::vector<const Face*> GetLayerList(int layer, int sex);
    /// Number of rows.
    static int GetDataNum();

private:
    FaceManager() = default;
};

} // namespace mivo
