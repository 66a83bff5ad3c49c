/*
 * Turns touches, clicks and SetSelected calls into a page of the controller "button", and hands
 * title and icon to children looked up by name on each call. Selected and pressed are separate
 * flags that ShowState combines, so code changing either must call it afterwards.
 */
#include "toolkit/Button.h"

#include "toolkit/Controller.h"
#include "toolkit/Image.h"
#include "toolkit/Loader.h"

namespace tk {

Button::Button() = default;

void Button::ApplyText(std::string text, TextMode mode) {
    // Kept as a copy before the move below, since Text falls back to it when there is no "title"
    // child.
    title_ = text;
    Component::ApplyText(std::move(text), mode);
}

std::string Button::Text() const {
    if (const Element* title = GetChild("title"))
        return title->Text();
    return title_;
}

void Button::SetIcon(std::string url, std::string style) {
    icon_ = std::move(url);
    Element* icon = GetChild("icon");
    // The url stays in icon_ even if no child can show it; a nested button passes it on to its own
    // "icon" child.
    if (auto* loader = dynamic_cast<Loader*>(icon))
        loader->SetUrl(icon_, std::move(style));
    else if (auto* image = dynamic_cast<Image*>(icon))
        image->SetUrl(icon_, std::move(style));
    else if (auto* button = dynamic_cast<Button*>(icon))
        button->SetIcon(icon_, std::move(style));
}

Loader* Button::IconLoader() const {
    return GetChild<Loader>("icon");
}

void Button::SetSelected(bool selected) {
    if (selected == selected_)
        return;
    selected_ = selected;
    ShowState();
}

void Button::ShowState() {
    Controller* state = GetController("button");
    if (state == nullptr)
        return;
    const char* page = selected_ ? "selected" : "up";
    // Pressed wins over selected: a held, selected button without a "selectedDown" page shows
    // "down".
    if (pressed_)
        page = selected_ && state->PageIndex("selectedDown") >= 0 ? "selectedDown" : "down";
    const int index = state->PageIndex(page);
    // If neither the page nor the fallback exists, the controller keeps its current page.
    if (index >= 0)
        state->SetSelectedIndex(index);
    else if (selected_ && state->PageIndex("down") >= 0)
        state->SetSelectedIndex(state->PageIndex("down")); // packages without a "selected" page
    MarkDirty();
}

void Button::HandleEvent(EventContext& context) {
    switch (context.Type()) {
    case EventType::TouchBegin:
        if (!pressed_) {
            pressed_ = true;
            pressFinger_ = context.Finger();
            ShowState();
        }
        break;
    case EventType::TouchEnd:
        // Only the finger that began the press ends it, so lifting a second finger leaves the
        // button down.
        if (pressed_ && context.Finger() == pressFinger_) {
            pressed_ = false;
            ShowState();
        }
        break;
    case EventType::Click:
        if (mode_ == ButtonMode::Check)
            SetSelected(!selected_);
        else if (mode_ == ButtonMode::Radio)
            SetSelected(true);
        break;
    default:
        break;
    }
}

} // namespace tk
