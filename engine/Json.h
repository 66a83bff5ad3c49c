#pragma once

#include <charconv>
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

/// Parses JSON text; nullopt (nothing thrown) when the text is not JSON.
inline std::optional<Json> ParseJson(std::string_view text) {
    Json parsed = Json::parse(text.begin(), text.end(), nullptr, false);
    if (parsed.is_discarded())
        return std::nullopt;
    return parsed;
}

/// Compact JSON text (no blanks); invalid UTF-8 in strings is replaced instead of throwing.
inline std::string DumpJson(const Json& json) {
    return json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}
} // namespace eng

#define MIVO_JSON_TO_MEMBER(v1)                                                                              \
    nlohmann_json_j[::eng::detail::JsonKey(#v1)] = ::eng::detail::JsonMember(nlohmann_json_t.v1);
#define MIVO_JSON_FROM_MEMBER(v1)                                                                            \
    nlohmann_json_t.v1 = nlohmann_json_j.value(::eng::detail::JsonKey(#v1), nlohmann_json_default_obj.v1);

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
