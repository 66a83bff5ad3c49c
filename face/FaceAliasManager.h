#pragma once

#include "data/TableBaseManager.h"
#include "face/FaceAlias.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace mivo {

struct SaveInfo;

/// The table "facealias": part names of faces saved before colours were chosen apart from
/// shapes, and what they are now. Such faces open with the same shapes and colours.
class FaceAliasManager : public TableBaseManager<FaceAlias> {
public:
    /// The single instance, created on first use.
    static FaceAliasManager& instance();

    bool Open() const override { return true; }
    std::string GetTableName() const override { return "facealias"; }

    /// The row for an old part name, or null when the name needs no change.
    static const FaceAlias* GetSingleDataOld(std::string_view old);
    /// Renames the parts of a face saved before it had colours and gives it the colours its old
    /// parts were drawn in. Of two old parts that coloured one role, the one on the higher layer
    /// decides (the front hair over the back hair, the face over the ears).
    static void Upgrade(SaveInfo& face);
    /// Unlocks the parts that unlocked old names now are.
    static void Upgrade(std::map<std::string, int, std::less<>>& unlocks);

private:
    FaceAliasManager() = default;
};

} // namespace mivo
