/*
 * Draws a rectangle, rounded rectangle or ellipse over the element's box and hit-tests the
 * matching outline. Setters return early when the value is unchanged, so that only a change marks
 * the element dirty.
 */
#include "toolkit/Shape.h"

#include "toolkit/Painter.h"

#include <algorithm>

namespace tk {

void Shape::SetKind(ShapeKind kind) {
    if (kind == kind_)
        return;
    kind_ = kind;
    MarkDirty();
}

void Shape::SetFillColor(Color color) {
    if (color == fill_)
        return;
    fill_ = color;
    MarkDirty();
}

void Shape::SetLine(Color color, float width) {
    // Negative widths become 0 before the comparison, so setting -3 where 0 is stored changes
    // nothing.
    width = std::max(0.0f, width);
    if (color == line_ && width == lineWidth_)
        return;
    line_ = color;
    lineWidth_ = width;
    MarkDirty();
}

void Shape::SetCornerRadius(float radius) {
    radius = std::max(0.0f, radius);
    if (radius == radius_)
        return;
    radius_ = radius;
    MarkDirty();
}

void Shape::Paint(Painter& painter) const {
    const Rect box{0, 0, Width(), Height()};
    switch (kind_) {
    case ShapeKind::Ellipse:
        if (fill_.a > 0)
            painter.FillEllipse(box, fill_);
        break;
    case ShapeKind::Rect:
    case ShapeKind::RoundRect: {
        const float radius = kind_ == ShapeKind::RoundRect ? radius_ : 0;
        if (fill_.a > 0)
            painter.FillRect(box, fill_, radius);
        if (lineWidth_ > 0 && line_.a > 0)
            painter.StrokeRect(box, line_, lineWidth_, radius);
        break;
    }
    }
}

bool Shape::HitSelf(Vec2 local) const {
    if (!Element::HitSelf(local))
        return false;
    if (kind_ != ShapeKind::Ellipse)
        return true;
    // Dividing by the half axes turns the ellipse into a unit circle: in a 100 x 50 box, (80, 10)
    // gives 0.6 and -0.6, sum of squares 0.72, a hit.
    const float rx = Width() / 2;
    const float ry = Height() / 2;
    const float dx = (local.x - rx) / rx;
    const float dy = (local.y - ry) / ry;
    return dx * dx + dy * dy <= 1;
}

} // namespace tk
