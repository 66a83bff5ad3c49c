#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace eng {

/// One pixel of a texture: 8-bit red, green, blue and straight (not premultiplied) alpha.
struct Color32 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;
    friend bool operator==(const Color32&, const Color32&) = default;
};

/// A colour with float channels 0..1 and straight alpha, as bilinear sampling returns it.
struct ColorF {
    float r = 0;
    float g = 0;
    float b = 0;
    float a = 0;
    friend bool operator==(const ColorF&, const ColorF&) = default;
};

/// A rectangle of whole pixels: top-left corner and size.
struct IntRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const IntRect&, const IntRect&) = default;
};

/// What sampling does with coordinates outside 0..1.
enum class WrapMode : std::uint8_t { Clamp, Repeat };

/// An RGBA8 image in memory. Row 0 is the top row; pixels are stored row by row.
class Texture {
public:
    /// An empty texture (0 x 0).
    Texture();
    /// A transparent black texture of the given size; negative sizes count as 0.
    Texture(int width, int height);
    /// Copies take a fresh Id, so caches never confuse a copy with its original.
    Texture(const Texture& other);
    Texture(Texture&& other) noexcept;
    Texture& operator=(const Texture& other);
    Texture& operator=(Texture&& other) noexcept;
    ~Texture() = default;

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Empty() const { return width_ == 0 || height_ == 0; }

    /// Identifies this texture object for caches; never reused within a run.
    std::uint64_t Id() const { return id_; }
    /// Grows whenever the pixels or the size change, so caches know when to refresh.
    std::uint64_t Revision() const { return revision_; }

    /// How sampling treats coordinates outside the texture (Clamp by default).
    WrapMode GetWrapMode() const { return wrap_; }
    void SetWrapMode(WrapMode mode) { wrap_ = mode; }

    /// The pixel at (x, y); coordinates outside the texture are clamped to its edge.
    Color32 GetPixel(int x, int y) const;
    /// Sets one pixel; coordinates outside the texture are ignored.
    void SetPixel(int x, int y, Color32 color);
    /// All pixels, row by row from the top.
    std::span<const Color32> GetPixels32() const { return pixels_; }
    /// Mutable access to all pixels; call Apply afterwards so caches see the change.
    std::span<Color32> MutablePixels() { return pixels_; }
    /// Replaces all pixels at once; false (and nothing changes) when the count does not match.
    bool SetPixels(std::span<const Color32> pixels);

    /// Samples at normalised coordinates: (0, 0) is the top-left corner of the texture and (1, 1)
    /// the bottom-right one; texel centres sit at ((i + 0.5) / width, (j + 0.5) / height).
    /// Colour is interpolated weighted by alpha so transparent texels do not darken edges.
    ColorF GetPixelBilinear(float u, float v) const;

    /// Changes the size; the content is cleared to transparent black.
    void Reinitialize(int width, int height);
    /// Fills every pixel with one colour.
    void Fill(Color32 color);
    /// A copy resampled to the given size with bilinear filtering of pixel centres.
    Texture Scaled(int width, int height) const;
    /// Resamples this texture into `target`, keeping the target's size.
    void ScaleInto(Texture& target) const;

    /// Copies `source` (pixels of the active render target) into this texture with its top-left
    /// corner at (destX, destY). Parts outside the target or this texture are skipped; returns
    /// false when there is no active render target or nothing overlapped.
    bool ReadPixels(IntRect source, int destX, int destY);
    /// Marks the pixels as changed after direct edits (MutablePixels, SetPixel).
    void Apply();

    /// Replaces size and pixels with a decoded PNG; false (and nothing changes) when the bytes
    /// are not a readable PNG.
    bool LoadImage(std::span<const std::uint8_t> png);
    /// The texture as PNG bytes with the fast settings used for captures.
    std::vector<std::uint8_t> EncodeToPNG() const;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<Color32> pixels_;
    std::uint64_t id_;
    std::uint64_t revision_ = 1;
    WrapMode wrap_ = WrapMode::Clamp;
};

} // namespace eng
