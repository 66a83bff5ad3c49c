#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace mivo {

// The current language: resolved on first use from the stored choice ("lge"), else the
// device's system language when it is one of the 13 supported, else English; changed only by
// SetLanguage, which stores the choice and asks every open window to refresh its texts.
class LgeMgr {
public:
    // The fallback language key.
    static constexpr std::string_view ENGLISH = "English";

    // The display names of the 13 languages, by index; the language list shows them.
    static constexpr std::array<std::string_view, 13> Keys_{
        "English", "简体中文", "繁體中文",  "русский",  "Le français",      "Espanol",   "日本語",
        "عربي",    "한국어",   "Português", "Deutsche", "bahasa Indonesia", "Tiếng Việt"};

    // Language key -> index, in the order the language list enumerates them.
    static constexpr std::array<std::pair<std::string_view, int>, 13> Fonts{{{"English", 0},
                                                                             {"ChineseSimplified", 1},
                                                                             {"ChineseTraditional", 2},
                                                                             {"Russian", 3},
                                                                             {"French", 4},
                                                                             {"Spanish", 5},
                                                                             {"Japanese", 6},
                                                                             {"Arabic", 7},
                                                                             {"Korean", 8},
                                                                             {"Portuguese", 9},
                                                                             {"German", 10},
                                                                             {"Indonesian", 11},
                                                                             {"Vietnamese", 12}}};

    // The index Fonts gives a language key, or nullopt for a key that is not one of the 13.
    static std::optional<int> FontIndex(std::string_view key);

    // The singleton, created on first use.
    static LgeMgr& Instance();

    // The current language key, resolved on first use (nothing is written to the store).
    const std::string& GetLanguage();

    // GetLanguage() of the singleton.
    static std::string Current_();
    // Makes key the current language, stores it under "lge" and sends ChangeLge. A key that is
    // not one of the 13 is refused with an error, the language stays as it was.
    static void SetLanguage(std::string_view key);
    // The index of the current language in Fonts.
    static int CurLgeIndex_();
    // The display name of the current language.
    static std::string_view CurKey_();

    // Forgets the resolved language, as a restart does; the next use resolves it again.
    static void Reset();

private:
    static std::unique_ptr<LgeMgr> inst_;
    std::string language;
};

} // namespace mivo
