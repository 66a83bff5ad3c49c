#pragma once

#include <array>
#include <charconv>
#include <concepts>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

// Formatting of texts with {0}, {1} ... placeholders: the bus's notices, table errors and the
// localised texts all fill their patterns through these.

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

} // namespace mivo
