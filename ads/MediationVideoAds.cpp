/*
 * Follows the mediation SDK's rewarded video by events alone, without requesting a load. BeginLoad
 * reaches Load from NONE, and the first Load makes the subscriptions. From then on availability
 * sets DONE and a ready time, opening clears both, and an earned reward sets SHOW.
 */
#include "ads/MediationVideoAds.h"

#include "ads/QelUtilsAds.h"
#include "ads/VideoAds.h"
#include "core/IMsg.h"

#include <utility>

namespace mivo {

MediationVideoAds::MediationVideoAds(sdk::MediationSdk& mediation, std::vector<std::string> ids)
    : IAds(std::move(ids)), mediation_(mediation) {}

void MediationVideoAds::BeginLoad(bool) {
    if (Status_ != ADS_STATUS::NONE)
        return;
    NeedOpen_ = true;
    IdIndex_ = 0;
    Load();
}

void MediationVideoAds::Load() {
    if (IsInitEvent_)
        return;
    IsInitEvent_ = true;
    // An opened video and a failed show both use it up: status NONE, ready time -1.
    auto gone = [this] {
        Status_ = ADS_STATUS::NONE;
        CanLookVideoTime_ = -1;
    };
    connections_.push_back(
        mediation_.RewardedOpened.Connect([gone](const sdk::MediationAdInfo&) { gone(); }));
    connections_.push_back(mediation_.RewardedShowFailed.Connect(
        [gone](const sdk::MediationError&, const sdk::MediationAdInfo&) { gone(); }));
    connections_.push_back(mediation_.RewardedClosed.Connect([](const sdk::MediationAdInfo&) {}));
    connections_.push_back(mediation_.RewardedAvailable.Connect([this](const sdk::MediationAdInfo&) {
        Status_ = ADS_STATUS::DONE;
        // A time rather than a flag, so that ready videos can be put in order of age.
        CanLookVideoTime_ = VideoAds::ReadyTimeNow();
    }));
    connections_.push_back(mediation_.RewardedUnavailable.Connect([this] {
        // While NextId still grants an id, the status is left as it was; no load is requested
        // here.
        if (!NextId())
            Status_ = ADS_STATUS::NONE;
    }));
    connections_.push_back(
        mediation_.RewardedEarned.Connect([this](const std::string&, const sdk::MediationAdInfo& info) {
            QelUtilsAds::ReportPaid(info);
            Status_ = ADS_STATUS::SHOW;
        }));
}

void MediationVideoAds::Destroy() {
    throw NotImplementedError("MediationVideoAds::Destroy is not implemented");
}

void MediationVideoAds::Reset() {
    throw NotImplementedError("MediationVideoAds::Reset is not implemented");
}

void MediationVideoAds::Show() {
    mediation_.ShowRewardedVideo();
}

} // namespace mivo
