/*
 * Drives the two banner units of one slot together. The constructor creates the primary unit, so
 * it is used unchecked, while the mediation unit may be absent and is tested before each use.
 * Update has to run regularly, since it alone switches between the two.
 */
#include "ads/BannerMgr.h"

#include <utility>

namespace mivo {

BannerMgr::BannerMgr(sdk::AdNetwork& network, sdk::AdPosition pos, sdk::AdSize size,
                     std::vector<std::string> ids, bool wanted) {
    InitPrimary(network, pos, size, std::move(ids), wanted);
}

// A second call replaces the unit, and the old one destroys its view in its destructor.
void BannerMgr::InitPrimary(sdk::AdNetwork& network, sdk::AdPosition pos, sdk::AdSize size,
                            std::vector<std::string> ids, bool wanted) {
    PrimaryAds_ = std::make_unique<BannerAds>(network, pos, size, std::move(ids), wanted);
}

void BannerMgr::InitMediation(std::unique_ptr<MediationBannerAds> mediation) {
    MediationAds_ = std::move(mediation);
}

void BannerMgr::BeginLoad() {
    PrimaryAds_->BeginLoad(false);
    if (MediationAds_)
        MediationAds_->BeginLoad(false);
}

void BannerMgr::ShowAds() {
    PrimaryAds_->Show();
    if (MediationAds_)
        MediationAds_->Show();
}

void BannerMgr::HideAds() {
    PrimaryAds_->Hide();
    if (MediationAds_)
        MediationAds_->Hide();
}

void BannerMgr::CloseAds() {
    PrimaryAds_->CloseAds();
    if (MediationAds_)
        MediationAds_->CloseAds();
}

void BannerMgr::SetPos(sdk::AdPosition pos) {
    PrimaryAds_->SetPos(pos);
}

void BannerMgr::Update() {
    // Both units are stepped before the status is read, so the choice below rests on this step's
    // state: a primary in LOAD leaves the mediation banner showing, and DONE hides it.
    PrimaryAds_->Update();
    if (!MediationAds_)
        return;
    MediationAds_->Update();
    if (PrimaryAds_->Status_ == ADS_STATUS::DONE)
        MediationAds_->OnlyHide();
    else
        MediationAds_->OnlyShow();
}

bool BannerMgr::ShowAds_() const {
    return PrimaryAds_->Status_ == ADS_STATUS::DONE ||
           (MediationAds_ && MediationAds_->Status_ == ADS_STATUS::DONE);
}

} // namespace mivo
