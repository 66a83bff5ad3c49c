/*
 * Plays the part of an ad mediation SDK on top of a shared demo ad core, for banners,
 * interstitials and rewarded videos. Loads are scheduled on the core, which answers whether an ad
 * was filled; flags record what is ready, and the show methods check them before presenting. Every
 * event goes out through Post instead of being emitted in place. A ticket of 0 means that no load
 * of that format is pending, so each load callback clears its ticket first.
 */
#include "sdk/MediationDemo.h"

#include <algorithm>
#include <utility>

namespace sdk {

namespace {

const MediationError NoFill{509, "No ads to show."};
const MediationError NotReady{520, "No ad is ready to be shown."};
const MediationError AlreadyShowing{521, "Another full-screen ad is showing."};

} // namespace

// `core` must not be null: it is used here at once and again in the destructor.
MediationDemo::MediationDemo(std::shared_ptr<DemoAdNetworkCore> core) : core_(std::move(core)) {
    bannerHandle_ = core_->NewBannerHandle();
}

// The core is shared and may outlive this object, so pending loads and the banner are withdrawn
// here. Callbacks handed to it are wrapped by lifetime_.Guard for the same reason.
MediationDemo::~MediationDemo() {
    core_->CancelLoad(bannerTicket_);
    core_->CancelLoad(interstitialTicket_);
    core_->CancelLoad(rewardedTicket_);
    core_->RemoveBanner(bannerHandle_);
}

MediationAdInfo MediationDemo::Info(DemoAdFormat format, bool withRevenue) {
    MediationAdInfo info{SourceName, "", std::nullopt};
    switch (format) {
    case DemoAdFormat::Banner:
    case DemoAdFormat::BigBanner:
        info.adUnit = "banner";
        break;
    case DemoAdFormat::Interstitial:
        info.adUnit = "interstitial";
        break;
    case DemoAdFormat::Rewarded:
        info.adUnit = "rewarded_video";
        break;
    }
    // Converts millionths to whole units: 2500 becomes 0.0025. Each call draws a new value, so
    // revenue is asked for in just one event per showing: the closing of an interstitial and the
    // reward of a rewarded video.
    if (withRevenue)
        info.revenue = static_cast<double>(core_->RandomValue(format).valueMicros) / 1e6;
    return info;
}

void MediationDemo::Init(const std::string&, const std::vector<MediationAdUnit>& units) {
    // Later calls change nothing, not even the list of ad units, and post no second InitCompleted.
    if (initialized_)
        return;
    initialized_ = true;
    rewardedKeptAvailable_ =
        std::find(units.begin(), units.end(), MediationAdUnit::RewardedVideo) != units.end();
    Post([this] { InitCompleted.Emit(); });
    // The SDK fetches its first rewarded video only once the app has heard of the start.
    if (rewardedKeptAvailable_)
        Post([this] { LoadRewarded(); });
}

void MediationDemo::LoadBanner(MediationBannerSize size, MediationBannerPosition position,
                               const std::string&) {
    // A new request replaces a pending one, unlike the other two formats, where a second request
    // is ignored. The old banner leaves the screen until the new load is filled.
    core_->CancelLoad(bannerTicket_);
    bannerSize_ = size;
    bannerPosition_ = position;
    bannerLoaded_ = false;
    RefreshBanner();
    bannerTicket_ = core_->ScheduleLoad(lifetime_.Guard([this](bool filled) {
        bannerTicket_ = 0;
        bannerLoaded_ = filled;
        if (filled) {
            Post([this] { BannerLoaded.Emit(Info(DemoAdFormat::Banner, false)); });
        } else {
            Post([this] { BannerLoadFailed.Emit(NoFill); });
        }
        RefreshBanner();
    }));
}

// May come before the load finishes: the wish is remembered, and the load callback places the
// banner through RefreshBanner.
void MediationDemo::DisplayBanner() {
    bannerVisible_ = true;
    RefreshBanner();
}

void MediationDemo::HideBanner() {
    bannerVisible_ = false;
    RefreshBanner();
}

// Also forgets the wish to be visible, so a banner loaded later stays off screen until
// DisplayBanner is called. After HideBanner, by contrast, DisplayBanner brings the loaded banner
// straight back.
void MediationDemo::DestroyBanner() {
    core_->CancelLoad(bannerTicket_);
    bannerTicket_ = 0;
    bannerLoaded_ = false;
    bannerVisible_ = false;
    RefreshBanner();
}

// The one place that puts the banner up or takes it down. It needs both flags, so every method
// that changes one calls this afterwards.
void MediationDemo::RefreshBanner() {
    if (!bannerLoaded_ || !bannerVisible_) {
        core_->RemoveBanner(bannerHandle_);
        return;
    }
    const AdPosition position =
        bannerPosition_ == MediationBannerPosition::Top ? AdPosition::Top : AdPosition::Bottom;
    core_->PlaceBanner(bannerHandle_, {position, AdSize{bannerSize_.width, bannerSize_.height, false},
                                       SourceName, "banner"});
}

void MediationDemo::LoadInterstitial() {
    if (interstitialTicket_ != 0)
        return;
    interstitialTicket_ = core_->ScheduleLoad(lifetime_.Guard([this](bool filled) {
        interstitialTicket_ = 0;
        interstitialReady_ = filled;
        if (filled)
            Post([this] { InterstitialReady.Emit(Info(DemoAdFormat::Interstitial, false)); });
        else
            Post([this] { InterstitialLoadFailed.Emit(NoFill); });
    }));
}

void MediationDemo::ShowInterstitial() {
    if (!interstitialReady_) {
        Post([this] { InterstitialShowFailed.Emit(NotReady, MediationAdInfo{}); });
        return;
    }
    DemoAdNetworkCore::Presentation presentation;
    presentation.ad = {AdOverlayKind::Interstitial, SourceName, "interstitial"};
    presentation.onClosed = lifetime_.Guard(
        [this] { Post([this] { InterstitialClosed.Emit(Info(DemoAdFormat::Interstitial, true)); }); });
    // When the core refuses, the ready flag stays set and the same ad can be shown later without
    // another load.
    if (!core_->Present(std::move(presentation))) {
        Post(
            [this] { InterstitialShowFailed.Emit(AlreadyShowing, Info(DemoAdFormat::Interstitial, false)); });
        return;
    }
    interstitialReady_ = false;
    Post([this] { InterstitialOpened.Emit(Info(DemoAdFormat::Interstitial, false)); });
}

void MediationDemo::LoadRewarded() {
    if (rewardedTicket_ != 0 || rewardedAvailable_)
        return;
    rewardedTicket_ = core_->ScheduleLoad(lifetime_.Guard([this](bool filled) {
        // Has to be cleared before the retry below, or LoadRewarded would see a pending load and
        // return.
        rewardedTicket_ = 0;
        if (!filled) {
            // The SDK keeps trying by itself; the app hears only of changes of availability.
            LoadRewarded();
            return;
        }
        rewardedAvailable_ = true;
        Post([this] { RewardedAvailable.Emit(Info(DemoAdFormat::Rewarded, false)); });
    }));
}

void MediationDemo::ShowRewardedVideo() {
    if (!rewardedAvailable_) {
        Post([this] { RewardedShowFailed.Emit(NotReady, MediationAdInfo{}); });
        return;
    }
    DemoAdNetworkCore::Presentation presentation;
    presentation.ad = {AdOverlayKind::Rewarded, SourceName, "rewarded_video"};
    presentation.onReward = lifetime_.Guard([this] {
        Post([this] { RewardedEarned.Emit(RewardedPlacement, Info(DemoAdFormat::Rewarded, true)); });
    });
    presentation.onClosed = lifetime_.Guard([this] {
        Post([this] { RewardedClosed.Emit(Info(DemoAdFormat::Rewarded, false)); });
        // Fetches the next video once this one closes, provided Init was given the rewarded unit.
        // The availability flag was cleared when the video opened, so the load is not turned away.
        if (rewardedKeptAvailable_)
            LoadRewarded();
    });
    if (!core_->Present(std::move(presentation))) {
        Post([this] { RewardedShowFailed.Emit(AlreadyShowing, Info(DemoAdFormat::Rewarded, false)); });
        return;
    }
    // Cleared only once the core has accepted the video; a refused one remains available.
    rewardedAvailable_ = false;
    Post([this] { RewardedOpened.Emit(Info(DemoAdFormat::Rewarded, false)); });
    Post([this] { RewardedUnavailable.Emit(); });
}

void MediationDemo::Pump() {
    core_->Pump();
}

} // namespace sdk
