/*
 * Looks up rows of the sound table by ID, name or resource path, and loads a clip when its name is
 * first asked for. The static functions share one instance, which holds a clip cache keyed by
 * path, so two names with the same URL share one clip.
 */
#include "ui/SoundManager.h"

#include "engine/Audio.h"

namespace mivo {

SoundManager& SoundManager::instance() {
    static SoundManager mInstance;
    return mInstance;
}

const Sound* SoundManager::GetSingleData(int key) {
    return instance().GetSingleData_(key);
}

std::shared_ptr<const eng::AudioClip> SoundManager::GetSingleData(std::string_view str) {
    SoundManager& self = instance();
    const std::vector<Sound>* rows = self.GetData_();
    if (rows == nullptr)
        return nullptr;
    // The first row with the name decides: if its clip does not load, the result is null and later
    // rows of that name are not tried.
    for (const Sound& row : *rows) {
        if (row.Name != str)
            continue;
        auto cached = self.clips_.find(row.URL);
        if (cached != self.clips_.end())
            return cached->second;
        std::shared_ptr<const eng::AudioClip> clip = eng::Audio::LoadClip(row.URL);
        // Only clips that loaded are kept, so a resource that appears later is tried again.
        if (clip != nullptr)
            self.clips_.emplace(row.URL, clip);
        return clip;
    }
    return nullptr;
}

bool SoundManager::Exsit(std::string_view url) {
    for (const Sound& row : GetDatas())
        if (row.URL == url)
            return true;
    return false;
}

const std::vector<Sound>& SoundManager::GetDatas() {
    // Static, because the function returns a reference that must outlive the call.
    static const std::vector<Sound> none;
    const std::vector<Sound>* rows = instance().GetData_();
    return rows != nullptr ? *rows : none;
}

} // namespace mivo
