#pragma once

#include "ads/RewardWindow.h"
#include "toolkit/Button.h"
#include "toolkit/Element.h"

#include <array>
#include <string>

namespace mivo {

/// The free gift: three gifts show their coins, are shuffled and wobble until the user picks
/// one; the gift opens on a prize drawn from the three, which the user claims as it is or,
/// after a rewarded video, twice over. Taps beside the card do not close it, and it cannot be
/// closed before the prize is shown.
class FreeGiftWindow : public RewardWindow {
public:
    std::string PkgName_() const override { return "OtherSystem"; }
    std::string WndName_() const override { return "FreeGiftWnd"; }
    bool UIBatching_() const override { return false; }
    bool CanCloseForBlank_() const override { return false; }

    /// The smallest and largest number of coins a gift holds.
    static constexpr int MinGift = 45;
    static constexpr int MaxGift = 65;
    /// Seconds before the gifts show what they hold, and then before they are shuffled.
    static constexpr float PeekDelay = 1;
    static constexpr float ShuffleDelay = 1.25f;
    static constexpr float FadeSeconds = 0.5f;
    static constexpr float FlightScale = 1.5f;

    void ChangeLge() override;

    /// The coins of gifts 0, 1 and 2.
    std::array<int, 3> giftNum{};
    /// Which of them the opened gift pays, drawn whichever gift was picked; -1 before.
    int Index_ = -1;
    /// The prize is being doubled by a watched video.
    bool IsDouble_ = false;

    /// The prize shown, or 0 before a gift was opened.
    int Prize() const { return Index_ >= 0 ? giftNum[static_cast<std::size_t>(Index_)] : 0; }

protected:
    bool OnOpen() override;
    bool OnClose() override;

private:
    tk::Button* Gift(int i) const;
    void After(float seconds, std::function<void()> fn);
    void Peek();
    void Shuffle();
    void Choose(int chosen);
    void Reveal(int chosen);
    void Revealed();
    void OnClaim();
    void OnLookAds();
    void FadeIn(tk::Element* element);

    tk::Ref<tk::Element> descLab_;
    tk::Ref<tk::Element> descLab1_;
    tk::Ref<tk::Element> descLab2_;
    tk::Ref<tk::Button> lookAdsBtn_;
    tk::Ref<tk::Button> claimBtn_;
    bool chosen_ = false;
};

} // namespace mivo
