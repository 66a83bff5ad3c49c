#pragma once

#include "toolkit/Painter.h"

namespace sdk {

/// How the SDKs' own screens write their texts: vertically centred, shrunk to fit their box,
/// bold unless asked otherwise, and as plain text: they show player names and identifiers from
/// storage, whose colour tags must stay characters.
inline tk::TextStyle OverlayTextStyle(float size, tk::Color colour, tk::HAlign align = tk::HAlign::Center,
                                      bool bold = true) {
    tk::TextStyle style;
    style.size = size;
    style.color = colour;
    style.align = align;
    style.valign = tk::VAlign::Middle;
    style.bold = bold;
    style.shrinkToFit = true;
    style.mode = tk::TextMode::Plain;
    return style;
}

} // namespace sdk
