#pragma once

#include "engine/Lifetime.h"
#include "sdk/DemoAdNetworkCore.h"
#include "sdk/MediationSdk.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace sdk {

/// The mediation of the desktop build. It serves demo ads through the same core as the demo
/// network (mode, latency, fill, overlay), so its banner and full-screen ads look alike but
/// name the mediation as their source.
class MediationDemo final : public MediationSdk {
public:
    explicit MediationDemo(std::shared_ptr<DemoAdNetworkCore> core);
    ~MediationDemo() override;

    void Init(const std::string& appKey, const std::vector<MediationAdUnit>& units) override;
    void OnApplicationPause(bool paused) override { paused_ = paused; }
    void LoadBanner(MediationBannerSize size, MediationBannerPosition position,
                    const std::string& placement) override;
    void DisplayBanner() override;
    void HideBanner() override;
    void DestroyBanner() override;
    void LoadInterstitial() override;
    bool IsInterstitialReady() const override { return interstitialReady_; }
    void ShowInterstitial() override;
    bool IsRewardedVideoAvailable() const override { return rewardedAvailable_; }
    void ShowRewardedVideo() override;
    void Pump() override;

    bool Initialized() const { return initialized_; }
    bool Paused() const { return paused_; }

    static constexpr const char* SourceName = "Demo mediation";
    static constexpr const char* RewardedPlacement = "DefaultRewardedVideo";

private:
    // Every raise goes through the core's queue so that handlers run in the pump; it is dropped
    // when this object is gone by then.
    template <class F> void Post(F fn) { core_->Events().Post(lifetime_.Guard(std::move(fn))); }
    void RefreshBanner();
    void LoadRewarded();
    MediationAdInfo Info(DemoAdFormat format, bool withRevenue);

    std::shared_ptr<DemoAdNetworkCore> core_;
    // Guards the events this object queues on the shared core.
    eng::Lifetime lifetime_;
    bool initialized_ = false;
    bool paused_ = false;
    bool rewardedKeptAvailable_ = false;

    int bannerHandle_ = 0;
    int bannerTicket_ = 0;
    bool bannerLoaded_ = false;
    bool bannerVisible_ = false;
    MediationBannerSize bannerSize_;
    MediationBannerPosition bannerPosition_ = MediationBannerPosition::Bottom;

    int interstitialTicket_ = 0;
    bool interstitialReady_ = false;

    int rewardedTicket_ = 0;
    bool rewardedAvailable_ = false;
};

} // namespace sdk
