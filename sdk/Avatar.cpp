/*
 * Draws a picture from a 64-bit hash of the identifier. The hash modulo 360 picks the hue shared
 * by the pale tile and the darker ink, and fifteen of its bits pick the inked cells. The pixel
 * loop then tests each pixel against the circle and the cell grid, writing the circle's coverage
 * as alpha.
 */
#include "sdk/Avatar.h"

#include "engine/Texture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace sdk {

namespace {

constexpr int Cells = 5;

std::uint64_t Hash(std::string_view text) {
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    // The cast keeps bytes above 127 from being sign-extended into the upper bits, so the result
    // is the same whether char is signed or not.
    for (const char c : text)
        hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3ULL;
    // One more round of mixing so that identifiers differing in the last character differ in
    // every bit used below.
    hash ^= hash >> 33;
    hash *= 0xff51afd7ed558ccdULL;
    hash ^= hash >> 33;
    return hash;
}

// Expects a hue from 0 up to 360. Hue 120 gives h = 2 and x = 0, so only green gets the chroma c;
// m then lifts all three channels to the wanted lightness.
eng::Color32 FromHsl(float hue, float saturation, float lightness) {
    const float c = (1 - std::abs(2 * lightness - 1)) * saturation;
    const float h = hue / 60.0f;
    const float x = c * (1 - std::abs(std::fmod(h, 2.0f) - 1));
    float r = 0, g = 0, b = 0;
    if (h < 1)
        r = c, g = x;
    else if (h < 2)
        r = x, g = c;
    else if (h < 3)
        g = c, b = x;
    else if (h < 4)
        g = x, b = c;
    else if (h < 5)
        r = x, b = c;
    else
        r = c, b = x;
    const float m = lightness - c / 2;
    auto channel = [m](float v) { return static_cast<std::uint8_t>(std::lround((v + m) * 255.0f)); };
    return {channel(r), channel(g), channel(b), 255};
}

} // namespace

std::shared_ptr<const eng::Texture> MakeAvatar(std::string_view userId, int size) {
    size = std::clamp(size, 8, 1024);
    const std::uint64_t hash = Hash(userId);
    const float hue = static_cast<float>(hash % 360);
    const eng::Color32 tile = FromHsl(hue, 0.75f, 0.86f);
    const eng::Color32 ink = FromHsl(hue, 0.55f, 0.58f);
    // Three columns of bits, the two outer ones mirrored: 15 cells decide the pattern.
    bool on[Cells][Cells] = {};
    for (int row = 0; row < Cells; ++row)
        for (int col = 0; col < 3; ++col) {
            // Reads bits 8 to 22; column 0 also fills column 4 and column 1 fills column 3.
            const bool bit = ((hash >> (8 + row * 3 + col)) & 1U) != 0;
            on[row][col] = on[row][Cells - 1 - col] = bit;
        }
    auto texture = std::make_shared<eng::Texture>(size, size);
    const float radius = static_cast<float>(size) / 2;
    const float margin = static_cast<float>(size) * 0.2f;
    const float cell = (static_cast<float>(size) - 2 * margin) / Cells;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float dx = static_cast<float>(x) + 0.5f - radius,
                        dy = static_cast<float>(y) + 0.5f - radius;
            // Coverage of the circle's edge over about one pixel, for a smooth rim.
            const float coverage = std::clamp(radius - std::sqrt(dx * dx + dy * dy) + 0.5f, 0.0f, 1.0f);
            if (coverage <= 0)
                continue;
            // Floor, not truncation: at size 128 the margin is 25.6 and a cell 15.36, so x = 20
            // gives -0.36, which must become -1 and not column 0.
            const int col = static_cast<int>(std::floor((static_cast<float>(x) - margin) / cell));
            const int row = static_cast<int>(std::floor((static_cast<float>(y) - margin) / cell));
            const bool inked = row >= 0 && row < Cells && col >= 0 && col < Cells && on[row][col];
            eng::Color32 pixel = inked ? ink : tile;
            pixel.a = static_cast<std::uint8_t>(std::lround(coverage * 255.0f));
            texture->SetPixel(x, y, pixel);
        }
    texture->Apply();
    return texture;
}

} // namespace sdk
