/*
 * Pays coins for a watched video and decides on closing whether to send the player on to the
 * free-coins window. The controls are looked up anew at each opening. A tap starts the video, a
 * watched video starts the coin flight, and the income message is sent only when the flight lands.
 */
#include "ads/ShopWindow.h"

#include "ads/ShopMgr.h"
#include "core/Msg.h"
#include "data/LocalisedText.h"
#include "toolkit/Component.h"

namespace mivo {

bool ShopWindow::OnOpen() {
    Claimed_ = false;
    freeBtn_ = tk::Ref<tk::Button>(Child<tk::Button>("_BtmPanel/AdsBtn/freeBtn"));
    freeNumLab_ = tk::Ref<tk::Element>(Child("_BtmPanel/AdsBtn/freeNumLab"));
    descLab_ = tk::Ref<tk::Element>(Child("_BtmPanel/AdsBtn/_DescLab"));
    if (tk::Button* free = freeBtn_.Get())
        Listen(free->onClick, [this](tk::EventContext&) { OnFreeBtn(); });
    return RewardWindow::OnOpen();
}

void ShopWindow::ChangeLge() {
    SetTitle("商店！");
    ShowFreeCoins();
    MTextFormat(descLab_.Get(), "观看广告{0}获取免费硬币", "\n");
    MText_(freeBtn_.Get(), "免费[大]");
}

void ShopWindow::ShowFreeCoins() {
    if (tk::Element* label = freeNumLab_.Get())
        label->SetText(std::to_string(ShopMgr::FreeGetCoins()));
}

void ShopWindow::OnFreeBtn() {
    // The amount is fixed at the tap, so the payout stays the same if the count of watched videos
    // grows meanwhile.
    const int amount = ShopMgr::FreeGetCoins();
    Msg::ShowVideo(Guard([this, amount](bool watched) {
        if (!watched)
            return;
        FlyCoins(FlightScale, [this, amount] {
            Msg::Send(MsgID::InCome, static_cast<std::int32_t>(amount));
            Claimed_ = true;
            ShowFreeCoins();
        });
    }));
}

bool ShopWindow::OnClose() {
    const tk::Button* free = freeBtn_.Get();
    // Decided before the base class closes the window, as it depends on the button's state; the
    // message goes out only afterwards.
    const bool offerFreeCoins = !Claimed_ && free != nullptr && free->Touchable() && !free->Grayed();
    const bool closed = RewardWindow::OnClose();
    if (offerFreeCoins)
        Msg::Send(MsgID::OpenFreeCoins);
    return closed;
}

} // namespace mivo
