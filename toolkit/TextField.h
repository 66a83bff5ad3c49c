#pragma once

#include "toolkit/Element.h"
#include "toolkit/Painter.h"

#include <string>

namespace tk {

/// A text in a box. "[color=#RRGGBB]...[/color]" colours a span; any other text, "<" and "&"
/// included, is shown as written.
class TextField : public Element {
public:
    /// The text as set, markup included.
    std::string Text() const override { return text_; }
    /// The text without its colour tags, or exactly as set when it was set as plain text.
    std::string ShownText() const override;
    /// The layout of the text; an empty font means the stage's default font.
    const TextStyle& Style() const { return style_; }
    void SetStyle(TextStyle style);
    /// Shortcuts for the most common style changes.
    void SetColor(Color color);
    void SetFontSize(float size);

    void Paint(Painter& painter) const override;

protected:
    void ApplyText(std::string text, TextMode mode) override;

private:
    std::string text_;
    TextStyle style_;
};

} // namespace tk
