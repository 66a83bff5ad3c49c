/*
 * Implements the ad objects of the demo network on top of a shared core that keeps the load list,
 * the overlay and the event queue. A load is a ticket in the core; when it falls due, the object
 * records the result and posts an event instead of calling its handler directly. Full-screen ads
 * hand the core a presentation whose callbacks post the reward and closing events. The ad objects
 * hold the core weakly and the stored callbacks hold the ads weakly, so either side may go first.
 */
#include "sdk/DemoAdNetwork.h"

#include "engine/Settings.h"
#include "sdk/AdConsentDesktop.h"
#include "sdk/AdOverlayStage.h"
#include "sdk/AdServices.h"
#include "sdk/MediationDemo.h"
#include "sdk/RevenueSinkFile.h"
#include "sdk/ThirdNetworkDemo.h"

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <utility>

namespace sdk {

namespace {

// Built on first use, so it is ready however early a network is made. A replacement reaches
// networks constructed afterwards; existing ones keep their view.
std::function<std::unique_ptr<AdOverlayView>()>& OverlayFactory() {
    static std::function<std::unique_ptr<AdOverlayView>()> factory = [] {
        return std::make_unique<AdOverlayStage>();
    };
    return factory;
}

const AdError NoFill{3, "No fill."};
const AdError NotReady{1, "The ad is not ready to be shown."};
const AdError AlreadyShowing{2, "Another full-screen ad is showing."};

// Starts a load for an ad unit. An empty id names no unit: it is asked for like any other and
// never fills, as a real network answers a request without a unit.
int ScheduleUnitLoad(DemoAdNetworkCore& core, const std::string& unitId, std::function<void(bool)> done) {
    return core.ScheduleLoad(
        [named = !unitId.empty(), done = std::move(done)](bool filled) { done(named && filled); });
}

// Queues a call of one of an ad object's event members. The event holds the object until it is
// delivered, so the last events of a presentation reach their handlers even when nobody else
// holds the ad any more; an object destroyed by then raises nothing. The handler is copied
// first so that it may replace itself.
template <class Ad, class Base, class... Params, class... Args>
void PostEvent(DemoAdNetworkCore& core, const std::shared_ptr<Ad>& ad,
               std::function<void(Params...)> Base::*member, Args&&... args) {
    core.Events().Post([strong = ad, member, ... args = std::forward<Args>(args)] {
        if (strong->destroyed_)
            return;
        auto handler = (*strong).*member;
        if (handler)
            handler(args...);
    });
}

// A banner is on screen while it is loaded, visible and not destroyed; a change to one of these
// goes through Refresh or removes the banner outright. It starts hidden, so a load alone shows
// nothing until Show is called.
class DemoBannerView final : public BannerView, public std::enable_shared_from_this<DemoBannerView> {
public:
    DemoBannerView(std::weak_ptr<DemoAdNetworkCore> core, std::string unitId, AdSize size,
                   AdPosition position)
        : core_(std::move(core)), unitId_(std::move(unitId)), size_(size), position_(position) {
        if (auto core = core_.lock())
            handle_ = core->NewBannerHandle();
    }
    // An owner may drop the banner without Destroy, so the ticket and handle are released here
    // too. After Destroy this repeats without effect, because the core ignores tickets and handles
    // it does not hold.
    ~DemoBannerView() override {
        if (auto core = core_.lock()) {
            core->CancelLoad(ticket_);
            core->RemoveBanner(handle_);
        }
    }

    void LoadAd(const AdRequest&) override {
        auto core = core_.lock();
        if (!core || destroyed_)
            return;
        // A new request replaces the pending one and takes the current ad off the screen until the
        // new result arrives.
        core->CancelLoad(ticket_);
        loaded_ = false;
        Refresh(*core);
        // The core stores this callback until the load is due; a weak pointer keeps the pending
        // load from prolonging the banner's life.
        ticket_ = ScheduleUnitLoad(*core, unitId_, [weak = weak_from_this()](bool filled) {
            if (auto self = weak.lock())
                self->Finish(filled);
        });
    }
    void Show() override { SetVisible(true); }
    void Hide() override { SetVisible(false); }
    void Destroy() override {
        if (destroyed_)
            return;
        destroyed_ = true;
        if (auto core = core_.lock()) {
            core->CancelLoad(ticket_);
            core->RemoveBanner(handle_);
        }
    }
    void SetPosition(AdPosition position) override {
        position_ = position;
        if (auto core = core_.lock())
            Refresh(*core);
    }

