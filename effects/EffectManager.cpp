#include "effects/EffectManager.h"

#include "engine/Log.h"
#include "engine/Resources.h"

namespace mivo {

EffectManager& EffectManager::instance() {
    static EffectManager mInstance;
    return mInstance;
}

const Effect* EffectManager::GetSingleData(int key) {
    return instance().GetSingleData_(key);
}

std::optional<std::filesystem::path> EffectManager::GetSingleData(std::string_view str) {
    for (const Effect& row : GetDatas()) {
        if (row.Name != str)
            continue;
        auto resource = eng::Resources::Resolve(row.URL);
        if (!resource)
            eng::LogError("特效资源不存在：" + row.Name + " " + row.URL);
        return resource;
    }
    return std::nullopt;
}

bool EffectManager::Exsit(std::string_view url) {
    for (const Effect& row : GetDatas())
        if (row.URL == url)
            return true;
    return false;
}

const std::vector<Effect>& EffectManager::GetDatas() {
    static const std::vector<Effect> none;
    const std::vector<Effect>* rows = instance().GetData_();
    return rows != nullptr ? *rows : none;
}

} // namespace mivo
