/*
 * Stores a picture as 32-bit words with premultiplied alpha, alpha in the top byte and then red,
 * green and blue, and converts to straight colours when pixels are read out. Clear packs its
 * colour once and fills with it; GetPixel and CopyTo unpack through StraightColor, and both forms
 * of ToTexture end in CopyTo. Resize, when it reallocates, and Clear raise the revision. The
 * active target is one shared pointer that owns nothing.
 */
#include "engine/RenderTarget.h"

#include "engine/Camera.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

RenderTarget* activeTarget = nullptr;

std::uint8_t ToByte(float c) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f));
}

// Rounded division by 255, exact for every product of two bytes.
std::uint32_t Div255(std::uint32_t v) {
    // For 200 * 128 = 25600 this gives 25728, then (25728 + 100) >> 8 = 100, the rounded value of
    // 100.39.
    v += 128;
    return (v + (v >> 8)) >> 8;
}

} // namespace

std::uint32_t PremultipliedWord(Color32 c) {
    const std::uint32_t a = c.a;
    return (a << 24) | (Div255(c.r * a) << 16) | (Div255(c.g * a) << 8) | Div255(c.b * a);
}

Color32 StraightColor(std::uint32_t word) {
    const std::uint32_t a = word >> 24;
    // Most pixels of a picture are opaque or empty; only edges need the division.
    if (a == 255)
        return {static_cast<std::uint8_t>(word >> 16), static_cast<std::uint8_t>(word >> 8),
                static_cast<std::uint8_t>(word), 255};
    if (a == 0)
        return {0, 0, 0, 0};
    // Premultiplying loses precision: red 200 at alpha 128 is stored as 100 and comes back as
    // (25500 + 64) / 128 = 199. The cap at 255 covers words whose colour exceeds their alpha.
    auto un = [a](std::uint32_t p) {
        return static_cast<std::uint8_t>(std::min<std::uint32_t>(255, (p * 255 + a / 2) / a));
    };
    return {un((word >> 16) & 0xff), un((word >> 8) & 0xff), un(word & 0xff), static_cast<std::uint8_t>(a)};
}

RenderTarget::RenderTarget(int width, int height) {
    Resize(width, height);
}

RenderTarget::~RenderTarget() {
    Camera::ForgetTarget(this);
    // Keeps Active from returning a destroyed target.
    if (activeTarget == this)
        activeTarget = nullptr;
}

void RenderTarget::Resize(int width, int height) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    // One zero side makes both zero, so an empty target has a single form.
    if (width == 0 || height == 0)
        width = height = 0;
    // An unchanged size keeps the pixels and the revision; otherwise every pixel restarts as
    // transparent.
    if (width == width_ && height == height_ && !pixels_.empty())
        return;
    width_ = width;
    height_ = height;
    pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0u);
    ++revision_;
}

void RenderTarget::Clear(ColorF color) {
    const std::uint32_t word =
        PremultipliedWord({ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)});
    std::fill(pixels_.begin(), pixels_.end(), word);
    ++revision_;
}

Color32 RenderTarget::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return {};
    return StraightColor(pixels_[static_cast<std::size_t>(y) * width_ + x]);
}

bool RenderTarget::CopyTo(IntRect source, Texture& texture, int destX, int destY) const {
    // Clip the source to this target, moving the destination along with it.
    int x0 = source.x, y0 = source.y;
    int x1 = source.x + std::max(source.width, 0), y1 = source.y + std::max(source.height, 0);
    // A source starting at -10 with destX 0 is read from column 0 and written from column 10, so
    // the visible part keeps its place.
    if (x0 < 0) {
        destX -= x0;
        x0 = 0;
    }
    if (y0 < 0) {
        destY -= y0;
        y0 = 0;
    }
    x1 = std::min(x1, width_);
    y1 = std::min(y1, height_);
    // Then clip to the texture.
    if (destX < 0) {
        x0 -= destX;
        destX = 0;
    }
    if (destY < 0) {
        y0 -= destY;
        destY = 0;
    }
    // Only the columns to the right of destX are left to fill; when nothing overlaps, the texture
    // is not touched.
    x1 = std::min(x1, x0 + texture.Width() - destX);
    y1 = std::min(y1, y0 + texture.Height() - destY);
    if (x0 >= x1 || y0 >= y1)
        return false;

    auto out = texture.MutablePixels();
    const int tw = texture.Width();
    for (int y = y0; y < y1; ++y) {
        const std::uint32_t* row = pixels_.data() + static_cast<std::size_t>(y) * width_;
        Color32* dst = out.data() + static_cast<std::size_t>(destY + y - y0) * tw + destX;
        for (int x = x0; x < x1; ++x)
            *dst++ = StraightColor(row[x]);
    }
    texture.Apply();
    return true;
}

Texture RenderTarget::ToTexture() const {
    return ToTexture({0, 0, width_, height_});
}

Texture RenderTarget::ToTexture(IntRect rect) const {
    Texture texture(rect.width, rect.height);
    CopyTo(rect, texture, 0, 0);
    return texture;
}

RenderTarget* RenderTarget::Active() {
    return activeTarget;
}

void RenderTarget::SetActive(RenderTarget* target) {
    activeTarget = target;
}

RenderTarget& RenderTarget::Screen() {
    static RenderTarget screen;
    return screen;
}

} // namespace eng
