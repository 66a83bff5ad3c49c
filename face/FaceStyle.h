#pragma once

// How a face's colours reach its parts: which role a layer's parts take, the swatches a role
// offers, and the style sheet that paints a part's picture in the face's colours. Everything
// here reads the tables "facecolor" and "facecolorrole"; nothing depends on the editor window,
// so whatever draws a face (the editor, a batch renderer) paints it alike.

#include "face/FaceColor.h"
#include "face/FaceColors.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mivo {

/// The colour role whose colour the parts of a layer take, or null.
const FaceColorRole* ColorRoleOfLayer(int layer);
/// The role whose swatches a role offers: the role it follows, else itself.
const FaceColorRole& PaletteRole(const FaceColorRole& role);
/// The swatches a role offers, in table order.
std::vector<const FaceColor*> Swatches(const FaceColorRole& role);
/// The main colour of a swatch for a role, "#rrggbb" (empty when the swatch lacks it).
std::string SwatchColor(const FaceColor& swatch, const FaceColorRole& role);
/// The colour a face shows for a role: its own choice, else the choice of the role it follows;
/// nullopt when the parts keep their own colours.
std::optional<std::string> ShownColor(const FaceColors& colors, const FaceColorRole& role);
/// The style sheet that paints a role's classes for a main colour: the colours of the swatch
/// whose main colour it is, or, for a colour no swatch has, shades worked out from it. Empty
/// when `color` is not a colour.
std::string RoleStyle(const FaceColorRole& role, std::string_view color);
/// The style sheet that paints a layer's parts in a face's colours; empty when they keep their
/// own.
std::string LayerStyle(const FaceColors& colors, int layer);
/// The main colour that a part's own picture gives a role (read from the picture's style
/// sheet); nullopt when the picture does not use the role's main class.
std::optional<std::string> PartColor(std::string_view partName, const FaceColorRole& role);
/// The value a part's own picture gives a property of a class in its style sheet ("0.35" for
/// class "lens", property "fill-opacity"); nullopt when it gives none.
std::optional<std::string> PartStyleValue(std::string_view partName, std::string_view cls,
                                          std::string_view property);

} // namespace mivo
