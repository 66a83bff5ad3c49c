#pragma once

#include "data/TableBase.h"
#include "data/TableLoader.h"

#include <string>

namespace mivo {

/// One row of the table "face": a part of a face, the layer it belongs to, where it sits by
/// default, for which sex it is offered and where it is listed.
struct Face : TableBase {
    int ID_ = 0;
    /// Part name; names its picture (item Name_ of package "Game") and its thumbnail (Name_ + "s").
    std::string Name_;
    /// Default offset in the drawing area, UI units, y downwards.
    int X_ = 0;
    int Y_ = 0;
    /// Layer number (column Layer_ of "facelayer").
    int FaceLayer_ = 0;
    /// 0 female, 1 male, 2 both.
    int Sex_ = 0;
    std::string ImgFileSM_;
    std::string ImgFile_;
    /// List order within the layer (ties by ID_).
    int Sort_ = 0;

    int Key() const override { return ID_; }

    static const TableColumns<Face>& Columns() {
        using C = TableColumns<Face>;
        static const C columns{C::Field("_ID", &Face::ID_),
                               C::Field("_Name", &Face::Name_),
                               C::Field("_X", &Face::X_),
                               C::Field("_Y", &Face::Y_),
                               C::Field("_FaceLayer", &Face::FaceLayer_),
                               C::Field("_Sex", &Face::Sex_),
                               C::Field("_ImgFileSM", &Face::ImgFileSM_),
                               C::Field("_ImgFile", &Face::ImgFile_),
                               C::Field("_Sort", &Face::Sort_)};
        return columns;
    }
};

/// The order of a layer's list: ascending sort number, ties by ascending id.
inline bool ListsBefore(const Face& a, const Face& b) {
    return a.Sort_ != b.Sort_ ? a.Sort_ < b.Sort_ : a.ID_ < b.ID_;
}

} // namespace mivo
