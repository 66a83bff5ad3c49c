#pragma once

#include "data/TableBase.h"
#include "data/TableLoader.h"

#include <string>

namespace mivo {

/// One row of the table "sound": a sound name that senders of PlayClipSound use and the
/// resource path of its clip.
struct Sound : TableBase {
    int ID = 0;
    std::string Name;
    std::string URL;

    int Key() const override { return ID; }

    static const TableColumns<Sound>& Columns() {
        static const TableColumns<Sound> columns{TableColumns<Sound>::Field("ID", &Sound::ID),
                                                 TableColumns<Sound>::Field("Name", &Sound::Name),
                                                 TableColumns<Sound>::Field("URL", &Sound::URL)};
        return columns;
    }
};

} // namespace mivo
