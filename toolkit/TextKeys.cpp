/*
 * Maps text keys to the current language and tests or cleans raw texts. LocaliseText goes through
 * one process-wide function that SetTextLocaliser replaces. IsLocaleKey walks the UTF-8 text code
 * point by code point until one falls in a CJK range, while StripColorMarkup works on bytes and
 * copies whatever is not a colour tag.
 */
#include "toolkit/TextKeys.h"

#include <cstdint>

namespace tk {

namespace {

TextLocaliser& Localiser() {
    static TextLocaliser localiser;
    return localiser;
}

// Decodes one UTF-8 sequence at `i` and moves past it; a malformed byte decodes as itself.
char32_t Decode(std::string_view s, std::size_t& i) {
    const auto lead = static_cast<std::uint8_t>(s[i]);
    const std::size_t extra = lead >= 0xF8 ? 0 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    const std::uint8_t leadMask = extra == 3 ? 0x07 : extra == 2 ? 0x0F : 0x1F;
    // An ASCII byte, a stray continuation byte or a sequence cut off by the end of the text moves
    // on by one byte and returns that byte. Such a value is at most 0xFF, below each range in
    // IsCjk, so it cannot make a text a key.
    if (extra == 0 || i + extra >= s.size()) {
        ++i;
        return lead;
    }
    char32_t cp = lead & leadMask;
    for (std::size_t k = 1; k <= extra; ++k) {
        const auto next = static_cast<std::uint8_t>(s[i + k]);
        if ((next & 0xC0) != 0x80) {
            ++i;
            return lead;
        }
        // For the bytes E4 B8 AD the value goes from 4 to 0x138 to 0x4E2D, a unified ideograph.
        cp = (cp << 6) | (next & 0x3F);
    }
    i += extra + 1;
    return cp;
}

bool IsCjk(char32_t c) {
    return (c >= 0x3000 && c <= 0x303F)       // CJK symbols and punctuation
           || (c >= 0x3400 && c <= 0x4DBF)    // extension A
           || (c >= 0x4E00 && c <= 0x9FFF)    // unified ideographs
           || (c >= 0xF900 && c <= 0xFAFF)    // compatibility ideographs
           || (c >= 0xFF00 && c <= 0xFFEF)    // full-width forms
           || (c >= 0x20000 && c <= 0x2FA1F); // supplementary ideographs
}

bool IsHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Length of a "[color=#RRGGBB]" or "[color=#RRGGBBAA]" tag at `i`, or 0.
std::size_t ColorOpenTag(std::string_view s, std::size_t i) {
    constexpr std::string_view prefix = "[color=#";
    if (s.substr(i, prefix.size()) != prefix)
        return 0;
    std::size_t j = i + prefix.size();
    std::size_t digits = 0;
    while (j < s.size() && IsHex(s[j])) {
        ++j;
        ++digits;
    }
    if ((digits != 6 && digits != 8) || j >= s.size() || s[j] != ']')
        return 0;
    return j + 1 - i;
}

} // namespace

void SetTextLocaliser(TextLocaliser localiser) {
    Localiser() = std::move(localiser);
}

std::string LocaliseText(std::string_view key) {
    if (auto& localiser = Localiser())
        return localiser(key);
    return std::string(key);
}

bool IsLocaleKey(std::string_view text) {
    for (std::size_t i = 0; i < text.size();)
        if (IsCjk(Decode(text, i)))
            return true;
    return false;
}

std::string StripColorMarkup(std::string_view text) {
    constexpr std::string_view close = "[/color]";
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        // Tags are removed one by one with no pairing, so a lone "[/color]" disappears too, where
        // TextMarkup::Parse keeps it.
        if (const std::size_t open = ColorOpenTag(text, i)) {
            i += open;
            continue;
        }
        if (text.substr(i, close.size()) == close) {
            i += close.size();
            continue;
        }
        out.push_back(text[i++]);
    }
    return out;
}

} // namespace tk
