/*
 * Draws one text in a box of the element's size. Setting an equal text, colour or font size
 * returns early and causes no redraw.
 */
#include "toolkit/TextField.h"

#include "toolkit/Stage.h"

namespace tk {

void TextField::ApplyText(std::string text) {
    if (text == text_)
        return;
    text_ = std::move(text);
    MarkDirty();
}

void TextField::SetStyle(TextStyle style) {
    style_ = std::move(style);
    MarkDirty();
}

void TextField::SetColor(Color color) {
    if (color == style_.color)
        return;
    style_.color = color;
    MarkDirty();
}

void TextField::SetFontSize(float size) {
    if (size == style_.size)
        return;
    style_.size = size;
    MarkDirty();
}

void TextField::Paint(Painter& painter) const {
    if (text_.empty())
        return;
    const Rect box{0, 0, Width(), Height()};
    if (!style_.font.empty()) {
        painter.DrawText(text_, style_, box);
        return;
    }
    // The default font goes into a copy, so style_ keeps its empty font and each paint asks the
    // stage anew.
    TextStyle style = style_;
    if (const Stage* stage = GetStage())
        style.font = stage->DefaultFont();
    painter.DrawText(text_, style, box);
}

} // namespace tk