    bool destroyed_ = false;

private:
    void SetVisible(bool visible) {
        visible_ = visible;
        if (auto core = core_.lock())
            Refresh(*core);
    }
    void Finish(bool filled) {
        auto core = core_.lock();
        if (!core || destroyed_)
            return;
        ticket_ = 0;
        if (!filled) {
            PostEvent(*core, shared_from_this(), &BannerView::OnLoadFailed, NoFill);
            return;
        }
        loaded_ = true;
        impressionDue_ = true;
        // Queued before Refresh, which may queue OnPaid, so the loaded event comes ahead of the
        // payment.
        PostEvent(*core, shared_from_this(), &BannerView::OnLoaded);
        Refresh(*core);
    }
    // Brings the overlay in line with the current state and may be called at any time. For
    // example, a load that fills while hidden places nothing; the first Show places the banner and
    // pays; Hide and a second Show place it again without paying; the next filled load makes a
    // payment due once more.
    void Refresh(DemoAdNetworkCore& core) {
        if (destroyed_ || !visible_ || !loaded_) {
            core.RemoveBanner(handle_);
            return;
        }
        core.PlaceBanner(handle_, {position_, size_, DemoAdNetwork::SourceName, unitId_});
        // A loaded ad earns once, when it first reaches the screen.
        if (impressionDue_) {
            impressionDue_ = false;
            const bool big = size_ == AdSize::MediumRectangle();
            PostEvent(core, shared_from_this(), &BannerView::OnPaid,
                      core.RandomValue(big ? DemoAdFormat::BigBanner : DemoAdFormat::Banner));
        }
    }

    std::weak_ptr<DemoAdNetworkCore> core_;
    std::string unitId_;
    AdSize size_;
    AdPosition position_;
    int handle_ = 0;
    int ticket_ = 0;
    bool visible_ = false;
    bool loaded_ = false;
    bool impressionDue_ = false;
};

// Interstitials and rewarded ads load, show and close alike; a rewarded ad also earns its reward
// when its countdown ends, and names its opening event differently.
template <class Ad>
class DemoFullScreenAd final : public Ad, public std::enable_shared_from_this<DemoFullScreenAd<Ad>> {
    static constexpr bool Rewarded = std::is_same_v<Ad, RewardedAd>;

public:
    DemoFullScreenAd(std::weak_ptr<DemoAdNetworkCore> core, std::string unitId)
        : core_(std::move(core)), unitId_(std::move(unitId)) {}
    ~DemoFullScreenAd() override {
        if (auto core = core_.lock())
            core->CancelLoad(ticket_);
    }

