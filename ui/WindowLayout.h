#pragma once

#include "toolkit/Element.h"
#include "toolkit/Geometry.h"

#include <initializer_list>
#include <string_view>
#include <utility>

namespace tk {
class Component;
class List;
} // namespace tk

namespace mivo {

/// Lays a window designed at `design` size out on a box of `size`: children that span the
/// whole design width (or height) are stretched to the new width (or height), and so are
/// their own children when they are containers; every other child keeps its size and moves by
/// half the difference, so the design stays centred on screens of another aspect ratio. A
/// child's tk::WidthFollow overrides the horizontal rule: kept to the left or right edge, or
/// stretched.
/// Stretched pictures and shapes get one unit of bleed on each side, so that no edge of the
/// screen is left uncovered by rounding.
void FitToScreen(tk::Component& window, tk::Vec2 design, tk::Vec2 size);

/// Sets how the children at these paths ("_Bottom/_OtherList") follow a wider screen; paths
/// that name no child are ignored.
void SetWidthFollows(tk::Component& window,
                     std::initializer_list<std::pair<std::string_view, tk::WidthFollow>> follows);

/// Gives a grid list as many columns of its cells as fit in `width` less a `margin` on each
/// side, never fewer than it has, makes it exactly as wide as those columns and centres it in
/// that width: on a screen wider than the design a grid shows more cells, not wider gaps.
void FitGridColumns(tk::List& grid, float width, float margin);

} // namespace mivo
