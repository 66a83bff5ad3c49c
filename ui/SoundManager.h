#pragma once

#include "data/TableBaseManager.h"
#include "ui/Sound.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {
class AudioClip;
}

namespace mivo {

/// The table "sound": sound names and the audio resources they play.
class SoundManager : public TableBaseManager<Sound> {
public:
    /// The single instance, created on first use.
    static SoundManager& instance();

    bool Open() const override { return true; }
    std::string GetTableName() const override { return "sound"; }

    /// The row with that ID, or null.
    static const Sound* GetSingleData(int key);
    /// The clip of the first row whose Name is `str`; null when there is no such row or its
    /// resource is not a sound. Clips are loaded once and kept.
    static std::shared_ptr<const eng::AudioClip> GetSingleData(std::string_view str);
    /// True when some row plays the resource `url`.
    static bool Exsit(std::string_view url);
    /// Every row in file order; empty when the table could not be loaded.
    static const std::vector<Sound>& GetDatas();

private:
    SoundManager() = default;
    std::map<std::string, std::shared_ptr<const eng::AudioClip>, std::less<>> clips_;
};

} // namespace mivo
