/*
 * Pays the online reward as the window closes. OnOpen resets the claim, a watched video raises
 * isDoubleNum, and Close flies the coins instead of closing directly. Claimed runs after the
 * flight, credits the coins and closes the base window.
 */
#include "ads/OnlineRewardWindow.h"

#include "core/Msg.h"
#include "data/LocalisedText.h"
#include "toolkit/Component.h"

namespace mivo {

bool OnlineRewardWindow::OnOpen() {
    // Reset here so that a multiplier from an earlier opening is not paid again.
    isDoubleNum = 1;
    claiming_ = false;
    Msg::PlaySound(OpenSound);
    lookAdsBtn_ = tk::Ref<tk::Button>(Child<tk::Button>("_BtmPanel/_LookAdsBtn"));
    descLab_ = tk::Ref<tk::Element>(Child("_BtmPanel/_DescLab"));
    coinLabel_ = tk::Ref<tk::Element>(Child("_BtmPanel/_CoinLabel"));
    if (tk::Button* look = lookAdsBtn_.Get())
        Listen(look->onClick, [this](tk::EventContext&) { OnLookAds(); });
    ShowRewardEffects("_BtmPanel/imgEffect1", "_BtmPanel/imgEffect2", 1);
    return RewardWindow::OnOpen();
}

void OnlineRewardWindow::ChangeLge() {
    SetTitle("在线礼包");
    MTextFormat(lookAdsBtn_.Get(), "领取 x{0}", VideoMultiple * ClaimCoin_);
    MText_(descLab_.Get(), "观看视频,多倍领取!");
    if (tk::Element* coins = coinLabel_.Get())
        coins->SetText("+" + std::to_string(ClaimCoin_));
}

void OnlineRewardWindow::OnLookAds() {
    Msg::ShowVideo(Guard([this](bool watched) {
        if (!watched)
            return;
        // Set before Close, since Claimed multiplies by it: 4 * 30 = 120 coins, against 30 without
        // the video.
        isDoubleNum = VideoMultiple;
        Close();
    }));
}

void OnlineRewardWindow::Close() {
    if (!Exist_() || IsClosing() || claiming_)
        return;
    // The reward is paid on the way out, whichever way the window is left.
    claiming_ = true;
    DisTouch();
    FlyCoins(FlightScale, [this] { Claimed(); });
}

void OnlineRewardWindow::Claimed() {
    const int coins = isDoubleNum * ClaimCoin_;
    Msg::InComeCoins(coins, "在线奖励=>" + std::to_string(coins));
    // Taken before the window closes, so the code after RewardWindow::Close reads no member.
    const bool withoutVideo = isDoubleNum == 1;
    claiming_ = false;
    RewardWindow::Close();
    if (withoutVideo) {
        Msg::ShowInterstitial(nullptr);
        Msg::TalloLog("OpenStopTime", "在线礼包没看视频领取");
    }
}

} // namespace mivo
