#pragma once

#include "engine/Signal.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sdk {

// The ad mediation SDK: one process-wide banner, interstitial and rewarded video, with events
// that carry what is known of the ad that served. Events are raised on the main thread by
// Pump(), never from inside the call that caused them.

/// Ad kinds the mediation is initialised for.
enum class MediationAdUnit : std::uint8_t { RewardedVideo, Interstitial, Banner };

/// Banner placement of the mediation.
enum class MediationBannerPosition : std::uint8_t { Top, Bottom };

/// Banner size in density-independent pixels.
struct MediationBannerSize {
    int width = 320;
    int height = 50;
    /// The standard 320 x 50 banner.
    static MediationBannerSize Banner() { return {320, 50}; }
    friend bool operator==(const MediationBannerSize&, const MediationBannerSize&) = default;
};

/// What the mediation reports of the ad behind an event.
struct MediationAdInfo {
    std::string adNetwork;
    std::string adUnit;
    /// Revenue of the impression in US dollars, when the serving network reports one.
    std::optional<double> revenue;
};

struct MediationError {
    int code = 0;
    std::string description;
};

class MediationSdk {
public:
    virtual ~MediationSdk() = default;

    /// Starts the SDK for the given ad kinds; InitCompleted follows. It keeps a rewarded video
    /// available by itself once started for RewardedVideo.
    virtual void Init(const std::string& appKey, const std::vector<MediationAdUnit>& units) = 0;
    /// The app was paused (true) or resumed (false).
    virtual void OnApplicationPause(bool paused) = 0;

    virtual void LoadBanner(MediationBannerSize size, MediationBannerPosition position,
                            const std::string& placement) = 0;
    virtual void DisplayBanner() = 0;
    virtual void HideBanner() = 0;
    virtual void DestroyBanner() = 0;

    virtual void LoadInterstitial() = 0;
    virtual bool IsInterstitialReady() const = 0;
    virtual void ShowInterstitial() = 0;

    virtual bool IsRewardedVideoAvailable() const = 0;
    virtual void ShowRewardedVideo() = 0;

    /// Advances the SDK and raises its waiting events; called once per frame.
    virtual void Pump() = 0;

    eng::Signal<> InitCompleted;

    eng::Signal<const MediationAdInfo&> BannerLoaded;
    eng::Signal<const MediationError&> BannerLoadFailed;
    eng::Signal<const MediationAdInfo&> BannerClicked;
    eng::Signal<const MediationAdInfo&> BannerScreenPresented;
    eng::Signal<const MediationAdInfo&> BannerScreenDismissed;
    eng::Signal<const MediationAdInfo&> BannerLeftApplication;

    eng::Signal<const MediationAdInfo&> InterstitialReady;
    eng::Signal<const MediationError&> InterstitialLoadFailed;
    eng::Signal<const MediationAdInfo&> InterstitialOpened;
    eng::Signal<const MediationError&, const MediationAdInfo&> InterstitialShowFailed;
    eng::Signal<const MediationAdInfo&> InterstitialClosed;

    eng::Signal<const MediationAdInfo&> RewardedOpened;
    eng::Signal<const MediationError&, const MediationAdInfo&> RewardedShowFailed;
    eng::Signal<const MediationAdInfo&> RewardedClosed;
    eng::Signal<const MediationAdInfo&> RewardedAvailable;
    eng::Signal<> RewardedUnavailable;
    /// The user earned the reward of the video shown for `placement`.
    eng::Signal<const std::string&, const MediationAdInfo&> RewardedEarned;
};

} // namespace sdk
