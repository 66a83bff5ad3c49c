#pragma once

#include "ads/RewardWindow.h"
#include "toolkit/Button.h"
#include "toolkit/Element.h"
#include "toolkit/Image.h"

#include <string>

namespace mivo {

/// Free coins for a rewarded video: the amount the next video pays, shown over turning light
/// rays; a watched video flies the coins to the coin button, credits them (one step more than
/// shown, the video being counted already) and closes the window.
class FreeCoinsWindow : public RewardWindow {
public:
    std::string PkgName_() const override { return "NewNumo"; }
    std::string WndName_() const override { return "FreeCoinsWnd"; }
    bool UIBatching_() const override { return false; }

    /// Seconds the light rays take for a full turn.
    static constexpr float RaysTurnSeconds = 10;
    /// Scale of the reward glow in its holders.
    static constexpr float EffectScale = 50;
    /// Scale of the flying coins.
    static constexpr float FlightScale = 1.5f;

    void ChangeLge() override;

protected:
    bool OnOpen() override;

private:
    void OnLookAds();
    void OnVideo(bool watched);

    tk::Ref<tk::Button> lookAdsBtn_;
    tk::Ref<tk::Element> descLab_;
    tk::Ref<tk::Element> coinLab_;
};

} // namespace mivo
