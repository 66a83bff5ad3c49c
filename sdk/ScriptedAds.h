/*
 * Provides ad services that keep their record in public fields and leave every outcome to the
 * test. ScriptedAds::Install() puts one of each in place and returns pointers to them. The app
 * then creates ads through the network, and the test finds the same objects in the network's
 * lists, in creation order. A usual round is an app call, a check of the recorded fields, a Fire
 * method, Deliver(), and a check of how the app reacted.
 */
#pragma once

#include "sdk/AdConsent.h"
#include "sdk/AdEventQueue.h"
#include "sdk/AdNetwork.h"
#include "sdk/MediationSdk.h"
#include "sdk/RevenueSink.h"
#include "sdk/ThirdNetwork.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sdk {

// Ad SDKs that tests drive by hand: every call is recorded, and every event is fired by the
// test with a Fire... method. Fired events wait in the SDK's queue like real ones and reach the
// app's handlers in the next Pump() (AdServices::Pump, or Deliver() of the bundle).

/// A recorded banner view.
class ScriptedBannerView final : public BannerView, public std::enable_shared_from_this<ScriptedBannerView> {
public:
    ScriptedBannerView(std::weak_ptr<AdEventQueue> events, std::string unitId, AdSize size,
                       AdPosition position);

    void LoadAd(const AdRequest& request) override;
    void Show() override;
    void Hide() override;
    // Only sets the flag. The counters and handlers stay, and the Fire methods do not look at it,
    // so a test can also send an event that arrives after Destroy().
    void Destroy() override { destroyed = true; }
    void SetPosition(AdPosition p) override { position = p; }

    void FireLoaded();
    void FireLoadFailed(AdError error = {3, "No fill."});
    void FireOpened();
    void FireClosed();
    void FirePaid(AdValue value);

    std::string unitId;
    AdSize size;
    // Starts as given at creation and then follows SetPosition().
    AdPosition position;
    bool visible = false;
    bool destroyed = false;
    // The counters here count calls, not outcomes: a load that later fails is included.
    int loads = 0;
    int shows = 0;
    int hides = 0;
    // Default-made until the first load, so it means something only when loads is above 0.
    AdRequest lastRequest;

private:
    // Weak so that a view the app keeps beyond its network does not keep the queue alive.
    std::weak_ptr<AdEventQueue> events_;
};

/// A recorded interstitial. IsLoaded() follows FireLoaded() and Show(); tests may set `loaded`.
class ScriptedInterstitial final : public InterstitialAd,
                                   public std::enable_shared_from_this<ScriptedInterstitial> {
public:
    ScriptedInterstitial(std::weak_ptr<AdEventQueue> events, std::string unitId);

    void Load(const AdRequest& request) override;
    // Destroy() wins over loaded: FireLoaded() on a destroyed ad sets the field, yet this still
    // returns false.
    bool IsLoaded() const override { return loaded && !destroyed; }
    void Show() override;
    void Destroy() override { destroyed = true; }

    void FireLoaded();
    void FireLoadFailed(AdError error = {3, "No fill."});
    void FireOpened();
    void FireClosed();
    // Raises the event only; the loaded flag that Show() cleared is not restored, so the app has
    // to load again.
    void FireFailedToShow(AdError error = {1, "Not ready."});
    void FirePaid(AdValue value);

    std::string unitId;
    bool loaded = false;
    bool destroyed = false;
    int loads = 0;
    int shows = 0;
    AdRequest lastRequest;

private:
    std::weak_ptr<AdEventQueue> events_;
};

/// A recorded rewarded ad.
class ScriptedRewarded final : public RewardedAd, public std::enable_shared_from_this<ScriptedRewarded> {
public:
    ScriptedRewarded(std::weak_ptr<AdEventQueue> events, std::string unitId);

    void Load(const AdRequest& request) override;
    // The same rule as for the interstitial: a fired load counts only while the ad is not
    // destroyed.
    bool IsLoaded() const override { return loaded && !destroyed; }
    void Show() override;
    void Destroy() override { destroyed = true; }

    void FireLoaded();
    void FireLoadFailed(AdError error = {3, "No fill."});
    void FireOpening();
    void FireFailedToShow(AdError error = {1, "Not ready."});
    // Does not depend on Show(), unlike the reward of ScriptedRewardedInterstitial, which needs
    // the callback that Show() hands over.
    void FireReward(AdReward reward = {"reward", 1});
    void FireClosed();
    void FirePaid(AdValue value);

    std::string unitId;
    bool loaded = false;
    bool destroyed = false;
    int loads = 0;
    int shows = 0;
    AdRequest lastRequest;

private:
    std::weak_ptr<AdEventQueue> events_;
};