    void Load(const AdRequest&) override {
        auto core = core_.lock();
        // While a load is pending another call is ignored, so one request yields one result; the
        // banner restarts its load instead.
        if (!core || destroyed_ || ticket_ != 0)
            return;
        ticket_ = ScheduleUnitLoad(*core, unitId_, [weak = this->weak_from_this()](bool filled) {
            auto self = weak.lock();
            if (!self || self->destroyed_)
                return;
            auto core = self->core_.lock();
            self->ticket_ = 0;
            self->loaded_ = filled;
            if (filled)
                PostEvent(*core, self, &Ad::OnLoaded);
            else
                PostEvent(*core, self, &Ad::OnLoadFailed, NoFill);
        });
    }
    bool IsLoaded() const override { return loaded_ && !destroyed_; }
    void Show() override {
        auto core = core_.lock();
        if (!core || destroyed_)
            return;
        if (!loaded_) {
            PostEvent(*core, this->shared_from_this(), &Ad::OnFailedToShow, NotReady);
            return;
        }
        DemoAdNetworkCore::Presentation presentation;
        presentation.ad = {Rewarded ? AdOverlayKind::Rewarded : AdOverlayKind::Interstitial,
                           DemoAdNetwork::SourceName, unitId_};
        // The core runs this when the countdown ends and before it runs onClosed, so the reward
        // event is queued ahead of the closing one. Closing the ad before then forfeits the
        // reward.
        if constexpr (Rewarded)
            presentation.onReward = [weak = this->weak_from_this()] {
                auto self = weak.lock();
                if (auto core = self ? self->core_.lock() : nullptr)
                    PostEvent(*core, self, &RewardedAd::OnUserEarnedReward, AdReward{"reward", 1});
            };
        presentation.onClosed = [weak = this->weak_from_this()] {
            auto self = weak.lock();
            if (auto core = self ? self->core_.lock() : nullptr)
                PostEvent(*core, self, &Ad::OnClosed);
        };
        // The callbacks above hold the ad weakly, so this pointer is what keeps it alive on screen
        // when the caller has dropped it. The core releases it after onClosed has run, by which
        // time the queued closing event holds the ad itself.
        presentation.keepAlive = this->shared_from_this();
        if (!core->Present(std::move(presentation))) {
            PostEvent(*core, this->shared_from_this(), &Ad::OnFailedToShow, AlreadyShowing);
            return;
        }
        // A refused presentation leaves loaded_ set, so the same ad can be tried again; an
        // accepted one uses the ad up and a new Load is needed.
        loaded_ = false;
        if constexpr (Rewarded)
            PostEvent(*core, this->shared_from_this(), &RewardedAd::OnOpening);
        else
            PostEvent(*core, this->shared_from_this(), &InterstitialAd::OnOpened);
        PostEvent(*core, this->shared_from_this(), &Ad::OnPaid,
                  core->RandomValue(Rewarded ? DemoAdFormat::Rewarded : DemoAdFormat::Interstitial));
    }
    void Destroy() override {
        // Destroying an ad that is on screen does not end its presentation; the flag makes
        // PostEvent drop whatever is still queued or posted later.
        destroyed_ = true;
        loaded_ = false;
        if (auto core = core_.lock())
            core->CancelLoad(ticket_);
    }

