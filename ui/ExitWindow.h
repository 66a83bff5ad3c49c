#pragma once

#include "ui/UIBase.h"

namespace mivo {

/// Asks whether to quit. Confirming shows an interstitial and quits when it is over, whatever
/// its outcome; declining, or a click beside the dialog, closes the window.
class ExitWindow : public UIBase {
public:
    std::string PkgName_() const override { return "NewNumo"; }
    std::string WndName_() const override { return "ExitWnd"; }
    std::uint8_t CanShowAdsBanner_() const override { return 6; }
    void ChangeLge() override;

protected:
    bool OnOpen() override;

private:
    void OnOk();

    bool quitting_ = false;
};

} // namespace mivo
