/*
 * Stores an image in ordinary memory and edits, samples, resizes and converts it. Each constructed
 * object draws its own id and keeps it through assignment, while changes to content raise the
 * revision; a cache needs both to tell whether its copy is current. The pixel vector holds width
 * times height entries, which the index arithmetic relies on. Scaling runs from Scaled through
 * ScaleInto to GetPixelBilinear, which samples once per target pixel.
 */
#include "engine/Texture.h"

#include "engine/PngCodec.h"
#include "engine/RenderTarget.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace eng {

namespace {

std::uint64_t NextTextureId() {
    // Atomic, so textures created on different threads still get different ids.
    static std::atomic<std::uint64_t> next{1};
    return next++;
}

// Needs a size above 0. For size 4, Repeat maps -1 to 3 and 4 to 0, while Clamp maps them to 0 and
// 3. The remainder of a negative index is negative in C++, hence the added size.
int WrapIndex(int i, int size, WrapMode mode) {
    if (mode == WrapMode::Repeat) {
        i %= size;
        return i < 0 ? i + size : i;
    }
    return std::clamp(i, 0, size - 1);
}

float WrapCoordinate(float t, WrapMode mode) {
    if (mode == WrapMode::Repeat)
        return t - std::floor(t);
    // Repeat keeps the fractional part, so -0.25 becomes 0.75; Clamp pins it to 0.
    return std::clamp(t, 0.0f, 1.0f);
}

} // namespace

Texture::Texture() : id_(NextTextureId()) {}

Texture::Texture(int width, int height) : id_(NextTextureId()) {
    Reinitialize(width, height);
}

Texture::Texture(const Texture& other)
    : width_(other.width_), height_(other.height_), pixels_(other.pixels_), id_(NextTextureId()),
      wrap_(other.wrap_) {}

Texture::Texture(Texture&& other) noexcept
    : width_(other.width_), height_(other.height_), pixels_(std::move(other.pixels_)), id_(NextTextureId()),
      wrap_(other.wrap_) {
    other.width_ = other.height_ = 0;
    other.pixels_.clear();
    // The moved-from texture keeps its id but is now empty, so its revision must rise for caches
    // to notice.
    ++other.revision_;
}

// The target keeps its id and takes the content and wrap mode, so caches see a new revision of the
// same texture.
Texture& Texture::operator=(const Texture& other) {
    if (this != &other) {
        width_ = other.width_;
        height_ = other.height_;
        pixels_ = other.pixels_;
        wrap_ = other.wrap_;
        ++revision_;
    }
    return *this;
}

Texture& Texture::operator=(Texture&& other) noexcept {
    // Moving a texture onto itself would otherwise end with its pixels cleared.
    if (this != &other) {
        width_ = other.width_;
        height_ = other.height_;
        pixels_ = std::move(other.pixels_);
        wrap_ = other.wrap_;
        ++revision_;
        other.width_ = other.height_ = 0;
        other.pixels_.clear();
        ++other.revision_;
    }
    return *this;
}

void Texture::Reinitialize(int width, int height) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    // One zero side makes both zero, so an empty texture is always 0 x 0.
    if (width_ == 0 || height_ == 0)
        width_ = height_ = 0;
    // Widened before multiplying, so the product is not computed in int.
    pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), Color32{});
    ++revision_;
}

Color32 Texture::GetPixel(int x, int y) const {
    // Also guards the clamps below, whose upper bound would be -1.
    if (Empty())
        return {};
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    return pixels_[static_cast<std::size_t>(y) * width_ + x];
}

void Texture::SetPixel(int x, int y, Color32 color) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return;
    pixels_[static_cast<std::size_t>(y) * width_ + x] = color;
    ++revision_;
}

bool Texture::SetPixels(std::span<const Color32> pixels) {
    // Only the count is compared, so a 2 x 8 block is accepted by a 4 x 4 texture.
    if (pixels.size() != pixels_.size())
        return false;
    std::copy(pixels.begin(), pixels.end(), pixels_.begin());
    ++revision_;
    return true;
}

void Texture::Fill(Color32 color) {
    std::fill(pixels_.begin(), pixels_.end(), color);
    ++revision_;
}

