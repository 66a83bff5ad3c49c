#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace mivo {

// The texts of the current language, loaded from the locale file "cfg/locales/<code>" at the
// first lookup after the language became current. Keys are the Chinese source texts.
class MutilLge {
public:
    // Language key -> locale file code.
    static const std::map<std::string, std::string, std::less<>> Key2Simple;

    // The current language's text for key; nullopt, with the error "没查到：" and the key
    // logged, when the locale file is missing or has no such key.
    static std::optional<std::string> GetValue(std::string_view key);

    // The longest line a locale file may have: the shipped files' longest is 159 bytes, and a
    // text longer than this would not fit on any window. A longer line comes from a damaged
    // file; it is skipped (and logged) before its key and value are copied.
    static constexpr std::size_t MaxLineBytes = 4096;

    // The entries of a locale text: one "key=value" per line; the key loses the blanks around
    // it, the value is kept exactly as written up to a second "=". Lines without "=" are
    // skipped, and so are lines longer than MaxLineBytes; of a key written twice the first
    // value stays.
    static std::map<std::string, std::string, std::less<>> ParseLocale(std::string_view text);

    // The language whose file is loaded, if any.
    static const std::optional<std::string>& LoadedLanguage() { return KEY; }

    // Forgets the loaded file; the next lookup loads the current language's file again.
    static void Reset();

private:
    static std::optional<std::string> KEY;
    static std::map<std::string, std::string, std::less<>> Kv_;
};

} // namespace mivo