    bool destroyed_ = false;

private:
    std::weak_ptr<DemoAdNetworkCore> core_;
    std::string unitId_;
    int ticket_ = 0;
    bool loaded_ = false;
};

// Created once a load has filled, so it keeps no ticket, and good for one presentation: shown_
// turns later attempts into NotReady.
class DemoRewardedInterstitial final : public RewardedInterstitialAd,
                                       public std::enable_shared_from_this<DemoRewardedInterstitial> {
public:
    DemoRewardedInterstitial(std::weak_ptr<DemoAdNetworkCore> core, std::string unitId)
        : core_(std::move(core)), unitId_(std::move(unitId)) {}

    void Show(std::function<void(const AdReward&)> onReward) override {
        auto core = core_.lock();
        if (!core || destroyed_)
            return;
        if (shown_) {
            PostEvent(*core, shared_from_this(), &RewardedInterstitialAd::OnFailedToPresent, NotReady);
            return;
        }
        DemoAdNetworkCore::Presentation presentation;
        presentation.ad = {AdOverlayKind::RewardedInterstitial, DemoAdNetwork::SourceName, unitId_};
        // The reward handler is an argument rather than an event member, so it bypasses PostEvent
        // and repeats the destroyed check at delivery. The copy is needed because the countdown
        // outlasts this call.
        presentation.onReward = [weak = weak_from_this(), onReward] {
            auto self = weak.lock();
            auto core = self ? self->core_.lock() : nullptr;
            if (core && onReward)
                core->Events().Post([self, onReward] {
                    if (!self->destroyed_)
                        onReward(AdReward{"reward", 1});
                });
        };
        presentation.onClosed = [weak = weak_from_this()] {
            auto self = weak.lock();
            if (auto core = self ? self->core_.lock() : nullptr)
                PostEvent(*core, self, &RewardedInterstitialAd::OnDismissed);
        };
        presentation.keepAlive = shared_from_this();
        if (!core->Present(std::move(presentation))) {
            PostEvent(*core, shared_from_this(), &RewardedInterstitialAd::OnFailedToPresent, AlreadyShowing);
            return;
        }
        // Set after the core accepts, so an attempt refused because of another ad can be repeated.
        shown_ = true;
        PostEvent(*core, shared_from_this(), &RewardedInterstitialAd::OnPresented);
        PostEvent(*core, shared_from_this(), &RewardedInterstitialAd::OnPaid,
                  core->RandomValue(DemoAdFormat::Rewarded));
    }
    void Destroy() override { destroyed_ = true; }

    bool destroyed_ = false;

private:
    std::weak_ptr<DemoAdNetworkCore> core_;
    std::string unitId_;
    bool shown_ = false;
};

} // namespace

DemoAdNetwork::DemoAdNetwork() : core_(std::make_shared<DemoAdNetworkCore>()) {
    // An empty factory leaves the core without a view; loads, rewards and events still run, since
    // the core tests for a view before using it.
    if (OverlayFactory())
        core_->SetOverlayView(OverlayFactory()());
}

DemoAdNetwork::~DemoAdNetwork() = default;

std::unique_ptr<AdServices> DemoAdNetwork::CreateServices() {
    auto services = std::make_unique<AdServices>();
    auto network = std::make_unique<DemoAdNetwork>();
    // The core must be taken before the network is moved into the services below, which empties
    // the local pointer.
    services->mediation = std::make_unique<MediationDemo>(network->Core());
    services->network = std::move(network);
    services->third = std::make_unique<ThirdNetworkDemo>();
    services->revenue = std::make_unique<RevenueSinkFile>();
    services->consent = std::make_unique<AdConsentDesktop>();
    return services;
}

void DemoAdNetwork::SetOverlayFactory(std::function<std::unique_ptr<AdOverlayView>()> factory) {
    OverlayFactory() = std::move(factory);
}

void DemoAdNetwork::Initialize(std::function<void()> onComplete) {
    initialized_ = true;
    // Posted rather than called, so completion arrives through the event queue and not from inside
    // Initialize.
    if (onComplete)
        core_->Events().Post(std::move(onComplete));
}

float DemoAdNetwork::DeviceScale() const {
    const double scale = eng::Settings::GetDouble("ads.demo.deviceScale", 3.0);
    // A zero or negative setting yields 1, keeping the scale positive.
    return scale > 0 ? static_cast<float>(scale) : 1.0f;
}

// Width 320 gives 48, raised to 50; 400 gives 60; 728 gives 109, cut to 90. A negative width is
// returned as 0 with height 50.
AdSize DemoAdNetwork::AnchoredAdaptiveBannerSize(int width) const {
    // Phone banners grow with the width but stay between the standard 50 and the tablet 90.
    const int height = std::clamp(static_cast<int>(std::lround(width * 0.15)), 50, 90);
    return {std::max(width, 0), height, true};
}

std::shared_ptr<BannerView> DemoAdNetwork::CreateBannerView(const std::string& unitId, AdSize size,
                                                            AdPosition position) {
    return std::make_shared<DemoBannerView>(core_, unitId, size, position);
}

std::shared_ptr<InterstitialAd> DemoAdNetwork::CreateInterstitial(const std::string& unitId) {
    return std::make_shared<DemoFullScreenAd<InterstitialAd>>(core_, unitId);
}

std::shared_ptr<RewardedAd> DemoAdNetwork::CreateRewarded(const std::string& unitId) {
    return std::make_shared<DemoFullScreenAd<RewardedAd>>(core_, unitId);
}

void DemoAdNetwork::LoadRewardedInterstitial(const std::string& unitId, const AdRequest&,
                                             RewardedInterstitialLoaded onLoaded) {
    // The callback is stored inside the core, so a strong pointer would keep the core alive
    // through its own load list.
    std::weak_ptr<DemoAdNetworkCore> weakCore = core_;
    ScheduleUnitLoad(*core_, unitId, [weakCore, unitId, onLoaded = std::move(onLoaded)](bool filled) {
        auto core = weakCore.lock();
        if (!core || !onLoaded)
            return;
        if (!filled) {
            core->Events().Post([onLoaded] { onLoaded(nullptr, NoFill); });
            return;
        }
        auto ad = std::make_shared<DemoRewardedInterstitial>(weakCore, unitId);
        // Until delivery the queued event is the ad's sole owner, so the handler must keep the
        // pointer if it wants to show the ad.
        core->Events().Post([onLoaded, ad] { onLoaded(ad, std::nullopt); });
    });
}

void DemoAdNetwork::Pump() {
    core_->Pump();
}

} // namespace sdk
