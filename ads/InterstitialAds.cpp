/*
 * Loads and shows one full-screen ad, with the network's events moving Status_. BeginLoad starts
 * at the first id, Load creates the ad object and hooks its events, and Show presents it.
 * OpenTouchTime_ links Show, the events and the watchdog in Update.
 */
#include "ads/InterstitialAds.h"

#include "ads/QelUtilsAds.h"
#include "core/IMsg.h"

#include <utility>

namespace mivo {

InterstitialAds::InterstitialAds(sdk::AdNetwork& network, std::vector<std::string> ids)
    : IAds(std::move(ids)), network_(network) {}

void InterstitialAds::BeginLoad(bool) {
    if (Status_ != ADS_STATUS::NONE)
        return;
    NeedOpen_ = true;
    IdIndex_ = 0;
    Load();
}

void InterstitialAds::Load() {
    ad_ = network_.CreateInterstitial(CurrentId());
    if (!ad_)
        return;
    ad_->OnLoaded = Guard([this] { Status_ = ADS_STATUS::DONE; });
    ad_->OnLoadFailed = Guard([this](const sdk::AdError&) {
        // A failure moves on to the next id; when NextId refuses, NONE lets BeginLoad start over.
        if (NextId())
            Load();
        else
            Status_ = ADS_STATUS::NONE;
    });
    auto shown = Guard([this] {
        Status_ = ADS_STATUS::SHOW;
        OpenTouchTime_ = -1;
    });
    ad_->OnOpened = shown;
    ad_->OnClosed = shown;
    ad_->OnPaid = Guard([](const sdk::AdValue& value) { QelUtilsAds::ReportPaid(value); });
    ad_->Load(CreateAdRequest());
}

void InterstitialAds::Destroy() {
    throw NotImplementedError("InterstitialAds::Destroy is not implemented");
}

void InterstitialAds::Reset() {
    throw NotImplementedError("InterstitialAds::Reset is not implemented");
}

int InterstitialAds::Update() {
    return WatchdogStep(IAds::Update(), OpenTouchTime_);
}

void InterstitialAds::Show() {
    // Set before the ad's Show, so an event raised inside that call still ends with -1.
    OpenTouchTime_ = 2000;
    if (ad_)
        ad_->Show();
}

} // namespace mivo
