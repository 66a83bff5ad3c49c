#pragma once

#include "toolkit/Button.h"
#include "toolkit/Element.h"
#include "ui/UIBase.h"

#include <cstdint>
#include <string>

namespace mivo {

/// The rating prompt: a line of thanks and a rating button that shines once the window is in
/// and stops shining as it closes.
/// The button takes the user to the store page (SendGood) and closes the window; a tap beside
/// the card does not close it, only the close button does.
class GoodWindow : public UIBase {
public:
    std::string PkgName_() const override { return "NewNumo"; }
    std::string WndName_() const override { return "GoodWnd"; }
    bool CanCloseForBlank_() const override { return false; }

    void Close() override;
    void ChangeLge() override;

    tk::Ref<tk::Button> GoodBtn_;

protected:
    bool OnOpen() override;
    void OnOpened() override;

private:
    void OnGood();
    /// The rating button's picture that carries the shine.
    tk::Image* ShineImage() const;

    tk::Ref<tk::Element> descLab_;
    // The button is wired once per component, however often the open animation replays.
    bool goodWired_ = false;
};

} // namespace mivo
