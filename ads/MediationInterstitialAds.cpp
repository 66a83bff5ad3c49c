/*
 * Loads and shows the mediation SDK's interstitial and follows it through SDK-wide events.
 * BeginLoad acts only from NONE, Load subscribes once and requests an ad, and Show starts the
 * watchdog count that Update works on. The event handlers write Status_ and OpenTouchTime_.
 */
#include "ads/MediationInterstitialAds.h"

#include "ads/QelUtilsAds.h"
#include "core/IMsg.h"

#include <utility>

namespace mivo {

MediationInterstitialAds::MediationInterstitialAds(sdk::MediationSdk& mediation, std::vector<std::string> ids)
    : IAds(std::move(ids)), mediation_(mediation) {}

void MediationInterstitialAds::BeginLoad(bool) {
    if (Status_ != ADS_STATUS::NONE)
        return;
    NeedOpen_ = true;
    IdIndex_ = 0;
    Load();
}

void MediationInterstitialAds::Load() {
    // Load runs again for each retry and each new ad, so the subscriptions are made once; a second
    // set would handle each event twice.
    if (!isInitEvent) {
        isInitEvent = true;
        auto shown = [this] {
            Status_ = ADS_STATUS::SHOW;
            OpenTouchTime_ = -1;
        };
        connections_.push_back(mediation_.InterstitialReady.Connect(
            [this](const sdk::MediationAdInfo&) { Status_ = ADS_STATUS::DONE; }));
        connections_.push_back(mediation_.InterstitialLoadFailed.Connect([this](const sdk::MediationError&) {
            // NextId only decides whether to retry here; LoadInterstitial itself takes no id.
            if (NextId())
                Load();
            else
                Status_ = ADS_STATUS::NONE;
        }));
        connections_.push_back(
            mediation_.InterstitialOpened.Connect([shown](const sdk::MediationAdInfo&) { shown(); }));
        // A failed show ends like an opened one, with SHOW and the watchdog count at -1.
        connections_.push_back(mediation_.InterstitialShowFailed.Connect(
            [shown](const sdk::MediationError&, const sdk::MediationAdInfo&) { shown(); }));
        connections_.push_back(
            mediation_.InterstitialClosed.Connect([shown](const sdk::MediationAdInfo& info) {
                QelUtilsAds::ReportPaid(info);
                shown();
            }));
    }
    mediation_.LoadInterstitial();
}

void MediationInterstitialAds::Destroy() {
    throw NotImplementedError("MediationInterstitialAds::Destroy is not implemented");
}

void MediationInterstitialAds::Reset() {
    throw NotImplementedError("MediationInterstitialAds::Reset is not implemented");
}

int MediationInterstitialAds::Update() {
    return WatchdogStep(IAds::Update(), OpenTouchTime_);
}

void MediationInterstitialAds::Show() {
    // Set before the SDK call, so an event raised during it leaves -1 in place.
    OpenTouchTime_ = 2000;
    mediation_.ShowInterstitial();
}

} // namespace mivo
