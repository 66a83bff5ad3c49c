#pragma once

#include "data/TableBaseManager.h"
#include "effects/Effect.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {
class ParticleAsset;
}

namespace mivo {

/// The table "effects": effect names and the resources that show them.
class EffectManager : public TableBaseManager<Effect> {
public:
    /// The single instance, created on first use.
    static EffectManager& instance();

    bool Open() const override { return true; }
    std::string GetTableName() const override { return "effects"; }

    /// The row with that ID, or null.
    static const Effect* GetSingleData(int key);
    /// The effect resource of the first row whose Name is `str`, loaded; null when no row has
    /// that name or its resource does not exist.
    static std::shared_ptr<const eng::ParticleAsset> GetSingleData(std::string_view str);
    /// True when some row shows the resource `url`.
    static bool Exsit(std::string_view url);
    /// Every row in file order; empty when the table could not be loaded.
    static const std::vector<Effect>& GetDatas();

private:
    EffectManager() = default;
};

} // namespace mivo
