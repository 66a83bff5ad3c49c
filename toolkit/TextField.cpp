#include "toolkit/TextField.h"

#include "toolkit/Stage.h"

namespace tk {

void TextField::ApplyText(std::string text, TextMode mode) {
    if (text == text_ && mode == style_.mode)
        return;
    text_ = std::move(text);
    style_.mode = mode;
    MarkDirty();
}

std::string TextField::ShownText() const {
    return style_.mode == TextMode::Plain ? text_ : Element::ShownText();
}

void TextField::SetStyle(TextStyle style) {
    // How the text's tags are read belongs to the text, not to its look.
    const TextMode mode = style_.mode;
    style_ = std::move(style);
    style_.mode = mode;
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
