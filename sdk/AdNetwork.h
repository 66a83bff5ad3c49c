#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sdk {

// The primary ad network as the app's ad units use it: banner views, interstitials, rewarded
// ads and rewarded interstitials, each loaded by unit id. Every event is delivered on the main
// thread by the network's Pump(), never from inside the call that caused it.

/// Where a banner view sits on the screen.
enum class AdPosition : std::uint8_t { Top, Bottom };

/// Size of a banner in density-independent pixels.
struct AdSize {
    int width = 0;
    int height = 0;
    /// Set for a width-filling banner whose height the network chose for the screen.
    bool adaptive = false;
    /// The 300 x 250 medium rectangle.
    static AdSize MediumRectangle() { return {300, 250, false}; }
    /// The standard 320 x 50 banner.
    static AdSize Banner() { return {320, 50, false}; }
    friend bool operator==(const AdSize&, const AdSize&) = default;
};

/// How exact a paid event's value is.
enum class AdPrecision : std::uint8_t { Unknown, Estimated, PublisherProvided, Precise };
/// The precision kind's name as revenue reports carry it ("UNKNOWN", "ESTIMATED",
/// "PUBLISHER_PROVIDED", "PRECISE").
std::string_view AdPrecisionName(AdPrecision precision);

/// The revenue of one paid event.
struct AdValue {
    /// Value in millionths of the currency unit.
    std::int64_t valueMicros = 0;
    /// ISO 4217 currency code.
    std::string currencyCode;
    AdPrecision precision = AdPrecision::Unknown;
};

/// Why a load or a show failed.
struct AdError {
    int code = 0;
    std::string message;
};

/// Targeting that goes with every load.
struct AdRequest {
    std::vector<std::string> keywords;
};

/// What a rewarded format grants.
struct AdReward {
    std::string type;
    double amount = 0;
};

/// A banner view: created for one unit id, size and position, then loaded.
class BannerView {
public:
    virtual ~BannerView() = default;
    /// Requests an ad for the view.
    virtual void LoadAd(const AdRequest& request) = 0;
    /// Makes the view visible.
    virtual void Show() = 0;
    /// Makes the view invisible; it keeps its ad.
    virtual void Hide() = 0;
    /// Removes the view and its ad for good; no event follows.
    virtual void Destroy() = 0;
    /// Moves the view.
    virtual void SetPosition(AdPosition position) = 0;

    std::function<void()> OnLoaded;
    std::function<void(const AdError&)> OnLoadFailed;
    /// The user opened the ad's full-screen content.
    std::function<void()> OnOpened;
    std::function<void()> OnClosed;
    std::function<void(const AdValue&)> OnPaid;
};

/// A full-screen interstitial for one unit id.
class InterstitialAd {
public:
    virtual ~InterstitialAd() = default;
    virtual void Load(const AdRequest& request) = 0;
    /// True while an ad is loaded and not yet shown.
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;
    /// Releases the ad; no event follows.
    virtual void Destroy() = 0;

    std::function<void()> OnLoaded;
    std::function<void(const AdError&)> OnLoadFailed;
    std::function<void()> OnOpened;
    std::function<void()> OnClosed;
    std::function<void(const AdError&)> OnFailedToShow;
    std::function<void(const AdValue&)> OnPaid;
};

/// A rewarded ad for one unit id.
class RewardedAd {
public:
    virtual ~RewardedAd() = default;
    virtual void Load(const AdRequest& request) = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;
    virtual void Destroy() = 0;

    std::function<void()> OnLoaded;
    std::function<void(const AdError&)> OnLoadFailed;
    /// The ad is taking the screen.
    std::function<void()> OnOpening;
    std::function<void(const AdError&)> OnFailedToShow;
    std::function<void(const AdReward&)> OnUserEarnedReward;
    std::function<void()> OnClosed;
    std::function<void(const AdValue&)> OnPaid;
};

/// A loaded rewarded interstitial (it only exists once its load succeeded).
class RewardedInterstitialAd {
public:
    virtual ~RewardedInterstitialAd() = default;
    /// Shows the ad; `onReward` runs when the user has earned the reward.
    virtual void Show(std::function<void(const AdReward&)> onReward) = 0;
    virtual void Destroy() = 0;

    std::function<void()> OnPresented;
    std::function<void(const AdError&)> OnFailedToPresent;
    std::function<void()> OnDismissed;
    std::function<void(const AdValue&)> OnPaid;
};

/// Completion of a rewarded interstitial load: the ad, or the error.
using RewardedInterstitialLoaded =
    std::function<void(std::shared_ptr<RewardedInterstitialAd> ad, std::optional<AdError> error)>;

/// The primary ad network. Ad objects are shared: the network keeps an ad it is showing alive
/// until the show has ended, even when its owner has dropped it.
class AdNetwork {
public:
    virtual ~AdNetwork() = default;

    /// Whether the app is paused while a full-screen ad is up (some platforms only).
    virtual void SetAppPauseOnFullScreenAd(bool pause) = 0;
    /// Starts the network; `onComplete` runs once it is ready.
    virtual void Initialize(std::function<void()> onComplete) = 0;
    /// Pixels per density-independent pixel of the screen.
    virtual float DeviceScale() const = 0;
    /// Size of a width-filling banner of the current orientation at `width` (dp).
    virtual AdSize AnchoredAdaptiveBannerSize(int width) const = 0;

    virtual std::shared_ptr<BannerView> CreateBannerView(const std::string& unitId, AdSize size,
                                                         AdPosition position) = 0;
    virtual std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& unitId) = 0;
    virtual std::shared_ptr<RewardedAd> CreateRewarded(const std::string& unitId) = 0;
    virtual void LoadRewardedInterstitial(const std::string& unitId, const AdRequest& request,
                                          RewardedInterstitialLoaded onLoaded) = 0;

    /// Advances the network and delivers its waiting events; called once per frame on the
    /// main thread.
    virtual void Pump() = 0;
};

} // namespace sdk