/// A recorded rewarded interstitial (exists once its load was fired as loaded).
class ScriptedRewardedInterstitial final : public RewardedInterstitialAd,
                                           public std::enable_shared_from_this<ScriptedRewardedInterstitial> {
public:
    ScriptedRewardedInterstitial(std::weak_ptr<AdEventQueue> events, std::string unitId);

    // There is no loading step or readiness flag here, so Show() may be called repeatedly and each
    // call is counted.
    void Show(std::function<void(const AdReward&)> onReward) override;
    void Destroy() override { destroyed = true; }

    void FirePresented();
    void FireFailedToPresent(AdError error = {1, "Not ready."});
    /// Runs the reward callback given to the last Show().
    void FireReward(AdReward reward = {"reward", 1});
    void FireDismissed();
    void FirePaid(AdValue value);

    std::string unitId;
    bool destroyed = false;
    int shows = 0;

private:
    std::weak_ptr<AdEventQueue> events_;
    // Empty until Show() and kept after a reward, so one Show() followed by two FireReward() calls
    // runs the callback twice.
    std::function<void(const AdReward&)> onReward_;
};

// The network that makes the scripted ads and owns the queue they post to. Banners, interstitials
// and rewarded ads exist as soon as they are created and are loaded afterwards, whereas a rewarded
// interstitial is made only when its load is answered with success.
class ScriptedAdNetwork final : public AdNetwork {
public:
    ScriptedAdNetwork();

    void SetAppPauseOnFullScreenAd(bool pause) override { pauseOnFullScreen = pause; }
    void Initialize(std::function<void()> onComplete) override;
    float DeviceScale() const override { return deviceScale; }
    AdSize AnchoredAdaptiveBannerSize(int width) const override;
    std::shared_ptr<BannerView> CreateBannerView(const std::string& unitId, AdSize size,
                                                 AdPosition position) override;
    std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& unitId) override;
    std::shared_ptr<RewardedAd> CreateRewarded(const std::string& unitId) override;
    void LoadRewardedInterstitial(const std::string& unitId, const AdRequest& request,
                                  RewardedInterstitialLoaded onLoaded) override;
    // One call delivers the events of all ads of this network, its load answers and its
    // completions, since they share the queue.
    void Pump() override { events_->Deliver(); }

    /// Runs the completion of every Initialize() so far.
    void FireInitialized();
    /// Completes the rewarded-interstitial load `index` (the oldest waiting one by default)
    /// with a new ad, which is returned.
    std::shared_ptr<ScriptedRewardedInterstitial>
    FireRewardedInterstitialLoaded(std::optional<std::size_t> index = {});
    // Hands the app a null ad and the error. Does nothing when the index is out of range or,
    // without an index, when no load is waiting.
    void FireRewardedInterstitialFailed(std::optional<std::size_t> index = {},
                                        AdError error = {3, "No fill."});

    AdEventQueue& Events() { return *events_; }

    bool pauseOnFullScreen = false;
    int initializeCalls = 0;
    // Returned as it stands by DeviceScale(). AnchoredAdaptiveBannerSize() does not use it, so
    // changing it leaves banner sizes as they are.
    float deviceScale = 2.0f;
    /// Last width asked of AnchoredAdaptiveBannerSize.
    mutable int adaptiveWidth = 0;
    // The newest ad is at back(). Destroyed ads stay in these lists, so positions do not shift
    // when the app replaces an ad.
    std::vector<std::shared_ptr<ScriptedBannerView>> banners;
    std::vector<std::shared_ptr<ScriptedInterstitial>> interstitials;
    std::vector<std::shared_ptr<ScriptedRewarded>> rewardeds;
    struct RewardedInterstitialLoad {
        std::string unitId;
        AdRequest request;
        RewardedInterstitialLoaded onLoaded;
        // Set when a result is fired, not when it is delivered; the default choice of a load skips
        // entries that have it.
        bool answered = false;
    };
    std::vector<RewardedInterstitialLoad> rewardedInterstitialLoads;
    std::vector<std::shared_ptr<ScriptedRewardedInterstitial>> rewardedInterstitials;

private:
    std::optional<std::size_t> Waiting(std::optional<std::size_t> index) const;

    // Shared only so that ads can refer to it weakly; they lock it just for the length of a post.
    std::shared_ptr<AdEventQueue> events_ = std::make_shared<AdEventQueue>();
    // Completions that were handed to Initialize() and not yet fired.
    std::vector<std::function<void()>> initCompletions_;
};

// Mediation with one banner, one interstitial and one rewarded video, whose state therefore lives
// in this object and not in ad objects. The two readiness flags are raised by Fire methods and
// cleared by the show methods. The rewarded video does not refill by itself: after a show the test
// has to fire it as available again.
class ScriptedMediation final : public MediationSdk {
public:
    void Init(const std::string& key, const std::vector<MediationAdUnit>& kinds) override;
    void OnApplicationPause(bool p) override { paused = p; }
    void LoadBanner(MediationBannerSize size, MediationBannerPosition position,
                    const std::string& placement) override;
    void DisplayBanner() override;
    void HideBanner() override;
    void DestroyBanner() override;
    // Counts the request and leaves interstitialReady alone; the answer comes from
    // FireInterstitialReady() or FireInterstitialLoadFailed().
    void LoadInterstitial() override { ++interstitialLoads; }
    bool IsInterstitialReady() const override { return interstitialReady; }
    void ShowInterstitial() override;
    bool IsRewardedVideoAvailable() const override { return rewardedAvailable; }
    void ShowRewardedVideo() override;
    void Pump() override { events_.Deliver(); }

