/*
 * Loads a rewarded interstitial and turns its events into status changes. BeginLoad starts at the
 * first id, and Load tries further ids until an ad arrives or NextId refuses. A loaded ad sets
 * both DONE and CanLookVideo_, which presenting takes back, and the reward handler given to Show
 * sets SHOW.
 */
#include "ads/InterstitialVideoAds.h"

#include "ads/QelUtilsAds.h"
#include "core/IMsg.h"

#include <utility>

namespace mivo {

InterstitialVideoAds::InterstitialVideoAds(sdk::AdNetwork& network, std::vector<std::string> ids)
    : IAds(std::move(ids)), network_(network) {}

void InterstitialVideoAds::BeginLoad(bool) {
    if (Status_ != ADS_STATUS::NONE)
        return;
    NeedOpen_ = true;
    IdIndex_ = 0;
    Load();
}

void InterstitialVideoAds::Load() {
    // The previous ad is released first, so Show finds nothing to present while the new request
    // runs.
    ad_.reset();
    network_.LoadRewardedInterstitial(
        CurrentId(), CreateAdRequest(),
        Guard([this](std::shared_ptr<sdk::RewardedInterstitialAd> ad,
                     const std::optional<sdk::AdError>& error) {
            if (error || !ad) {
                if (NextId())
                    Load();
                else
                    Status_ = ADS_STATUS::NONE;
                return;
            }
            ad_ = std::move(ad);
            Status_ = ADS_STATUS::DONE;
            CanLookVideo_ = true;
            // Presented and failed to present end the same way: this ad is no longer offered, and
            // NONE permits the next load.
            auto gone = Guard([this] {
                Status_ = ADS_STATUS::NONE;
                CanLookVideo_ = false;
            });
            ad_->OnPresented = gone;
            ad_->OnFailedToPresent = [gone](const sdk::AdError&) mutable { gone(); };
            ad_->OnDismissed = Guard([this] {
                // A SHOW still standing from the reward must not be overwritten by the dismissal.
                if (Status_ != ADS_STATUS::SHOW)
                    Status_ = ADS_STATUS::CLOSE;
            });
            ad_->OnPaid = Guard([](const sdk::AdValue& value) { QelUtilsAds::ReportPaid(value); });
        }));
}

void InterstitialVideoAds::Destroy() {
    throw NotImplementedError("InterstitialVideoAds::Destroy is not implemented");
}

void InterstitialVideoAds::Reset() {
    throw NotImplementedError("InterstitialVideoAds::Reset is not implemented");
}

void InterstitialVideoAds::Show() {
    if (ad_)
        ad_->Show(Guard([this](const sdk::AdReward&) { Status_ = ADS_STATUS::SHOW; }));
}

} // namespace mivo
