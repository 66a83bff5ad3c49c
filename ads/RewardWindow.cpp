/*
 * Plays coin flights and reward glows for the coin windows. The glows are kept in a list that
 * lasts for one opening: showing new ones replaces it and closing empties it.
 */
#include "ads/RewardWindow.h"

#include "core/AppParam.h"
#include "core/Msg.h"
#include "effects/EffectLayers.h"
#include "engine/ParticleEffect.h"
#include "toolkit/Component.h"

namespace mivo {

RewardWindow::RewardWindow() = default;
RewardWindow::~RewardWindow() = default;

void RewardWindow::FlyCoins(float scale, std::function<void()> landed) {
    Msg::PlayLoopBeizer(AppParam::offxy, CoinBtnPos(), Guard(std::move(landed)), CoinIcon(), scale, "",
                        FlightIcons);
}

void RewardWindow::ShowRewardEffects(std::string_view holderPath1, std::string_view holderPath2,
                                     float scale) {
    effects_.clear();
    // A holder for which no effect comes back is skipped, so the list never contains a null.
    for (std::string_view path : {holderPath1, holderPath2})
        if (auto effect = EffectLayers::ShowInHolder(Child<tk::Component>(path), RewardEffect, scale))
            effects_.push_back(std::move(effect));
}

bool RewardWindow::OnClose() {
    effects_.clear();
    return UIBase::OnClose();
}

} // namespace mivo
