#pragma once

#include "engine/ParticleShape.h"
#include "toolkit/Geometry.h"
#include "toolkit/TextMarkup.h"

#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace eng {
class Texture;
}

namespace tk {

class Material;

/// Horizontal and vertical alignment of text in its box.
enum class HAlign : std::uint8_t { Left, Center, Right };
enum class VAlign : std::uint8_t { Top, Middle, Bottom };

/// How a text field lays out its text.
struct TextStyle {
    std::string font; ///< family name; empty means the stage's default font
    float size = 24;  ///< font size in UI units
    Color color;      ///< colour of text outside any [color] span
    HAlign align = HAlign::Left;
    VAlign valign = VAlign::Top;
    bool bold = false;
    bool wrap = false;     ///< wrap at the box width (otherwise one line per '\n')
    float lineSpacing = 0; ///< extra space between lines, UI units
    Color strokeColor;     ///< outline colour, used when strokeWidth > 0
    float strokeWidth = 0;
    bool shrinkToFit = false;         ///< scale the text down until it fits the box
    TextMode mode = TextMode::Markup; ///< whether "[color]" tags colour the text or are shown
};

/// A picture a painter can draw: an item of a UI package (SVG or PNG file) or a texture.
/// Pictures are immutable and shared; the painter caches their rasters per pixel size.
class Picture {
public:
    virtual ~Picture() = default;
    /// Natural size in UI units.
    virtual Vec2 Size() const = 0;
    /// A key that identifies the picture's content in raster caches.
    virtual const std::string& CacheKey() const = 0;
    /// True once a raster of the picture has shown that it covers its whole box with opaque
    /// colour (a window's backdrop), so that what lies beneath it need not be painted.
    bool KnownOpaque() const { return knownOpaque_; }
    /// Called by the renderer with what a raster of the picture showed.
    void NoteOpaque(bool opaque) const { knownOpaque_ = opaque; }

private:
    mutable bool knownOpaque_ = false;
};

/// A picture made from an SVG or PNG file of a package. `style` is a CSS style sheet laid over an
/// SVG's own (a PNG ignores it); its declarations marked !important win over the file's, so a
/// picture whose shapes carry classes can be recoloured without new files.
std::shared_ptr<const Picture> LoadPictureFile(const std::string& path, std::string_view style = {});
/// A picture that shows a texture (its pixels are read when drawn).
std::shared_ptr<const Picture> PictureFromTexture(std::shared_ptr<const eng::Texture> texture);

/// One particle as painters draw it, in the painter's current coordinates.
struct Sprite {
    eng::ParticleShape shape = eng::ParticleShape::Circle;
    const Picture* picture = nullptr; ///< for ParticleShape::Picture
    bool tint = false;                ///< pictures: drawn in `color` instead of their own colours
    Vec2 center;
    float size = 0;       ///< height in UI units
    float widthScale = 1; ///< width relative to the height (tumbling confetti, long sparks)
    float rotation = 0;   ///< degrees clockwise
    Color color;          ///< alpha included
};

/// One point of a trail ribbon.
struct RibbonPoint {
    Vec2 position;
    float width = 0;
    Color color;
};

/// The drawing interface elements paint through, in UI units with a current transform, clip and
/// opacity. Implemented by the cairo renderer and by a recording painter in tests.
class Painter {
public:
    virtual ~Painter() = default;

    /// Pushes the current transform, clip and opacity.
    virtual void Save() = 0;
    /// Pops what the matching Save pushed.
    virtual void Restore() = 0;
    /// Multiplies the current transform by `t` (t applies first).
    virtual void Transform(const Affine& t) = 0;
    /// Intersects the clip with a rectangle in current coordinates.
    virtual void ClipRect(const Rect& r) = 0;
    /// Multiplies the opacity of everything drawn until the matching Restore.
    virtual void MultiplyOpacity(float alpha) = 0;
    /// Draws everything until the matching Restore without colour (grayed elements); a painter
    /// that cannot may ignore it.
    virtual void Desaturate() {}

    /// Draws a picture stretched into `dest`, optionally mirrored about its centre.
    virtual void DrawPicture(const Picture& picture, const Rect& dest, bool flipX = false,
                             bool flipY = false) = 0;
    /// Draws text with the "[color=#RRGGBB]...[/color]" markup into `box`; any other text is
    /// shown as written.
    virtual void DrawText(std::string_view text, const TextStyle& style, const Rect& box) = 0;
    /// Size the text would take (UI units), wrapped at maxWidth when style.wrap is set.
    virtual Vec2 MeasureText(std::string_view text, const TextStyle& style, float maxWidth) = 0;
    /// Fills a rectangle, with rounded corners when radius > 0.
    virtual void FillRect(const Rect& r, const Color& color, float radius = 0) = 0;
    /// Strokes a rectangle outline of the given line width.
    virtual void StrokeRect(const Rect& r, const Color& color, float lineWidth, float radius = 0) = 0;
    /// Fills the ellipse inscribed in `r`.
    virtual void FillEllipse(const Rect& r, const Color& color) = 0;

    /// Draws a picture through a material, `time` seconds into the material's animation. A
    /// painter without materials draws the plain picture.
    virtual void DrawPictureWithMaterial(const Picture& picture, const Rect& dest, bool flipX, bool flipY,
                                         const Material& /*material*/, double /*time*/) {
        DrawPicture(picture, dest, flipX, flipY);
    }
    /// Draws particles, in order. A painter without sprites fills a circle per particle.
    virtual void DrawSprites(std::span<const Sprite> sprites) {
        for (const Sprite& s : sprites)
            FillEllipse({s.center.x - s.size / 2, s.center.y - s.size / 2, s.size, s.size}, s.color);
    }
    /// Draws a ribbon through the points (tail first), its width and colour changing along it.
    /// A painter without ribbons draws nothing.
    virtual void DrawRibbon(std::span<const RibbonPoint> /*points*/) {}
};

} // namespace tk
