#pragma once

#include "engine/Json.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace mivo {

/// The colours a face has chosen, one per colour role: "skin" -> "#a66e46". A role the face has
/// not chosen shows its parts in their own colours, or follows the role it follows (see
/// FaceStyle.h). Colours are kept as "#rrggbb" in lower case.
class FaceColors {
public:
    /// The chosen colour of a role, or nullopt.
    std::optional<std::string> Get(std::string_view role) const;
    /// Chooses a colour for a role; false, and nothing changed, when `color` is not "#rrggbb" or
    /// the role is empty.
    bool Set(std::string_view role, std::string_view color);
    /// Forgets the choice of a role.
    void Clear(std::string_view role);
    bool Empty() const { return colors_.empty(); }
    /// Every choice, by role.
    const std::map<std::string, std::string, std::less<>>& All() const { return colors_; }

    /// "#RRGGBB" or "#rrggbb" in lower case; nullopt for anything else.
    static std::optional<std::string> Normalise(std::string_view color);

    friend bool operator==(const FaceColors&, const FaceColors&) = default;

private:
    std::map<std::string, std::string, std::less<>> colors_;
};

/// A JSON object from role to colour.
void to_json(eng::Json& json, const FaceColors& colors);
/// Reads a JSON object from role to colour. False when the value is not an object; members that
/// are not colours are dropped and reported through `lossy`.
bool ReadFaceColors(const eng::Json& json, FaceColors& colors, bool& lossy);

} // namespace mivo
