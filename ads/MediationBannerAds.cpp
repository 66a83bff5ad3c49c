/*
 * Runs a single banner of the mediation SDK, with NeedOpen_ holding whether it should be visible.
 * BeginLoad records that wish and then loads, displays what is loaded or waits for the running
 * load. The first Load subscribes to the SDK's events, and their handlers display or hide the
 * banner, try the next id or destroy it.
 */
#include "ads/MediationBannerAds.h"

#include "ads/QelUtilsAds.h"
#include "core/IMsg.h"

#include <utility>

namespace mivo {

MediationBannerAds::MediationBannerAds(sdk::MediationSdk& mediation, sdk::MediationBannerPosition pos,
                                       sdk::MediationBannerSize size, std::vector<std::string> ids,
                                       bool wanted)
    : IAds(std::move(ids)), Pos_(pos), AdSize_(size), mediation_(mediation) {
    NeedOpen_ = wanted;
}

MediationBannerAds::~MediationBannerAds() = default;

void MediationBannerAds::BeginLoad(bool onlyLoad) {
    // Recorded before the status test, so a request made during LOAD still gets its banner when
    // BannerLoaded fires.
    if (!onlyLoad)
        NeedOpen_ = true;
    if (IDs_.empty() || Status_ == ADS_STATUS::LOAD)
        return;
    if (Status_ == ADS_STATUS::NONE) {
        IdIndex_ = 0;
        Load();
    } else if (!onlyLoad) {
        Show();
    }
}

void MediationBannerAds::Load() {
    Status_ = ADS_STATUS::LOAD;
    // The events belong to the SDK object and outlast a single load; subscribing again on a retry
    // would run each handler twice.
    if (!IsInitEvent_) {
        IsInitEvent_ = true;
        connections_.push_back(mediation_.BannerLoaded.Connect([this](const sdk::MediationAdInfo&) {
            Status_ = ADS_STATUS::DONE;
            if (NeedOpen_)
                Show();
            else
                Hide();
        }));
        connections_.push_back(mediation_.BannerLoadFailed.Connect([this](const sdk::MediationError&) {
            if (NextId())
                Load();
            else
                Destroy();
        }));
        connections_.push_back(mediation_.BannerScreenDismissed.Connect(
            [](const sdk::MediationAdInfo& info) { QelUtilsAds::ReportPaid(info); }));
    }
    // The mediation ignores the placement and always puts a standard banner at the bottom.
    mediation_.LoadBanner(sdk::MediationBannerSize::Banner(), sdk::MediationBannerPosition::Bottom,
                          CurrentId());
}

void MediationBannerAds::Destroy() {
    mediation_.DestroyBanner();
    // NONE lets the next BeginLoad start again at the first id.
    Status_ = ADS_STATUS::NONE;
}

void MediationBannerAds::Reset() {
    throw NotImplementedError("MediationBannerAds::Reset is not implemented");
}

void MediationBannerAds::Show() {
    mediation_.DisplayBanner();
}

void MediationBannerAds::Hide() {
    mediation_.HideBanner();
    NeedOpen_ = false;
}

void MediationBannerAds::OnlyShow() {
    if (NeedOpen_)
        mediation_.DisplayBanner();
}

// Unlike Hide, this keeps NeedOpen_, so a later OnlyShow can bring the banner back.
void MediationBannerAds::OnlyHide() {
    if (NeedOpen_)
        mediation_.HideBanner();
}

void MediationBannerAds::CloseAds() {
    Destroy();
    NeedOpen_ = false;
}

} // namespace mivo
