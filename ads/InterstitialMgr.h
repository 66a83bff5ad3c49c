#pragma once

#include "ads/InterstitialAds.h"
#include "ads/MediationInterstitialAds.h"

#include <memory>
#include <string>
#include <vector>

namespace mivo {

/// The interstitial slot: the primary network's interstitial, the mediation's as a fallback.
class InterstitialMgr {
public:
    InterstitialMgr(sdk::AdNetwork& network, std::vector<std::string> ids);

    void InitPrimary(sdk::AdNetwork& network, std::vector<std::string> ids);
    void InitMediation(std::unique_ptr<MediationInterstitialAds> mediation);

    /// The primary unit's step; when it has nothing to report, the mediation unit's.
    int Update();
    bool IsLoaded() const;
    /// Shows the primary interstitial when loaded, else the mediation's when ready.
    void Show();

    std::unique_ptr<InterstitialAds> PrimaryAds_;
    std::unique_ptr<MediationInterstitialAds> MediationAds_;
};

} // namespace mivo
