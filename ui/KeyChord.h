#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace mivo {

/// Modifier keys held with a key; they combine as bits.
enum class KeyModifier : std::uint8_t { None = 0, Ctrl = 1, Shift = 2, Alt = 4 };

constexpr KeyModifier operator|(KeyModifier a, KeyModifier b) {
    return static_cast<KeyModifier>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}

/// A key pressed with the modifiers held at the time, written as the script command `key` and
/// the named call "KeyDown" write it: the modifiers in the order ctrl, shift, alt, then the key,
/// joined by "+" ("ctrl+shift+z", "shift+tab", "escape"). Keys are the letters and digits, and
/// "escape", "back" (a phone's back key, the same as escape), "tab", "enter", "space", "left",
/// "right", "up", "down", "plus", "minus" and "f1" to "f12".
struct KeyChord {
    std::string key;
    KeyModifier modifiers = KeyModifier::None;

    /// Reads a chord in any letter case ("Ctrl+Z", "Escape"), also "+" and "-" for plus and
    /// minus; nullopt for an unknown key or modifier, a modifier given twice, or no key.
    static std::optional<KeyChord> Parse(std::string_view text);
    /// The chord's written form, in lower case.
    std::string ToString() const;

    /// True when the chord is exactly that key with exactly those modifiers.
    bool Is(std::string_view name, KeyModifier held = KeyModifier::None) const {
        return key == name && modifiers == held;
    }
    /// True when the chord is the back key (Escape, or a phone's back key) without modifiers.
    bool IsBack() const { return Is("escape") || Is("back"); }

    friend bool operator==(const KeyChord&, const KeyChord&) = default;
};

} // namespace mivo
