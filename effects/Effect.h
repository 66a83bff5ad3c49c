#pragma once

#include "data/TableBase.h"
#include "data/TableLoader.h"

#include <string>

namespace mivo {

/// One row of the table "effects": an effect name that game modules ask for and the resource
/// path of the object that shows it.
struct Effect : TableBase {
    int ID = 0;
    std::string Name;
    std::string URL;

    int Key() const override { return ID; }

    static const TableColumns<Effect>& Columns() {
        static const TableColumns<Effect> columns{TableColumns<Effect>::Field("ID", &Effect::ID),
                                                  TableColumns<Effect>::Field("Name", &Effect::Name),
                                                  TableColumns<Effect>::Field("URL", &Effect::URL)};
        return columns;
    }
};

} // namespace mivo
