#pragma once

#include "ui/UIBase.h"

namespace mivo {

/// The window shown while the app starts. It plays its animation "show"; once that has ended
/// and the tables are ready it hands over, once: the second group of managers is created, the
/// main window and the loading window open, the auto-open request follows 0.1 s later, and the
/// splash closes for good (its package is removed).
class SplashWindow : public UIBase {
public:
    std::string PkgName_() const override { return "SplashWnd"; }
    std::string WndName_() const override { return "SplashWnd"; }

    /// Checks every tick for the moment to hand over.
    bool OnUpdate(int tick) override;

    /// True once the "show" animation has finished.
    bool CanClose_ = false;
    /// True once the hand-over has happened.
    bool HandedOver() const { return handedOver_; }

protected:
    bool OnShow() override;
    bool OnClose() override;

private:
    void ShowEnded();

    bool handedOver_ = false;
};

} // namespace mivo
