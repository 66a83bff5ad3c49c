#pragma once

#include "engine/Texture.h"

#include <cstdint>
#include <vector>

namespace eng {

/// An off-screen RGBA8 image that cameras render into. Pixels are 32-bit words in native byte
/// order holding premultiplied alpha, red, green and blue from the high byte down, which is
/// what the 2D renderer draws into directly; reading pixels into a Texture turns them into
/// straight RGBA8.
class RenderTarget {
public:
    /// An empty target (0 x 0).
    RenderTarget() = default;
    /// A transparent target of the given size.
    RenderTarget(int width, int height);
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Empty() const { return width_ == 0 || height_ == 0; }
    /// Bytes from one row to the next.
    int Stride() const { return width_ * 4; }

    /// Changes the size; the content becomes transparent. Same size: nothing happens.
    void Resize(int width, int height);
    /// Fills the whole target with a colour (straight alpha; stored premultiplied).
    void Clear(ColorF color);

    /// The pixel words, row by row from the top; call MarkChanged after writing them.
    std::uint32_t* Data() { return pixels_.data(); }
    const std::uint32_t* Data() const { return pixels_.data(); }
    /// Grows whenever the content or size changes.
    std::uint64_t Revision() const { return revision_; }
    /// Records that the content was changed through Data().
    void MarkChanged() { ++revision_; }

    /// The pixel at (x, y) as straight RGBA8; transparent outside the target.
    Color32 GetPixel(int x, int y) const;
    /// Copies `source` into `texture` at (destX, destY) as straight RGBA8; parts that fall
    /// outside either image are skipped. False when nothing overlapped.
    bool CopyTo(IntRect source, Texture& texture, int destX, int destY) const;
    /// The whole target (or a rectangle of it) as a new texture.
    Texture ToTexture() const;
    Texture ToTexture(IntRect rect) const;

    /// The target that Texture::ReadPixels reads from, or null.
    static RenderTarget* Active();
    /// Makes a target the read source (null: none).
    static void SetActive(RenderTarget* target);
    /// The screen: the target that cameras without a target of their own render into. Its
    /// size is the window's (or the headless screen's) size in pixels.
    static RenderTarget& Screen();

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint32_t> pixels_;
    std::uint64_t revision_ = 1;
};

/// Makes a target the active read source for the lifetime of the scope, then restores the
/// previous one.
class ActiveRenderTarget {
public:
    explicit ActiveRenderTarget(RenderTarget* target) : previous_(RenderTarget::Active()) {
        RenderTarget::SetActive(target);
    }
    ~ActiveRenderTarget() { RenderTarget::SetActive(previous_); }
    ActiveRenderTarget(const ActiveRenderTarget&) = delete;
    ActiveRenderTarget& operator=(const ActiveRenderTarget&) = delete;

private:
    RenderTarget* previous_;
};

/// Premultiplied pixel word from straight RGBA8, and back.
std::uint32_t PremultipliedWord(Color32 color);
Color32 StraightColor(std::uint32_t word);

} // namespace eng
