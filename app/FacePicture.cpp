/*
 * Translates the format and sex enums to and from their query spellings, with one table per enum
 * read in both directions so that parsing and naming agree.
 */
#include "app/FacePicture.h"

#include <array>
#include <utility>

namespace mivo {

namespace {

constexpr std::array<std::pair<std::string_view, FaceFormat>, 2> Formats{{
    {"png", FaceFormat::Png},
    {"svg", FaceFormat::Svg},
}};
constexpr std::array<std::pair<std::string_view, SexChoice>, 3> Sexes{{
    {"m", SexChoice::Male},
    {"f", SexChoice::Female},
    {"any", SexChoice::Any},
}};

// Value follows Table because callers must spell it out: it appears only in the return type and
// cannot be deduced. Matching is exact, so "PNG" gives nullopt.
template <class Table, class Value> std::optional<Value> Find(const Table& table, std::string_view text) {
    for (const auto& [name, value] : table)
        if (name == text)
            return value;
    return std::nullopt;
}

template <class Table, class Value> std::string_view NameOf(const Table& table, Value value) {
    for (const auto& [name, entry] : table)
        if (entry == value)
            return name;
    // A value without a row ends as an empty name, so a new enumerator needs its row in the table.
    return {};
}

} // namespace

std::optional<FaceFormat> ParseFaceFormat(std::string_view text) {
    return Find<decltype(Formats), FaceFormat>(Formats, text);
}
std::string_view FaceFormatName(FaceFormat format) {
    return NameOf(Formats, format);
}
std::optional<SexChoice> ParseSexChoice(std::string_view text) {
    return Find<decltype(Sexes), SexChoice>(Sexes, text);
}
std::string_view SexChoiceName(SexChoice sex) {
    return NameOf(Sexes, sex);
}

} // namespace mivo
