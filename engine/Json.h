#pragma once

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

// Plain records convert to and from JSON with their members in declaration order (ordered_json
// keeps insertion order). A record declares its members once, in the record's namespace:
//
//   struct SubInfo { std::string Names_; float X_ = 0; };
//   MIVO_JSON_RECORD(SubInfo, Names_, X_)          // {"_Names":"...","_X":0}
//
// A member name's trailing underscore moves to the front of its JSON key ("Names_" is written
// "_Names"), undoing the rule by which the stored names' leading underscores became trailing
// ones in C++; other names are written as they are ("target" stays "target").
//
// Reading is lenient: a missing member keeps its default, a member of the wrong type is an error
// that the caller catches (nlohmann::json::exception). Numbers are read with or without a
// fractional part. Float members are written in their shortest form (0.1f as 0.1, not as
// 0.10000000149011612), which reads back to the very same float.
namespace eng {
using Json = nlohmann::ordered_json;

namespace detail {
/// A float as the double with the float's shortest decimal form.
inline double ShortestDouble(float value) {
    char text[32];
    const auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    if (ec != std::errc())
        return static_cast<double>(value);
    double result = 0;
    std::from_chars(text, end, result);
    return result;
}
/// The JSON key of a record member: "Names_" is "_Names", "target" is "target".
inline std::string JsonKey(std::string_view member) {
    if (member.size() > 1 && member.back() == '_')
        return "_" + std::string(member.substr(0, member.size() - 1));
    return std::string(member);
}
template <class T> decltype(auto) JsonMember(const T& value) {
    if constexpr (std::is_same_v<T, float>)
        return ShortestDouble(value);
    else
        return (value);
}
} // namespace detail

/// The number a JSON value holds as a T (an integer or floating-point type), or nullopt when it
/// holds no number or one outside T's range. Stored and downloaded numbers are outside input,
/// and converting a number that does not fit its type is undefined behaviour. A fraction is cut
/// off for an integer T.
template <class T, class BasicJsonType> std::optional<T> JsonNumberAs(const BasicJsonType& json) {
    static_assert(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>);
    if (json.is_number_integer()) {
        using Limits = std::numeric_limits<T>;
        if (json.is_number_unsigned()) {
            const auto value = json.template get<std::uint64_t>();
            if constexpr (std::is_integral_v<T>) {
                if (value > static_cast<std::uint64_t>(Limits::max()))
                    return std::nullopt;
            }
            return static_cast<T>(value);
        }
        const auto value = json.template get<std::int64_t>();
        if constexpr (std::is_integral_v<T>) {
            if (value < static_cast<std::int64_t>(Limits::lowest()) ||
                (value > 0 && static_cast<std::uint64_t>(value) > static_cast<std::uint64_t>(Limits::max())))
                return std::nullopt;
        }
        return static_cast<T>(value);
    }
    if (!json.is_number_float())
        return std::nullopt;
    const double value = json.template get<double>();
    if (!std::isfinite(value))
        return std::nullopt;
    if constexpr (std::is_integral_v<T>) {
        // Compared before the conversion, on doubles that hold T's bounds or the next power of two.
        const double below = static_cast<double>(std::numeric_limits<T>::lowest()) - 1.0;
        const double above = static_cast<double>(std::numeric_limits<T>::max()) + 1.0;
        if (!(value > below && value < above))
            return std::nullopt;
        return static_cast<T>(value);
    } else {
        if (std::fabs(value) > static_cast<double>(std::numeric_limits<T>::max()))
            return std::nullopt;
        return static_cast<T>(value);
    }
}

/// How deep arrays and objects may nest in any JSON the app reads. Its own files nest about a
/// dozen levels; copying, comparing, merging and writing a JSON value recurse once per level,
/// so a deeper text from a damaged file or a hostile download could exhaust the stack.
inline constexpr int MaxJsonDepth = 64;

/// Whether the arrays and objects of a JSON text nest at most `limit` levels deep; strings and
/// comments are skipped, and the rest need not be valid JSON (the parser judges that).
inline bool JsonDepthWithin(std::string_view text, int limit = MaxJsonDepth) {
    int depth = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            for (++i; i < text.size() && text[i] != '"'; ++i)
                if (text[i] == '\\')
                    ++i;
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
            i = std::min(text.find('\n', i), text.size());
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
            i = std::min(text.find("*/", i + 2), text.size()) + 1;
        } else if (c == '[' || c == '{') {
            if (++depth > limit)
                return false;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

/// Parses JSON text; nullopt (nothing thrown) when the text is not JSON or nests deeper than
/// MaxJsonDepth.
inline std::optional<Json> ParseJson(std::string_view text) {
    if (!JsonDepthWithin(text))
        return std::nullopt;
    Json parsed = Json::parse(text.begin(), text.end(), nullptr, false);
    if (parsed.is_discarded())
        return std::nullopt;
    return parsed;
}

namespace detail {
/// A record member: `json[key]` as a T, or `fallback` when it is missing. A number that does not
/// fit T is an error like a member of the wrong type (nlohmann's own conversion would be
/// undefined behaviour): both throw nlohmann::json::exception, which record readers catch.
template <class T, class BasicJsonType>
T ReadMember(const BasicJsonType& json, const std::string& key, const T& fallback) {
    if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) {
        if (json.is_object())
            if (const auto it = json.find(key); it != json.end() && it->is_number()) {
                if (const std::optional<T> value = JsonNumberAs<T>(*it))
                    return *value;
                throw BasicJsonType::out_of_range::create(406, "number out of range: " + key, &*it);
            }
    }
    return json.value(key, fallback);
}
} // namespace detail

/// Compact JSON text (no blanks); invalid UTF-8 in strings is replaced instead of throwing.
inline std::string DumpJson(const Json& json) {
    return json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}
} // namespace eng

#define MIVO_JSON_TO_MEMBER(v1)                                                                              \
    nlohmann_json_j[::eng::detail::JsonKey(#v1)] = ::eng::detail::JsonMember(nlohmann_json_t.v1);
#define MIVO_JSON_FROM_MEMBER(v1)                                                                            \
    nlohmann_json_t.v1 = ::eng::detail::ReadMember(nlohmann_json_j, ::eng::detail::JsonKey(#v1),             \
                                                   nlohmann_json_default_obj.v1);

// Like nlohmann's NON_INTRUSIVE_WITH_DEFAULT, but for every JSON type (ordered_json included),
// with the keys above and floats written in their shortest form.
#define MIVO_JSON_RECORD(Type, ...)                                                                          \
    template <class BasicJsonType,                                                                           \
              std::enable_if_t<::nlohmann::detail::is_basic_json<BasicJsonType>::value, int> = 0>            \
    inline void to_json(BasicJsonType& nlohmann_json_j, const Type& nlohmann_json_t) {                       \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(MIVO_JSON_TO_MEMBER, __VA_ARGS__))                          \
    }                                                                                                        \
    template <class BasicJsonType,                                                                           \
              std::enable_if_t<::nlohmann::detail::is_basic_json<BasicJsonType>::value, int> = 0>            \
    inline void from_json(const BasicJsonType& nlohmann_json_j, Type& nlohmann_json_t) {                     \
        const Type nlohmann_json_default_obj{};                                                              \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(MIVO_JSON_FROM_MEMBER, __VA_ARGS__))                        \
    }
