#pragma once

#include "toolkit/Element.h"

#include <cstdint>

namespace tk {

/// The outline a shape fills.
enum class ShapeKind : std::uint8_t { Rect, RoundRect, Ellipse };

/// A filled rectangle, rounded rectangle or ellipse over the element's box, with an optional
/// outline (rectangles only).
class Shape : public Element {
public:
    void SetKind(ShapeKind kind);
    ShapeKind Kind() const { return kind_; }
    void SetFillColor(Color color);
    Color FillColor() const { return fill_; }
    /// Outline colour and width; a width of 0 draws no outline.
    void SetLine(Color color, float width);
    Color LineColor() const { return line_; }
    float LineWidth() const { return lineWidth_; }
    /// Corner radius of a rounded rectangle.
    void SetCornerRadius(float radius);
    float CornerRadius() const { return radius_; }

    void Paint(Painter& painter) const override;
    bool HitSelf(Vec2 local) const override;

private:
    ShapeKind kind_ = ShapeKind::Rect;
    Color fill_{1, 1, 1, 1};
    Color line_{0, 0, 0, 1};
    float lineWidth_ = 0;
    float radius_ = 0;
};

} // namespace tk
