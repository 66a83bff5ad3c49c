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

    /// The shine that sweeps across the share button's picture.
    static constexpr float ShineAngle = 135;
    static constexpr float ShineWidth = 0.05f;
    static constexpr float ShineLoopTime = 3.3f;
    static constexpr float ShineInterval = 3;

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
