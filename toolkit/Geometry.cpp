/*
 * Turns a hex colour string into four float channels, writing the result only once all its digits
 * have been accepted.
 */
#include "toolkit/Geometry.h"

#include <cstring>

namespace tk {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

bool Color::Parse(const char* text, Color& out) {
    if (text == nullptr || text[0] != '#')
        return false;
    const std::size_t digits = std::strlen(text + 1);
    if (digits != 6 && digits != 8)
        return false;
    float channels[4] = {0, 0, 0, 1};
    // Six digits fill three channels and leave channels[3] at 1, opaque. The pair "80" gives 8 *
    // 16 + 0 = 128, stored as 128 / 255, about 0.502.
    for (std::size_t i = 0; i < digits / 2; ++i) {
        const int hi = HexDigit(text[1 + 2 * i]);
        const int lo = HexDigit(text[2 + 2 * i]);
        if (hi < 0 || lo < 0)
            return false;
        channels[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = Color{channels[0], channels[1], channels[2], channels[3]};
    return true;
}

} // namespace tk
