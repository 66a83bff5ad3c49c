/*
 * Loads a rewarded video by trying its ids in order and turns the network's callbacks into a
 * status and a ready time. Loading sets both, opening or a failed show clears them, and an earned
 * reward moves the status to SHOW.
 */
#include "ads/VideoAds.h"

#include "ads/QelUtilsAds.h"
#include "core/IMsg.h"
#include "engine/Time.h"

#include <algorithm>
#include <utility>

namespace mivo {

VideoAds::VideoAds(sdk::AdNetwork& network, std::vector<std::string> ids)
    : IAds(std::move(ids)), network_(network) {}

// A video ready at 0.4 s is stamped 1, one ready at 37.9 s is stamped 37.
int VideoAds::ReadyTimeNow() {
    // Readiness is "positive", so a video that loads within the first second of the run still
    // counts as ready.
    return std::max(1, static_cast<int>(eng::Time::time()));
}

// Starts from the first id, but only while the status is NONE, so a loaded video is not replaced.
void VideoAds::BeginLoad(bool) {
    if (Status_ != ADS_STATUS::NONE)
        return;
    NeedOpen_ = true;
    IdIndex_ = 0;
    Load();
}

void VideoAds::Load() {
    ad_ = network_.CreateRewarded(CurrentId());
    if (!ad_)
        return;
    ad_->OnLoaded = Guard([this] {
        Status_ = ADS_STATUS::DONE;
        CanLookVideoTime_ = ReadyTimeNow();
    });
    ad_->OnLoadFailed = Guard([this](const sdk::AdError&) {
        // A failed id passes on to the next one; after the last, the status is NONE, which lets a
        // later BeginLoad start over.
        if (NextId())
            Load();
        else
            Status_ = ADS_STATUS::NONE;
    });
    auto gone = Guard([this] {
        Status_ = ADS_STATUS::NONE;
        CanLookVideoTime_ = -1;
    });
    ad_->OnOpening = gone;
    ad_->OnFailedToShow = [gone](const sdk::AdError&) mutable { gone(); };
    ad_->OnUserEarnedReward = Guard([this](const sdk::AdReward&) { Status_ = ADS_STATUS::SHOW; });
    ad_->OnClosed = [] {};
    ad_->OnPaid = Guard([](const sdk::AdValue& value) { QelUtilsAds::ReportPaid(value); });
    ad_->Load(CreateAdRequest());
}

void VideoAds::Destroy() {
    throw NotImplementedError("VideoAds::Destroy is not implemented");
}

void VideoAds::Reset() {
    throw NotImplementedError("VideoAds::Reset is not implemented");
}

void VideoAds::Show() {
    if (ad_)
        ad_->Show();
}

} // namespace mivo
