#pragma once

#include "sdk/AdNetwork.h"
#include "sdk/DemoAdNetworkCore.h"

#include <functional>
#include <memory>
#include <string_view>

namespace sdk {

struct AdServices;

/// The primary network of the desktop build: ads of our own that load after a latency at a
/// fill rate (settings "ads.demo.latencyMs", "ads.demo.fillRate"), shown above every window by
/// the overlay view. See DemoAdNetworkCore for the modes.
class DemoAdNetwork final : public AdNetwork {
public:
    DemoAdNetwork();
    ~DemoAdNetwork() override;

    /// The full desktop set: this network, the demo mediation, the third network stand-in,
    /// the revenue file and the consent answered from the settings.
    static std::unique_ptr<AdServices> CreateServices();
    /// Makes the overlay view for new networks (the app shell installs the toolkit's).
    static void SetOverlayFactory(std::function<std::unique_ptr<AdOverlayView>()> factory);

    /// Shortcuts to the process-wide mode ("demo", "instant", "none").
    static bool SetMode(std::string_view name) { return DemoAdNetworkCore::SetMode(name); }
    static void SetMode(DemoAdMode mode) { DemoAdNetworkCore::SetMode(mode); }
    static DemoAdMode Mode() { return DemoAdNetworkCore::Mode(); }

    /// What this network shares with the demo mediation.
    const std::shared_ptr<DemoAdNetworkCore>& Core() const { return core_; }
    bool Initialized() const { return initialized_; }
    bool PausesAppOnFullScreenAd() const { return pauseOnFullScreen_; }

    void SetAppPauseOnFullScreenAd(bool pause) override { pauseOnFullScreen_ = pause; }
    void Initialize(std::function<void()> onComplete) override;
    float DeviceScale() const override;
    AdSize AnchoredAdaptiveBannerSize(int width) const override;
    std::shared_ptr<BannerView> CreateBannerView(const std::string& unitId, AdSize size,
                                                 AdPosition position) override;
    std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& unitId) override;
    std::shared_ptr<RewardedAd> CreateRewarded(const std::string& unitId) override;
    void LoadRewardedInterstitial(const std::string& unitId, const AdRequest& request,
                                  RewardedInterstitialLoaded onLoaded) override;
    void Pump() override;

    /// Name the overlay shows as the source of this network's ads.
    static constexpr const char* SourceName = "Demo network";

private:
    std::shared_ptr<DemoAdNetworkCore> core_;
    bool initialized_ = false;
    bool pauseOnFullScreen_ = false;
};

} // namespace sdk
