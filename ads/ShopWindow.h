#pragma once

#include "ads/RewardWindow.h"
#include "toolkit/Button.h"
#include "toolkit/Element.h"

#include <string>

namespace mivo {

/// The shop: the balance on its coin button and a free-coins offer for a rewarded video. Left
/// without taking the offer, it offers the free-coins window instead.
class ShopWindow : public RewardWindow {
public:
    std::string PkgName_() const override { return "NewNumo"; }
    std::string WndName_() const override { return "ShopWnd"; }

    static constexpr float FlightScale = 1.5f;

    void ChangeLge() override;

    /// The free coins were taken since the window opened.
    bool Claimed_ = false;

protected:
    bool OnOpen() override;
    bool OnClose() override;

private:
    void OnFreeBtn();
    void ShowFreeCoins();

    tk::Ref<tk::Button> freeBtn_;
    tk::Ref<tk::Element> freeNumLab_;
    tk::Ref<tk::Element> descLab_;
};

} // namespace mivo
