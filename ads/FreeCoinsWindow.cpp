/*
 * Offers coins for a rewarded video: a tap requests the video, a watched one starts the coin
 * flight, and the end of the flight credits the coins and closes the window.
 */
#include "ads/FreeCoinsWindow.h"

#include "ads/ShopMgr.h"
#include "core/Msg.h"
#include "data/LocalisedText.h"
#include "toolkit/Component.h"
#include "toolkit/Stage.h"

namespace mivo {

bool FreeCoinsWindow::OnOpen() {
    lookAdsBtn_ = tk::Ref<tk::Button>(Child<tk::Button>("_BtmPanel/_LookAdsBtn"));
    descLab_ = tk::Ref<tk::Element>(Child("_BtmPanel/_DescLab"));
    coinLab_ = tk::Ref<tk::Element>(Child("_BtmPanel/_CoinLab"));
    if (tk::Button* look = lookAdsBtn_.Get())
        Listen(look->onClick, [this](tk::EventContext&) { OnLookAds(); });
    ShowRewardEffects("_BtmPanel/imgEffect1", "_BtmPanel/imgEffect2", EffectScale);
    // Linear easing keeps the speed even, at 36 degrees a second, with no slowing between turns.
    if (auto* rays = Child<tk::Image>("_BtmPanel/n12"); rays != nullptr && GetStage() != nullptr)
        GetStage()->Tweens().Rotate(*rays, 360, RaysTurnSeconds).SetEase(tk::Ease::Linear).SetRepeat(-1);
    return RewardWindow::OnOpen();
}

void FreeCoinsWindow::ChangeLge() {
    SetTitle("免费钻石！");
    MText_(lookAdsBtn_.Get(), "领取");
    MTextFormat(descLab_.Get(), "观看视频并免费获得{0}个钻石！", ShopMgr::FreeGetCoins());
    if (tk::Element* coins = coinLab_.Get())
        coins->SetText("+" + std::to_string(ShopMgr::FreeGetCoins()));
}

void FreeCoinsWindow::OnLookAds() {
    // Guard ties the reply to this window, which may be closed before the video ends.
    Msg::ShowVideo(Guard([this](bool watched) { OnVideo(watched); }));
}

void FreeCoinsWindow::OnVideo(bool watched) {
    // An unfinished video leaves the window open for another try.
    if (!watched)
        return;
    FlyCoins(FlightScale, [this] {
        // The amount is asked for again when the flight ends, not kept from the time the label was
        // set.
        Msg::Send(MsgID::InCome, static_cast<std::int32_t>(ShopMgr::FreeGetCoins()));
        Close();
    });
}

} // namespace mivo
