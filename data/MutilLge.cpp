/*
 * Keeps the texts of one language in memory and answers key lookups from them. GetValue asks
 * LgeMgr for the current language on each call and, when it differs from the one loaded, reads
 * that language's file and has ParseLocale turn its key=value lines into the table. The loaded
 * language and the table are shared static state and must change together.
 */
#include "data/MutilLge.h"

#include "data/LgeMgr.h"
#include "data/LocalisedText.h"
#include "data/TableLoader.h"
#include "engine/Log.h"
#include "engine/Resources.h"

#include <array>

namespace mivo {

// Maps LgeMgr's language keys to file names under cfg/locales/. A language added to LgeMgr::Fonts
// needs an entry here too, or its table stays empty.
const std::map<std::string, std::string, std::less<>> MutilLge::Key2Simple{{"English", "en"},
                                                                           {"ChineseSimplified", "zh-CHS"},
                                                                           {"ChineseTraditional", "zh-TW"},
                                                                           {"Russian", "ru"},
                                                                           {"French", "fr"},
                                                                           {"Spanish", "es"},
                                                                           {"Japanese", "ja"},
                                                                           {"Arabic", "ar"},
                                                                           {"Korean", "ko"},
                                                                           {"Portuguese", "pt"},
                                                                           {"German", "de"},
                                                                           {"Indonesian", "id"},
                                                                           {"Vietnamese", "vi"}};

// The language Kv_ was filled for; nullopt before the first lookup and after Reset, which compares
// unequal to any language and so forces a load.
std::optional<std::string> MutilLge::KEY;
std::map<std::string, std::string, std::less<>> MutilLge::Kv_;

namespace {

// Blanks around a key: ASCII white space and the no-break and ideographic spaces that editors of
// Chinese texts tend to leave behind.
std::string_view TrimKey(std::string_view key) {
    static constexpr std::array<std::string_view, 2> WideBlanks{"\xC2\xA0", "\xE3\x80\x80"};
    bool trimmed = true;
    // Stripping one kind of blank can expose the other, so passes repeat until one removes
    // nothing. For space, U+3000, space, "title", the first pass drops the space and the U+3000,
    // the second the remaining space, and the third ends the loop.
    while (trimmed) {
        trimmed = false;
        const std::string_view narrow = table::TrimBlanks(key);
        if (narrow.size() != key.size()) {
            key = narrow;
            trimmed = true;
        }
        for (std::string_view blank : WideBlanks) {
            if (key.starts_with(blank)) {
                key.remove_prefix(blank.size());
                trimmed = true;
            }
            if (key.ends_with(blank)) {
                key.remove_suffix(blank.size());
                trimmed = true;
            }
        }
    }
    return key;
}

} // namespace

std::map<std::string, std::string, std::less<>> MutilLge::ParseLocale(std::string_view text) {
    // A byte-order mark is an artefact of the editor, not part of the first key.
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    std::map<std::string, std::string, std::less<>> entries;
    const std::vector<std::string_view> lines = table::SplitLines(text);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        // The length is checked before the line is split, so an overlong line adds no entry; the
        // logged number counts from 1.
        if (line.size() > MaxLineBytes) {
            eng::LogError(FormatTextOr("语言文件第 {0} 行太长（{1} 字节，最多 {2} 字节），已跳过", i + 1,
                                       line.size(), MaxLineBytes));
            continue;
        }
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos)
            continue;
        std::string_view value = line.substr(equals + 1);
        // The value ends at a second '=': "a=b=c" stores "b" under "a". Without one, find gives
        // npos and the whole rest is kept.
        value = value.substr(0, value.find('='));
        // The key is trimmed but the value keeps its blanks. emplace leaves an existing entry
        // alone, so the first of duplicate keys wins. Both are copied because the views point into
        // text.
        entries.emplace(std::string(TrimKey(line.substr(0, equals))), std::string(value));
    }
    return entries;
}

std::optional<std::string> MutilLge::GetValue(std::string_view key) {
    const std::string current = LgeMgr::Current_();
    if (KEY != current) {
        // Set before loading, so a file that fails to load is not read again on every lookup; the
        // table stays empty until the language changes or Reset is called.
        KEY = current;
        Kv_.clear();
        const auto code = Key2Simple.find(current);
        if (code != Key2Simple.end()) {
            if (std::optional<std::string> text = eng::Resources::LoadText("cfg/locales/" + code->second))
                Kv_ = ParseLocale(*text);
        }
    }
    if (const auto entry = Kv_.find(key); entry != Kv_.end())
        return entry->second;
    eng::LogError(std::string("没查到：").append(key));
    return std::nullopt;
}

void MutilLge::Reset() {
    // Clearing Kv_ alone would leave KEY matching the current language, and lookups would miss
    // without reloading.
    KEY.reset();
    Kv_.clear();
}

} // namespace mivo
