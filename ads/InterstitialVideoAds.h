#pragma once

#include "ads/IAds.h"
#include "sdk/AdNetwork.h"

#include <memory>
#include <string>
#include <vector>

namespace mivo {

/// A rewarded interstitial of the primary network. The reward reports true, a dismissal
/// without reward false. Presenting returns the unit to NONE, so the next ad may load while
/// the current one is still on screen.
class InterstitialVideoAds final : public IAds {
public:
    InterstitialVideoAds(sdk::AdNetwork& network, std::vector<std::string> ids);

    float RefashTime_() const override { return 20; }
    void BeginLoad(bool onlyLoad) override;
    [[noreturn]] void Destroy() override;
    [[noreturn]] void Reset() override;
    void Show() override;

    /// A loaded ad is ready to be shown.
    bool CanLookVideo_ = false;

private:
    void Load();

    sdk::AdNetwork& network_;
    std::shared_ptr<sdk::RewardedInterstitialAd> ad_;
};

} // namespace mivo
