#include "data/LgeMgr.h"

#include "core/Msg.h"
#include "core/MsgID.h"
#include "data/PlayerPrefsMgr.h"
#include "engine/Application.h"
#include "engine/Log.h"

namespace mivo {

namespace {

// The store key of the chosen language.
constexpr std::string_view LanguageKey = "lge";

} // namespace

std::unique_ptr<LgeMgr> LgeMgr::inst_;

std::optional<int> LgeMgr::FontIndex(std::string_view key) {
    for (const auto& [name, index] : Fonts) {
        if (name == key)
            return index;
    }
    return std::nullopt;
}

LgeMgr& LgeMgr::Instance() {
    if (!inst_)
        inst_ = std::make_unique<LgeMgr>();
    return *inst_;
}

const std::string& LgeMgr::GetLanguage() {
    if (language.empty()) {
        std::string stored = PlayerPrefsMgr::GetString(LanguageKey);
        // The app only ever stores one of the 13 keys; anything else comes from a damaged or
        // hand-edited store and counts as no choice made.
        if (!stored.empty() && !FontIndex(stored))
            stored.clear();
        if (stored.empty()) {
            stored = eng::Application::SystemLanguage();
            if (!FontIndex(stored))
                stored = ENGLISH;
        }
        language = std::move(stored);
    }
    return language;
}

std::string LgeMgr::Current_() {
    return Instance().GetLanguage();
}

void LgeMgr::SetLanguage(std::string_view key) {
    if (!FontIndex(key)) {
        eng::LogError(std::string("不支持的语言：").append(key));
        return;
    }
    Instance().language = std::string(key);
    PlayerPrefsMgr::SetString(LanguageKey, key);
    Msg::Send(MsgID::ChangeLge);
}

int LgeMgr::CurLgeIndex_() {
    return FontIndex(Current_()).value_or(0);
}

std::string_view LgeMgr::CurKey_() {
    return Keys_[static_cast<std::size_t>(CurLgeIndex_())];
}

void LgeMgr::Reset() {
    inst_.reset();
}

} // namespace mivo
