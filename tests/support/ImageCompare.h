#pragma once

#include "engine/Texture.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace mivo::test {

/// How two images differ, channel by channel (0..255).
struct ImageDifference {
    bool sameSize = false;
    int maxChannel = 0;      ///< largest difference of any channel of any pixel
    double meanChannel = 0;  ///< mean difference over every channel of every pixel
    int differingPixels = 0; ///< pixels with any channel difference above 0
};

/// Compares two images; images of different sizes differ completely.
ImageDifference CompareImages(const eng::Texture& actual, const eng::Texture& expected);

/// An image that shows where two images differ: the expected image dimmed to grey, with every
/// differing pixel in red, brighter for larger differences.
eng::Texture DiffImage(const eng::Texture& actual, const eng::Texture& expected);

/// The path of a fixture under tests/fixtures ("render/shapes.png").
std::filesystem::path FixturePath(const std::string& relative);

/// Checks a rendered image against the reference PNG tests/fixtures/<fixture>: passes when no
/// channel differs by more than maxChannel and the mean difference is at most meanChannel.
/// On failure it writes the actual image and a diff image beside each other in the temporary
/// folder and names them in the message. With MIVO_UPDATE_FIXTURES=1 in the environment it
/// writes the reference instead and passes.
::testing::AssertionResult MatchesReference(const eng::Texture& actual, const std::string& fixture,
                                            int maxChannel, double meanChannel);

} // namespace mivo::test