ColorF Texture::GetPixelBilinear(float u, float v) const {
    // NaN and infinity have no int value, so they must not reach the casts below.
    if (Empty() || !std::isfinite(u) || !std::isfinite(v))
        return {};
    // Subtracting 0.5 puts texel centres on whole numbers. At width 4, u = 0.5 gives x = 1.5, an
    // even blend of texels 1 and 2; u = 0 gives -0.5, which blends texels -1 and 0 before
    // wrapping.
    const float x = WrapCoordinate(u, wrap_) * static_cast<float>(width_) - 0.5f;
    const float y = WrapCoordinate(v, wrap_) * static_cast<float>(height_) - 0.5f;
    const float fx0 = std::floor(x);
    const float fy0 = std::floor(y);
    const float tx = x - fx0;
    const float ty = y - fy0;
    const int x0 = static_cast<int>(fx0);
    const int y0 = static_cast<int>(fy0);
    const int xs[2] = {WrapIndex(x0, width_, wrap_), WrapIndex(x0 + 1, width_, wrap_)};
    const int ys[2] = {WrapIndex(y0, height_, wrap_), WrapIndex(y0 + 1, height_, wrap_)};
    const float wx[2] = {1 - tx, tx};
    const float wy[2] = {1 - ty, ty};

    // Premultiplied accumulation: a fully transparent neighbour adds nothing to the colour.
    float r = 0, g = 0, b = 0, a = 0;
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 2; ++i) {
            const Color32 p = pixels_[static_cast<std::size_t>(ys[j]) * width_ + xs[i]];
            const float w = wx[i] * wy[j];
            const float pa = w * p.a;
            r += pa * p.r;
            g += pa * p.g;
            b += pa * p.b;
            a += pa;
        }
    // Nothing visible contributed, and the division below would be by zero.
    if (a <= 0)
        return {0, 0, 0, 0};
    // Dividing by the summed alpha undoes the weighting. Halfway between opaque red and a
    // transparent texel, a is 127.5 and r is 127.5 * 255, giving full red at alpha 0.5.
    return {r / (a * 255.0f), g / (a * 255.0f), b / (a * 255.0f), a / 255.0f};
}

Texture Texture::Scaled(int width, int height) const {
    Texture out(width, height);
    out.wrap_ = wrap_;
    ScaleInto(out);
    return out;
}

// The source's wrap mode applies, and `target` must be a different texture because it is written
// while this one is still being read. Going from width 4 to 2, target column 0 samples u = 0.25,
// so x = 0.5 and texels 0 and 1 are averaged.
void Texture::ScaleInto(Texture& target) const {
    if (target.Empty())
        return;
    if (Empty()) {
        target.Fill({});
        return;
    }
    const float invW = 1.0f / static_cast<float>(target.width_);
    const float invH = 1.0f / static_cast<float>(target.height_);
    auto to8 = [](float c) {
        // Rounds to the nearest step, so 0.5 becomes 128.
        return static_cast<std::uint8_t>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f));
    };
    for (int y = 0; y < target.height_; ++y)
        for (int x = 0; x < target.width_; ++x) {
            const ColorF c = GetPixelBilinear((static_cast<float>(x) + 0.5f) * invW,
                                              (static_cast<float>(y) + 0.5f) * invH);
            target.pixels_[static_cast<std::size_t>(y) * target.width_ + x] = {to8(c.r), to8(c.g), to8(c.b),
                                                                               to8(c.a)};
        }
    ++target.revision_;
}

bool Texture::ReadPixels(IntRect source, int destX, int destY) {
    const RenderTarget* active = RenderTarget::Active();
    if (!active)
        return false;
    const bool copied = active->CopyTo(source, *this, destX, destY);
    // The revision stays put when nothing was copied, which spares caches a needless refresh.
    if (copied)
        ++revision_;
    return copied;
}

void Texture::Apply() {
    ++revision_;
}

bool Texture::LoadImage(std::span<const std::uint8_t> png) {
    // Decoding goes into a separate texture, so a failure leaves this one untouched. On success
    // only size and pixels are taken over; id and wrap mode stay.
    auto decoded = PngCodec::Decode(png);
    if (!decoded)
        return false;
    width_ = decoded->width_;
    height_ = decoded->height_;
    pixels_ = std::move(decoded->pixels_);
    ++revision_;
    return true;
}

std::vector<std::uint8_t> Texture::EncodeToPNG() const {
    return PngCodec::Encode(*this);
}

} // namespace eng
