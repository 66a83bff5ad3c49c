#pragma once

#include "ui/UIBase.h"

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace eng {
class ParticleEffect;
}

namespace mivo {

/// What the coin windows share: the coin flight to their own coin button and the effects in
/// their holders.
class RewardWindow : public UIBase {
public:
    RewardWindow();
    ~RewardWindow() override;

    /// Coins of a flight, less one (9 coins fly).
    static constexpr int FlightIcons = 8;
    /// The glow of the reward pictures.
    static constexpr std::string_view RewardEffect = "Effect/Block";

protected:
    /// Flies coins from the screen's centre to this window's coin button, its icon pulsing,
    /// and runs `landed` when the last one is there (not when the window object is gone).
    void FlyCoins(float scale, std::function<void()> landed);
    /// Shows the reward glow in the holders "imgEffect1" and "imgEffect2" at `scale`.
    void ShowRewardEffects(std::string_view holderPath1, std::string_view holderPath2, float scale);
    /// Forgets the effects of the last opening.
    bool OnClose() override;

private:
    std::vector<std::unique_ptr<eng::ParticleEffect>> effects_;
};

} // namespace mivo