    void FireInitCompleted();
    void FireBannerLoaded(MediationAdInfo info = {});
    void FireBannerLoadFailed(MediationError error = {509, "No fill."});
    void FireBannerScreenDismissed(MediationAdInfo info);
    /// Sets interstitialReady too.
    void FireInterstitialReady(MediationAdInfo info = {});
    void FireInterstitialLoadFailed(MediationError error = {509, "No fill."});
    void FireInterstitialOpened(MediationAdInfo info = {});
    // Does not make the interstitial ready again, so after a failed show the app sees none until
    // the next FireInterstitialReady().
    void FireInterstitialShowFailed(MediationError error = {520, "Not ready."});
    void FireInterstitialClosed(MediationAdInfo info = {});
    /// Set rewardedAvailable too.
    void FireRewardedAvailable(MediationAdInfo info = {});
    void FireRewardedUnavailable();
    void FireRewardedOpened(MediationAdInfo info = {});
    void FireRewardedShowFailed(MediationError error = {520, "Not ready."});
    void FireRewardedClosed(MediationAdInfo info = {});
    void FireRewardedEarned(MediationAdInfo info = {});

    AdEventQueue& Events() { return events_; }

    int initCalls = 0;
    std::string appKey;
    std::vector<MediationAdUnit> units;
    bool paused = false;
    struct BannerLoad {
        MediationBannerSize size;
        MediationBannerPosition position;
        std::string placement;
    };
    std::vector<BannerLoad> bannerLoads;
    // The state last asked for by the app. It needs no load: DisplayBanner() sets it even while
    // bannerLoads is empty.
    bool bannerDisplayed = false;
    int bannerDisplays = 0;
    int bannerHides = 0;
    int bannerDestroys = 0;
    int interstitialLoads = 0;
    bool interstitialReady = false;
    int interstitialShows = 0;
    bool rewardedAvailable = false;
    int rewardedShows = 0;

private:
    // Held by value, unlike the network's shared queue, because no separate ad objects post to it.
    AdEventQueue events_;
};

// Records the privacy settings and starts of the third network. It raises no events and therefore
// has neither a queue nor Fire methods.
class ScriptedThirdNetwork final : public ThirdNetwork {
public:
    void SetAgeRestrictedUser(bool restricted) override { ageRestricted = restricted; }
    void SetHasUserConsent(bool c) override { consent = c; }
    void Initialize() override { ++initializeCalls; }

    // Stays nullopt until the setter is called, so a test can tell a setting never made from an
    // explicit false. The same holds for consent.
    std::optional<bool> ageRestricted;
    std::optional<bool> consent;
    // Only a count: whether the settings came before the start is not recorded.
    int initializeCalls = 0;
};

// Keeps revenue events in memory, parameters included, and offers typed readers so that checks
// need not unpack the variant.
class ScriptedRevenueSink final : public RevenueSink {
public:
    struct Event {
        std::string name;
        std::vector<RevenueParam> params;
        /// The parameter's number, or nullopt when absent or a text.
        std::optional<double> Number(std::string_view param) const;
        /// The parameter's text, or nullopt when absent or a number.
        std::optional<std::string> Text(std::string_view param) const;
    };
    void LogEvent(std::string_view name, const std::vector<RevenueParam>& params) override;
    /// Events of that name, in logging order.
    std::vector<Event> Named(std::string_view name) const;

    std::vector<Event> events;
};

// Consent service whose answers bypass AdEventQueue: they wait as plain texts and go out as a
// named call on the scene object "main". A test therefore needs a current scene with a component
// that takes the call.
class ScriptedConsent final : public AdConsent {
public:
    struct Request {
        std::string publisherId;
        bool tagForUnderAgeOfConsent;
        std::string privacyUrl;
    };
    void RequestConsentInfoUpdate(const std::string& publisherId, bool tagForUnderAgeOfConsent,
                                  const std::string& privacyUrl) override;
    /// Queues the answer "OkBack" with `status` for the next Pump().
    void Answer(std::string status);
    void Pump() override;

    // One entry per call, in order. Answers are not matched to requests, so Answer() works without
    // any request.
    std::vector<Request> requests;

private:
    // Statuses waiting for the next Pump(), which empties the list.
    std::vector<std::string> answers_;
};

/// A scripted set installed as the current ad services, with views of its parts.
struct ScriptedAds {
    // These pointers are null in a default-made object and filled by Install(). The services own
    // what they point to, so views from an earlier Install() must not be used once that set is
    // replaced.
    ScriptedAdNetwork* network = nullptr;
    ScriptedMediation* mediation = nullptr;
    ScriptedThirdNetwork* third = nullptr;
    ScriptedRevenueSink* revenue = nullptr;
    ScriptedConsent* consent = nullptr;

    /// Replaces the current ad services with a fresh scripted set.
    static ScriptedAds Install();
    /// Delivers every waiting event (what one frame's pump does).
    void Deliver() const;
};

} // namespace sdk
