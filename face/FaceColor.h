#pragma once

#include "data/TableBase.h"
#include "data/TableLoader.h"

#include <string>
#include <string_view>
#include <vector>

namespace mivo {

/// One row of the table "facecolor": a swatch that a face can choose for a colour role. Colors_
/// lists the colour of each class the swatch paints, as "class:#rrggbb" words
/// ("hair:#2b2327 hair-shade:#19131a hair-shine:#5a4c5a").
struct FaceColor : TableBase {
    int ID_ = 0;
    /// The colour role (Role_ of "facecolorrole").
    std::string Role_;
    /// A short name of the colour, for people reading the table.
    std::string Name_;
    std::string Colors_;

    int Key() const override { return ID_; }

    /// The colour the swatch gives a class, "#rrggbb"; empty when it gives none.
    std::string ColorOf(std::string_view cls) const;

    static const TableColumns<FaceColor>& Columns() {
        using C = TableColumns<FaceColor>;
        static const C columns{C::Field("_ID", &FaceColor::ID_), C::Field("_Role", &FaceColor::Role_),
                               C::Field("_Name", &FaceColor::Name_),
                               C::Field("_Colors", &FaceColor::Colors_)};
        return columns;
    }
};

/// One row of the table "facecolorrole": a colour that a face chooses once for all the parts of
/// some layers (one skin tone for face, ears and neck). The role paints the classes Classes_ of
/// those parts' pictures, the first of them being its main colour. A role that follows another
/// (brows follow the hair) shows that role's colour until the face chooses its own, and offers
/// that role's swatches.
struct FaceColorRole : TableBase {
    int ID_ = 0;
    std::string Role_;
    /// The classes the role paints, blank-separated, main colour first.
    std::string Classes_;
    /// The layer numbers whose parts take the role, blank-separated.
    std::string Layers_;
    /// The role this one follows, or empty.
    std::string Follow_;

    int Key() const override { return ID_; }

    /// Classes_ as a list.
    std::vector<std::string> ClassList() const;
    /// The class of the main colour.
    std::string MainClass() const;
    /// True when the parts of that layer take the role.
    bool HasLayer(int layer) const;

    static const TableColumns<FaceColorRole>& Columns() {
        using C = TableColumns<FaceColorRole>;
        static const C columns{C::Field("_ID", &FaceColorRole::ID_), C::Field("_Role", &FaceColorRole::Role_),
                               C::Field("_Classes", &FaceColorRole::Classes_),
                               C::Field("_Layers", &FaceColorRole::Layers_),
                               C::Field("_Follow", &FaceColorRole::Follow_)};
        return columns;
    }
};

} // namespace mivo
