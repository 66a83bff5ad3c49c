/*
 * Answers lookups in the effect table by ID, name or resource path. The name and path searches
 * walk the rows in order through GetDatas, which hides a table that is not loaded behind an empty
 * list.
 */
#include "effects/EffectManager.h"

#include "engine/Log.h"
#include "engine/ParticleAsset.h"

namespace mivo {

EffectManager& EffectManager::instance() {
    static EffectManager mInstance;
    return mInstance;
}

const Effect* EffectManager::GetSingleData(int key) {
    return instance().GetSingleData_(key);
}

std::shared_ptr<const eng::ParticleAsset> EffectManager::GetSingleData(std::string_view str) {
    for (const Effect& row : GetDatas())
        if (row.Name == str)
            return eng::ParticleAsset::Load(row.URL);
    return nullptr;
}

bool EffectManager::Exsit(std::string_view url) {
    for (const Effect& row : GetDatas())
        if (row.URL == url)
            return true;
    return false;
}

const std::vector<Effect>& EffectManager::GetDatas() {
    // Static, so the returned reference stays valid after the call.
    static const std::vector<Effect> none;
    const std::vector<Effect>* rows = instance().GetData_();
    return rows != nullptr ? *rows : none;
}

} // namespace mivo
