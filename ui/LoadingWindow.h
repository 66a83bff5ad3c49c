#pragma once

#include "toolkit/Element.h"
#include "toolkit/ProgressBar.h"
#include "ui/UIBase.h"

namespace mivo {

/// The short loading window shown above the main window right after the splash: its bar
/// fills in 3 s, then the window closes.
class LoadingWindow : public UIBase {
public:
    /// Seconds the bar takes to fill.
    static constexpr float FillSeconds = 3;

    std::string PkgName_() const override { return "Game"; }
    std::string WndName_() const override { return "LoadingWnd"; }
    void ChangeLge() override;

    tk::ProgressBar* Bar() const { return Bar_.Get(); }

protected:
    bool OnOpen() override;

    tk::Ref<tk::ProgressBar> Bar_;
};

} // namespace mivo
