#pragma once

#include "ui/UIBase.h"

#include <cstdint>
#include <string>

namespace mivo {

/// Covers the darkened screen after a long time without input. Its button, or a tap anywhere
/// beside the card, closes it; closing logs how long it was open ("OpenStopTime") and, once it
/// has gone, asks for an interstitial.
class StopWindow : public UIBase {
public:
    std::string PkgName_() const override { return "Game"; }
    std::string WndName_() const override { return "StopWnd"; }
    std::uint8_t CanShowAdsBanner_() const override { return 6; }

    void Close() override;
    void ChangeLge() override;

    /// The engine's time in seconds when the window opened.
    double OpenStopTime_ = 0;

protected:
    bool OnOpen() override;
    bool OnClose() override;
};

} // namespace mivo
