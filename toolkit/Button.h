#pragma once

#include "toolkit/Component.h"

#include <cstdint>
#include <string>

namespace tk {

class Controller;
class Loader;

/// How a click changes a button's selected state.
enum class ButtonMode : std::uint8_t {
    Common, ///< a click does not change it
    Check,  ///< a click toggles it
    Radio,  ///< a click selects it
};

/// A component that shows a title (child "title") and an icon (child "icon") and switches its
/// controller "button" between the pages "up", "down" (pressed), "selected" and, when the
/// package has it, "selectedDown".
class Button : public Component {
public:
    Button();

    /// The title text; without a "title" child it is kept but not shown.
    std::string Title() const { return Text(); }
    void SetTitle(std::string title) { SetText(std::move(title)); }
    std::string Text() const override;
    /// The icon's item url, shown by the child "icon" (a loader or an image), restyled by a CSS
    /// style sheet when one is given (see LoadPictureFile).
    const std::string& Icon() const { return icon_; }
    void SetIcon(std::string url, std::string style = {});
    /// The icon child, when it is a loader.
    Loader* IconLoader() const;

    /// The selected state (check and radio buttons, or set by the app).
    bool Selected() const { return selected_; }
    void SetSelected(bool selected);
    void SetMode(ButtonMode mode) { mode_ = mode; }
    ButtonMode Mode() const { return mode_; }
    /// True while a finger holds the button down.
    bool Pressed() const { return pressed_; }

protected:
    void HandleEvent(EventContext& context) override;
    void ApplyText(std::string text, TextMode mode) override;

private:
    void ShowState();

    std::string title_;
    std::string icon_;
    bool selected_ = false;
    bool pressed_ = false;
    std::int64_t pressFinger_ = -1;
    ButtonMode mode_ = ButtonMode::Common;
};

} // namespace tk
