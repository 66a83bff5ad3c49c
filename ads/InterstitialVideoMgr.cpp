/*
 * Creates the slot's one rewarded-interstitial unit and shows it only while its CanLookVideo_ flag
 * is set, so a Show without a ready ad does nothing.
 */
#include "ads/InterstitialVideoMgr.h"

#include <utility>

namespace mivo {

InterstitialVideoMgr::InterstitialVideoMgr(sdk::AdNetwork& network, std::vector<std::string> ids) {
    InitPrimary(network, std::move(ids));
}

void InterstitialVideoMgr::InitPrimary(sdk::AdNetwork& network, std::vector<std::string> ids) {
    PrimaryAds_ = std::make_unique<InterstitialVideoAds>(network, std::move(ids));
}

void InterstitialVideoMgr::Show() {
    if (PrimaryAds_->CanLookVideo_)
        PrimaryAds_->Show();
}

} // namespace mivo
