#pragma once

#include "ads/BannerMgr.h"
#include "ads/InterstitialMgr.h"
#include "ads/InterstitialVideoMgr.h"
#include "ads/VideoMgr.h"
#include "engine/Scene.h"
#include "engine/Signal.h"
#include "sdk/AdNetwork.h"
#include "sdk/MediationSdk.h"

#include <functional>
#include <memory>
#include <string_view>

namespace sdk {
struct AdServices;
}

namespace mivo {

/// The one place where the app meets the ad SDKs: a component of the scene object "main" that
/// starts the SDKs once consent is settled, owns the ad slots, pumps them every frame and turns
/// their results into the single pending callback. The static operations are what the ads
/// controller calls.
class QelUtilsAds final : public eng::Component {
public:
    using CallBackBool = std::function<void(bool)>;

    QelUtilsAds();
    ~QelUtilsAds() override;

    /// The live component, or null.
    static QelUtilsAds* inst;
    /// The banner slot is wanted; kept before the slots exist and handed to them when created.
    static bool BannerShowTop_;
    static bool BannerShowBtm_;
    static bool BannerShowBig_;

    /// A rewarded video is ready in either slot.
    static bool CanLookVideo();
    /// An interstitial is loaded.
    static bool CanLookInter_();
    /// A rewarded interstitial is ready.
    static bool CanLookInterVideo_();
    /// Shows the rewarded video that has been ready longer; `cb` gets false at once when none
    /// is, true later when the reward is earned.
    static void OnShowVideo(CallBackBool cb);
    static void OnShowInterVideo(CallBackBool cb);
    /// Shows an interstitial when one is loaded; `cb` may be empty.
    static void OnShowInterstitial(CallBackBool cb);
    static void OnShowTopBanner();
    static void OnShowBannerBtm();
    static void OnShowBigBanner(sdk::AdPosition position);
    /// Hide (not destroy) a banner slot and clear its wanted mark.
    static void TopBannerDestory();
    static void BtmBannerDestory();
    static void BigBannerDestory();
    /// Answers the pending callback, if any, with `status` and empties the slot.
    static void CallBack(bool status);

    /// The consent answer: "NON_PERSONALIZED" or "PERSONALIZED".
    void OkBack(std::string_view status);

    /// The revenue report: the impression event, then the accumulated total once it reaches a
    /// cent. The amount is in the currency's unit.
    static void ReportRevenue(double amount, std::string_view currency, std::string_view precision);
    /// A paid event of a primary-network unit.
    static void ReportPaid(const sdk::AdValue& value);
    /// A mediation event; one without a revenue value is not reported.
    static void ReportPaid(const sdk::MediationAdInfo& info);
    /// Store key of the revenue not yet reported.
    static constexpr const char* RevenueCacheKey = "TaichiTroasCache";

    /// Back to the state of a fresh start (tests).
    static void ResetStatics();

    void Awake() override;
    void Update() override;
    void OnApplicationFocus(bool focus) override;
    void OnApplicationPause(bool paused) override;
    bool OnCall(std::string_view name, const eng::CallArg& arg) override;
    void OnDestroy() override;

    /// The single pending result callback; empty when none.
    CallBackBool CallBack_;
    /// Consent: 0 not settled, 1 non-personalised ads, 2 personalised ads.
    int IsChildAds_ = 0;
    std::unique_ptr<BannerMgr> TopAds_;
    std::unique_ptr<BannerMgr> BtmAds_;
    std::unique_ptr<BannerMgr> BigAds_;
    std::unique_ptr<VideoMgr> VideoAds1_;
    std::unique_ptr<VideoMgr> VideoAds2_;
    std::unique_ptr<InterstitialMgr> InterAds_;
    std::unique_ptr<InterstitialVideoMgr> InterVideoAds_;
    /// The SDKs have been started and the slots created.
    bool isLinkAdsed = false;
    /// Seconds until the next start attempt of the primary SDK.
    float time = 0;
    /// Real time at which the app last lost focus.
    double t = 0;

private:
    void StartSdk(sdk::AdServices& services);
    void LinkAds(sdk::AdServices& services);
    void OnMediationInit();
    void PumpSlots();

    eng::Connection mediationInit_;
    bool leftApp_ = false;
};

} // namespace mivo
