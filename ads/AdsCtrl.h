#pragma once

#include "core/IMgr.h"
#include "core/MessagerBase.h"
#include "engine/Lifetime.h"

namespace mivo {

/// The manager through which every other part asks for advertising: banners by the top
/// window's mask, interstitials at most once per 15 s, rewarded videos and rewarded
/// interstitials with their outcome. It hands every request to the ad adapter QelUtilsAds.
class AdsCtrl final : public MessagerBase, public IMgr, public ITime {
public:
    AdsCtrl();
    ~AdsCtrl() override;

    /// Attaches the ad adapter to the scene object "main" and binds the seven ad messages.
    void InitMgr() override;
    void ResetMgr() override {}
    /// Runs the two countdowns.
    bool OnUpdate(int tick) override;

    /// Rewarded videos and rewarded interstitials that earned their reward in this run.
    static int OnlineShowVideoNum_;

    /// The banner mask last applied.
    int Current_ = 0;
    /// Time (s) at which the last interstitial request was passed on.
    float InterTime_ = 0;
    /// Minimum time (s) between two interstitial requests passed on.
    float MaxInterTime_ = 15;
    /// Reset value of the countdowns (ms).
    static constexpr int TimeContinue_ = 900000;
    /// Restarted by each rewarded video that earns its reward (ms).
    int LastShowVideo_ = TimeContinue_;
    /// Restarted by each interstitial request (ms).
    int LastShowInterstitial_ = TimeContinue_;

    IMsgRst* OnAdsPos(IMsg* msg);
    IMsgRst* OnShowVideo(IMsg* msg);
    IMsgRst* OnHasVideo(IMsg* msg);
    IMsgRst* OnIntersVide(IMsg* msg);
    IMsgRst* OnInterstitial(IMsg* msg);
    IMsgRst* ShowIntersVideo(IMsg* msg);
    IMsgRst* OnShowTimeContinue(IMsg* msg);

    /// The notice shown when a rewarded video is asked for and none is ready.
    static constexpr const char* NoVideoNotice = "广告没有准备好,请保证网络通畅";

private:
    // Ad callbacks can arrive after the controller is gone; they check this first.
    eng::Lifetime lifetime_;
};

} // namespace mivo
