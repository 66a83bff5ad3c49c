#pragma once

#include <array>
#include <charconv>
#include <concepts>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

// Formatting of texts with {0}, {1} ... placeholders, and the localised texts built on the
// current language's locale file (MutilLge): plain lookups for notices, mail and share texts,
// and the setters that put a localised text on a UI element.

namespace tk {
class Element;
} // namespace tk

namespace mivo {

// Fills the placeholders {0}, {1} ... of a pattern with the arguments; "{{" and "}}" write one
// brace each. nullopt when the pattern names an argument that was not given, or holds a brace
// that is not part of a placeholder. Arguments the pattern does not use are ignored.
std::optional<std::string> FormatText(std::string_view pattern, std::span<const std::string> args);

// How a format argument is written: texts as they are, integers in decimal, floating-point
// numbers in their shortest exact form, bools as "True" and "False".
inline std::string ToText(std::string_view text) {
    return std::string(text);
}
inline std::string ToText(const char* text) {
    return text ? std::string(text) : std::string();
}
inline std::string ToText(const std::string& text) {
    return text;
}
inline std::string ToText(bool value) {
    return value ? "True" : "False";
}
template <class N>
requires(std::is_arithmetic_v<N> && !std::is_same_v<N, bool> && !std::is_same_v<N, char>) std::string
    ToText(N value) {
    std::array<char, 64> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr);
}

// FormatText with arguments of any of the types above; a pattern that does not fit them is
// returned as it is.
template <class... Args> std::string FormatTextOr(std::string_view pattern, const Args&... args) {
    const std::array<std::string, sizeof...(Args)> texts{ToText(args)...};
    std::optional<std::string> text = FormatText(pattern, texts);
    return text ? std::move(*text) : std::string(pattern);
}

// Marks a literal as a locale key where it is kept before it is looked up (a table of texts, a
// notice handed on), so that the check of the locale files finds it like a direct lookup.
constexpr std::string_view LgeKey(std::string_view key) {
    return key;
}

// The current language's text for a key; empty when the locale file has none (the lookup logs
// that) and for an empty key.
std::string LocalisedText(std::string_view key);

// The current language's text for a key with its placeholders filled. A text whose
// placeholders do not fit the arguments is returned unformatted and logged.
std::string LocalisedFormatArgs(std::string_view key, std::span<const std::string> args);
template <class... Args> std::string LocalisedFormat(std::string_view key, const Args&... args) {
    const std::array<std::string, sizeof...(Args)> texts{ToText(args)...};
    return LocalisedFormatArgs(key, texts);
}

// Sets an element's text to the current language's text for value (text fields, button titles,
// labels). An empty value sets the empty text without a lookup. A null element is ignored, so
// optional children need no check.
void MText_(tk::Element& element, std::string_view value);
void MText_(tk::Element* element, std::string_view value);

// Sets an element's text to the current language's text for value with its placeholders filled
// by v; a text whose placeholders do not fit is shown unformatted and logged.
void MTextFormatArgs(tk::Element& element, std::string_view value, std::span<const std::string> v);
template <class... Args> void MTextFormat(tk::Element& element, std::string_view value, const Args&... v) {
    const std::array<std::string, sizeof...(Args)> texts{ToText(v)...};
    MTextFormatArgs(element, value, texts);
}
template <class... Args> void MTextFormat(tk::Element* element, std::string_view value, const Args&... v) {
    if (element)
        MTextFormat(*element, value, v...);
}

// Makes the toolkit look the locale keys of package texts up in the locale files.
void InstallTextLocaliser();

} // namespace mivo
