#pragma once

#include "toolkit/Geometry.h"

namespace tk {
class Component;
}

namespace mivo {

/// Lays a window designed at `design` size out on a box of `size`: children that span the
/// whole design width (or height) are stretched to the new width (or height), and so are
/// their own children when they are containers; every other child keeps its size and moves by
/// half the difference, so the design stays centred on screens of another aspect ratio.
/// Stretched pictures and shapes get one unit of bleed on each side, so that no edge of the
/// screen is left uncovered by rounding.
void FitToScreen(tk::Component& window, tk::Vec2 design, tk::Vec2 size);

} // namespace mivo
