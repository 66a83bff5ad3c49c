#pragma once

#include "data/TableBase.h"
#include "data/TableLoader.h"

#include <string>

namespace mivo {

/// One row of the table "facealias": a part name that faces were saved with before colours
/// were chosen apart from shapes, the part that has that shape now, and the colours that make
/// it look as it did, as "role:#rrggbb" words ("skin:#dea476").
struct FaceAlias : TableBase {
    int ID_ = 0;
    std::string Old_;
    std::string Name_;
    std::string Colors_;

    int Key() const override { return ID_; }

    static const TableColumns<FaceAlias>& Columns() {
        using C = TableColumns<FaceAlias>;
        static const C columns{C::Field("_ID", &FaceAlias::ID_), C::Field("_Old", &FaceAlias::Old_),
                               C::Field("_Name", &FaceAlias::Name_),
                               C::Field("_Colors", &FaceAlias::Colors_)};
        return columns;
    }
};

} // namespace mivo
