/*
 * Keeps one colour per role, storing only text that passed Normalise, so equal colours compare
 * equal whatever case they arrived in. ReadFaceColors goes through Set too, and so keeps the good
 * entries of a partly damaged object.
 */
#include "face/FaceColors.h"

#include <cctype>

namespace mivo {

std::optional<std::string> FaceColors::Get(std::string_view role) const {
    const auto found = colors_.find(role);
    if (found == colors_.end())
        return std::nullopt;
    return found->second;
}

bool FaceColors::Set(std::string_view role, std::string_view color) {
    std::optional<std::string> normal = Normalise(color);
    if (!normal || role.empty())
        return false;
    colors_.insert_or_assign(std::string(role), std::move(*normal));
    return true;
}

void FaceColors::Clear(std::string_view role) {
    if (const auto found = colors_.find(role); found != colors_.end())
        colors_.erase(found);
}

std::optional<std::string> FaceColors::Normalise(std::string_view color) {
    if (color.size() != 7 || color.front() != '#')
        return std::nullopt;
    std::string normal(color);
    for (std::size_t i = 1; i < normal.size(); ++i) {
        // The character functions of cctype are undefined for negative values, which a plain char
        // can hold.
        const auto c = static_cast<unsigned char>(normal[i]);
        if (!std::isxdigit(c))
            return std::nullopt;
        normal[i] = static_cast<char>(std::tolower(c));
    }
    return normal;
}

void to_json(eng::Json& json, const FaceColors& colors) {
    json = eng::Json::object();
    for (const auto& [role, color] : colors.All())
        json[role] = color;
}

bool ReadFaceColors(const eng::Json& json, FaceColors& colors, bool& lossy) {
    // Cleared first, so a value that is not an object leaves no earlier choices behind.
    colors = FaceColors();
    if (!json.is_object())
        return false;
    // The type test comes first because get would throw on a non-string. lossy is only ever raised
    // here, so the caller must initialise it.
    for (const auto& [role, color] : json.items())
        if (!color.is_string() || !colors.Set(role, color.get<std::string>()))
            lossy = true;
    return true;
}

} // namespace mivo
