/*
 * Turns the written form of a key press into a KeyChord and back. Parse takes modifier words off
 * the front until no separating "+" is left, and KeyName settles the last word. ToString writes
 * the modifier bits in the order of the table, so "Shift+Ctrl+Z" comes back as "ctrl+shift+z".
 */
#include "ui/KeyChord.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

namespace mivo {

namespace {

constexpr std::array<std::pair<std::string_view, KeyModifier>, 3> Modifiers{{
    {"ctrl", KeyModifier::Ctrl},
    {"shift", KeyModifier::Shift},
    {"alt", KeyModifier::Alt},
}};

constexpr std::array<std::string_view, 12> NamedKeys{"escape", "back", "tab",  "enter", "space", "left",
                                                     "right",  "up",   "down", "plus",  "minus", "f1"};

std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

// Accepts "f1" to "f12". The length limit leaves stoi at most two digits, and the test for a
// leading zero turns down "f01".
bool IsFunctionKey(std::string_view key) {
    if (key.size() < 2 || key.size() > 3 || key.front() != 'f')
        return false;
    const std::string_view digits = key.substr(1);
    if (!std::all_of(digits.begin(), digits.end(),
                     [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
        return false;
    const int n = std::stoi(std::string(digits));
    return digits.front() != '0' && n >= 1 && n <= 12;
}

// The key's own name, or nullopt when it is none.
std::optional<std::string> KeyName(std::string_view word) {
    if (word == "+")
        return "plus";
    if (word == "-")
        return "minus";
    const std::string lower = Lower(word);
    if (lower == "esc")
        return "escape";
    if (lower.size() == 1 && std::isalnum(static_cast<unsigned char>(lower.front())))
        return lower;
    if (std::find(NamedKeys.begin(), NamedKeys.end(), lower) != NamedKeys.end() || IsFunctionKey(lower))
        return lower;
    return std::nullopt;
}

} // namespace

std::optional<KeyChord> KeyChord::Parse(std::string_view text) {
    KeyChord chord;
    auto held = static_cast<std::uint8_t>(0);
    // "ctrl++" is ctrl and plus: the last word may be "+" itself.
    while (true) {
        // The search starts at 1 so that a leading "+" is taken as a key. In "ctrl++" it finds
        // position 4, "+" remains, and the next search finds nothing, so KeyName gets "+" and
        // answers "plus".
        const std::size_t plus = text.find('+', 1);
        if (plus == std::string_view::npos)
            break;
        const std::string modifier = Lower(text.substr(0, plus));
        const auto found = std::find_if(Modifiers.begin(), Modifiers.end(),
                                        [&modifier](const auto& m) { return m.first == modifier; });
        if (found == Modifiers.end())
            return std::nullopt;
        const auto bit = static_cast<std::uint8_t>(found->second);
        // A bit that is already set means the modifier was repeated, as in "ctrl+ctrl+z".
        if ((held & bit) != 0)
            return std::nullopt;
        held = static_cast<std::uint8_t>(held | bit);
        text.remove_prefix(plus + 1);
    }
    // For "ctrl+" the remaining text is empty, which KeyName turns down, so modifiers alone make
    // no chord.
    std::optional<std::string> key = KeyName(text);
    if (!key)
        return std::nullopt;
    chord.key = std::move(*key);
    chord.modifiers = static_cast<KeyModifier>(held);
    return chord;
}

std::string KeyChord::ToString() const {
    std::string text;
    for (const auto& [name, bit] : Modifiers)
        if ((static_cast<std::uint8_t>(modifiers) & static_cast<std::uint8_t>(bit)) != 0)
            text.append(name).append("+");
    return text + key;
}

} // namespace mivo
