#pragma once

#include "data/TableBaseManager.h"
#include "face/FaceColor.h"

#include <string>
#include <string_view>
#include <vector>

namespace mivo {

/// The table "facecolor": the swatches of every colour role, each role's in the order they are
/// offered.
class FaceColorManager : public TableBaseManager<FaceColor> {
public:
    /// The single instance, created on first use.
    static FaceColorManager& instance();

    bool Open() const override { return true; }
    std::string GetTableName() const override { return "facecolor"; }

    /// Every row in file order (empty when the table could not be loaded).
    static const std::vector<FaceColor>& GetDatas();
    /// The swatches of a role, in file order.
    static std::vector<const FaceColor*> GetDatasForRole(std::string_view role);

private:
    FaceColorManager() = default;
};

/// The table "facecolorrole": the colour roles and the layers whose parts take them.
class FaceColorRoleManager : public TableBaseManager<FaceColorRole> {
public:
    /// The single instance, created on first use.
    static FaceColorRoleManager& instance();

    bool Open() const override { return true; }
    std::string GetTableName() const override { return "facecolorrole"; }

    /// Every row in file order (empty when the table could not be loaded).
    static const std::vector<FaceColorRole>& GetDatas();
    /// The first row of that role, or null.
    static const FaceColorRole* GetSingleDataName(std::string_view role);
    /// The first row whose layers include `layer`, or null when the layer's parts take no role.
    static const FaceColorRole* GetSingleDataForLayer(int layer);

private:
    FaceColorRoleManager() = default;
};

} // namespace mivo
