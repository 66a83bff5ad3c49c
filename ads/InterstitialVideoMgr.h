/*
 * Forwards status steps, ready checks and show requests to one rewarded-interstitial unit, which
 * the constructor creates and which must stay set because the calls go straight through
 * PrimaryAds_.
 */
#pragma once

#include "ads/InterstitialVideoAds.h"

#include <memory>
#include <string>
#include <vector>

namespace mivo {

/// The rewarded-interstitial slot; primary network only.
class InterstitialVideoMgr {
public:
    InterstitialVideoMgr(sdk::AdNetwork& network, std::vector<std::string> ids);

    void InitPrimary(sdk::AdNetwork& network, std::vector<std::string> ids);
    int Update() { return PrimaryAds_->Update(); }
    bool CanLookVideo_() const { return PrimaryAds_->CanLookVideo_; }
    bool IsLoaded() const { return CanLookVideo_(); }
    void Show();

    std::unique_ptr<InterstitialVideoAds> PrimaryAds_;
};

} // namespace mivo
