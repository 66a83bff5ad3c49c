#pragma once

#include "engine/Texture.h"

#include <string_view>

namespace mivo::test {

/// An SVG document drawn by librsvg at its own size, as straight RGBA; an empty texture (and a
/// test failure) when librsvg cannot read or draw it.
eng::Texture DrawSvgDocument(std::string_view svg);

} // namespace mivo::test
