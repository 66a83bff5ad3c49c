/*
 * Draws the app icon at 64 x 64 and checks its size, pixel format and alpha by reading single
 * pixels.
 */
#include "app/WindowIcon.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace mivo {
namespace {

TEST(WindowIcon, DrawsTheAppIconWithClearCornersAndAnOpaqueFace) {
    const SdlSurfacePtr icon = MakeAppIcon(64);
    ASSERT_NE(icon, nullptr);
    ASSERT_EQ(icon->w, 64);
    ASSERT_EQ(icon->h, 64);
    ASSERT_EQ(icon->format->format, SDL_PIXELFORMAT_ARGB8888);
    auto pixel = [&](int x, int y) {
        // The pitch is the row length in bytes, padding included; a quarter of it steps by whole
        // rows of 4-byte pixels.
        return static_cast<const Uint32*>(icon->pixels)[y * icon->pitch / 4 + x];
    };
    EXPECT_EQ(pixel(0, 0) >> 24, 0u) << "the rounded tile leaves the corners clear";
    EXPECT_EQ(pixel(32, 36) >> 24, 255u) << "the face is opaque";
    // Straight alpha: half-covered pixels keep their colours' full strength, which premultiplied
    // ones never exceed.
    int partial = 0, stronger = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const Uint32 p = pixel(x, y);
            const Uint32 alpha = p >> 24;
            if (alpha < 20 || alpha > 200)
                continue;
            ++partial;
            // With an alpha of 100, a red of 220 stays 220 in straight alpha and counts;
            // premultiplied it would be about 86 and would not.
            stronger += std::max({p >> 16 & 0xFF, p >> 8 & 0xFF, p & 0xFF}) > alpha ? 1 : 0;
        }
    EXPECT_GT(partial, 0);
    EXPECT_GT(stronger, partial / 2);
}

} // namespace
} // namespace mivo
