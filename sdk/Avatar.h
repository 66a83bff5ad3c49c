#pragma once

#include <memory>
#include <string_view>

namespace eng {
class Texture;
}

namespace sdk {

/// A player's picture made from their identifier: a round pastel tile with a mirrored pattern
/// of 5 x 5 cells in a deeper shade of the same hue. The same identifier always gives the same
/// picture; `size` is the width and height in pixels.
std::shared_ptr<const eng::Texture> MakeAvatar(std::string_view userId, int size = 128);

} // namespace sdk
