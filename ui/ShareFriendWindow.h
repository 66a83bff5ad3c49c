#pragma once

#include "toolkit/Button.h"
#include "toolkit/Element.h"
#include "ui/UIBase.h"

#include <cstdint>
#include <string>

namespace mivo {

/// The invitation to share the app: a title, two lines of text and a share button that asks
/// for the app's share and closes the window.
class ShareFriendWindow : public UIBase {
public:
    std::string PkgName_() const override { return "OtherSystem"; }
    std::string WndName_() const override { return "ShareFriendWnd"; }
    std::uint8_t CanShowAdsBanner_() const override { return 4; }

    void ChangeLge() override;

protected:
    bool OnOpen() override;

private:
    void OnShareBtn();

    tk::Ref<tk::Button> shareBtn_;
    tk::Ref<tk::Element> descLab1_;
    tk::Ref<tk::Element> descLab2_;
    tk::Ref<tk::Element> title_;
};

} // namespace mivo
