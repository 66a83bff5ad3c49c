/*
 * Puts two video sources behind one slot and asks the primary first each time; the mediation
 * source is optional and stays null until it is set.
 */
#include "ads/VideoMgr.h"

#include <utility>

namespace mivo {

VideoMgr::VideoMgr(sdk::AdNetwork& network, std::vector<std::string> ids) {
    InitPrimary(network, std::move(ids));
}

void VideoMgr::InitPrimary(sdk::AdNetwork& network, std::vector<std::string> ids) {
    PrimaryAds_ = std::make_unique<VideoAds>(network, std::move(ids));
}

void VideoMgr::InitMediation(std::unique_ptr<MediationVideoAds> mediation) {
    MediationAds_ = std::move(mediation);
}

int VideoMgr::Update() {
    const int result = PrimaryAds_->Update();
    // Any primary result other than -1 ends the call, so the mediation unit is not updated then.
    if (result != -1)
        return result;
    return MediationAds_ ? MediationAds_->Update() : -1;
}

int VideoMgr::CanLookVideoTime_() const {
    if (PrimaryAds_->CanLookVideoTime_ > 0)
        return PrimaryAds_->CanLookVideoTime_;
    if (MediationAds_)
        return MediationAds_->CanLookVideoTime_;
    return PrimaryAds_->CanLookVideoTime_;
}

// Chooses in the same order as CanLookVideoTime_(), so the video shown is the one whose time was
// given: with -1 and 42, the mediation's.
void VideoMgr::Show() {
    if (PrimaryAds_->CanLookVideoTime_ > 0)
        PrimaryAds_->Show();
    else if (MediationAds_ && MediationAds_->CanLookVideoTime_ > 0)
        MediationAds_->Show();
}

} // namespace mivo
