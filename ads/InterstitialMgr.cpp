/*
 * Puts two interstitial sources behind one slot. The primary unit exists from construction and
 * goes first in status steps, ready checks and showing. The mediation unit may arrive later, so it
 * is tested before each use.
 */
#include "ads/InterstitialMgr.h"

#include <utility>

namespace mivo {

InterstitialMgr::InterstitialMgr(sdk::AdNetwork& network, std::vector<std::string> ids) {
    InitPrimary(network, std::move(ids));
}

void InterstitialMgr::InitPrimary(sdk::AdNetwork& network, std::vector<std::string> ids) {
    PrimaryAds_ = std::make_unique<InterstitialAds>(network, std::move(ids));
}

void InterstitialMgr::InitMediation(std::unique_ptr<MediationInterstitialAds> mediation) {
    MediationAds_ = std::move(mediation);
}

int InterstitialMgr::Update() {
    const int result = PrimaryAds_->Update();
    // -1 means nothing to report; another primary result ends the step, and the mediation unit is
    // not updated in this call.
    if (result != -1)
        return result;
    return MediationAds_ ? MediationAds_->Update() : -1;
}

bool InterstitialMgr::IsLoaded() const {
    return PrimaryAds_->IsLoaded() || (MediationAds_ && MediationAds_->IsLoaded());
}

void InterstitialMgr::Show() {
    if (PrimaryAds_->IsLoaded())
        PrimaryAds_->Show();
    else if (MediationAds_ && MediationAds_->IsLoaded())
        MediationAds_->Show();
}

} // namespace mivo
