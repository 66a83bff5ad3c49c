#pragma once

#include "ads/RewardWindow.h"
#include "toolkit/Button.h"
#include "toolkit/Element.h"

#include <string>

namespace mivo {

/// The online reward: 30 coins for being online, four times as many after a rewarded video.
/// However it is closed, the coins fly to the coin button and are credited before it goes; a
/// reward taken without the video is followed by an interstitial.
class OnlineRewardWindow : public RewardWindow {
public:
    std::string PkgName_() const override { return "NewNumo"; }
    std::string WndName_() const override { return "OnlineRewardWnd"; }

    /// Coins of the reward without the video.
    static constexpr int ClaimCoin_ = 30;
    /// How much the video multiplies them by.
    static constexpr int VideoMultiple = 4;
    static constexpr float FlightScale = 1.6f;
    static constexpr std::string_view OpenSound = "通用-礼包奖励1";

    /// Flies and credits the reward, then closes; a second request while the coins fly does
    /// nothing.
    void Close() override;
    void ChangeLge() override;

    /// 1, or 4 once the video was watched.
    int isDoubleNum = 1;

protected:
    bool OnOpen() override;

private:
    void OnLookAds();
    void Claimed();

    tk::Ref<tk::Button> lookAdsBtn_;
    tk::Ref<tk::Element> descLab_;
    tk::Ref<tk::Element> coinLabel_;
    bool claiming_ = false;
};

} // namespace mivo
