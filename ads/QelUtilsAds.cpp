/*
 * Holds the app's ad slots and stands between game code and the ad services. Update starts the
 * SDKs and, once a consent answer is in, steps the slots; OkBack receives that answer and LinkAds
 * builds the slots. Show requests put their callback in CallBack_, and the result comes back later
 * through PumpSlots and CallBack, or at once as false when nothing is ready. Banner wishes live in
 * statics, so they can be made before the slots exist. Paid events from the ad units end in
 * ReportRevenue.
 */
#include "ads/QelUtilsAds.h"

#include "ads/AdsData.h"
#include "core/AppParam.h"
#include "engine/Application.h"
#include "engine/KeyValueStore.h"
#include "engine/Time.h"
#include "platform/SDKUtils.h"
#include "sdk/AdServices.h"

#include <utility>

namespace mivo {

QelUtilsAds* QelUtilsAds::inst = nullptr;
bool QelUtilsAds::BannerShowTop_ = false;
bool QelUtilsAds::BannerShowBtm_ = false;
bool QelUtilsAds::BannerShowBig_ = false;

namespace {

// Where the big banner was last asked to be; a request made before the slots exist is placed
// there when they are created.
sdk::AdPosition& BigBannerPosition() {
    static sdk::AdPosition position = sdk::AdPosition::Top;
    return position;
}

// Seconds away from the app after which coming back shows an interstitial.
constexpr double ReturnInterstitialSeconds = 10;
// Seconds between start attempts of the primary SDK while consent is not settled.
constexpr float StartRetrySeconds = 15;

} // namespace

QelUtilsAds::QelUtilsAds() = default;

QelUtilsAds::~QelUtilsAds() {
    // Only the current instance clears the pointer, so destroying an older one leaves its
    // successor registered.
    if (inst == this)
        inst = nullptr;
}

void QelUtilsAds::ResetStatics() {
    inst = nullptr;
    BannerShowTop_ = BannerShowBtm_ = BannerShowBig_ = false;
    BigBannerPosition() = sdk::AdPosition::Top;
}

void QelUtilsAds::Awake() {
    inst = this;
}

void QelUtilsAds::OnDestroy() {
    if (inst == this)
        inst = nullptr;
}

bool QelUtilsAds::OnCall(std::string_view name, const eng::CallArg& arg) {
    // The return value says whether the call was meant for this object; a consent answer that is
    // not a string is still taken but changes nothing.
    if (name != sdk::AdConsent::AnswerCall)
        return false;
    if (const auto* status = std::get_if<std::string>(&arg))
        OkBack(*status);
    return true;
}

void QelUtilsAds::Update() {
    sdk::AdServices& services = sdk::AdServices::Current();
    StartSdk(services);
    // Runs in each frame, also while consent is open; only the slots wait for an answer.
    services.Pump();
    if (IsChildAds_ == 0)
        return;
    PumpSlots();
}

void QelUtilsAds::StartSdk(sdk::AdServices& services) {
    // Once the slots are linked, or while offline, the timer stands still and no attempt is made.
    if (eng::Application::InternetReachability() == eng::NetworkReachability::NotReachable || isLinkAdsed)
        return;
    time -= eng::Time::deltaTime();
    // An attempt needs a timer below 0. From 15, frames of 0.5 s reach exactly 0 after 30 steps,
    // and the 31st starts the next attempt.
    if (time >= 0)
        return;
    time = StartRetrySeconds;
    if (services.network) {
        services.network->SetAppPauseOnFullScreenAd(true);
        services.network->Initialize([] {
            // The services are looked up again because this callback may run after StartSdk has
            // returned; its reference is not kept.
            sdk::AdServices& current = sdk::AdServices::Current();
            if (!current.third)
                return;
            current.third->SetAgeRestrictedUser(true);
            current.third->SetHasUserConsent(true);
            current.third->Initialize();
        });
    }
    // The answer reaches OkBack through OnCall; until LinkAds succeeds, each attempt asks again.
    if (services.consent)
        services.consent->RequestConsentInfoUpdate(AdsData::releaseID, true, AppParam::PrivacyURL_);
}

void QelUtilsAds::OkBack(std::string_view status) {
    // 0 is no usable answer, 1 non-personalized and 2 personalized. An unknown status keeps an
    // earlier answer, and without one the slots are not linked.
    if (status == sdk::AdConsent::NonPersonalized)
        IsChildAds_ = 1;
    else if (status == sdk::AdConsent::Personalized)
        IsChildAds_ = 2;
    else if (IsChildAds_ == 0)
        return;
    if (!isLinkAdsed)
        LinkAds(sdk::AdServices::Current());
}

void QelUtilsAds::LinkAds(sdk::AdServices& services) {
    // Returning before isLinkAdsed is set lets StartSdk keep trying.
    if (!services.network)
        return;
    isLinkAdsed = true;
    sdk::AdNetwork& network = *services.network;
    if (services.mediation) {
        mediationInit_ = services.mediation->InitCompleted.Connect([this] { OnMediationInit(); });
        services.mediation->Init(AdsData::MediationAppKey_,
                                 {sdk::MediationAdUnit::RewardedVideo, sdk::MediationAdUnit::Interstitial,
                                  sdk::MediationAdUnit::Banner});
    }
    VideoAds1_ = std::make_unique<VideoMgr>(network, AdsData::VideoIDs1_);
    VideoAds2_ = std::make_unique<VideoMgr>(network, AdsData::VideoIDs2_);
    InterVideoAds_ = std::make_unique<InterstitialVideoMgr>(network, AdsData::IntersVideoIDs_);
    InterAds_ = std::make_unique<InterstitialMgr>(network, AdsData::IntersIDs_);

    // The safe area of a desktop window is the whole window.
    const float scale = network.DeviceScale() > 0 ? network.DeviceScale() : 1.0f;
    // The adaptive banner's width is the screen width divided by the scale, cut to a whole number:
    // 1080 / 2.75 gives 392.
    const int width = static_cast<int>(static_cast<float>(AppParam::ScreenWidth_) / scale);
    const sdk::AdSize adaptive = network.AnchoredAdaptiveBannerSize(width);
    // BannerShowTop_ carries a wish made before this slot existed, and the other banner slots get
    // theirs in the same way.
    TopAds_ = std::make_unique<BannerMgr>(network, sdk::AdPosition::Top, adaptive, AdsData::BannerIDs_,
                                          BannerShowTop_);
    BtmAds_ = std::make_unique<BannerMgr>(network, sdk::AdPosition::Bottom, adaptive, AdsData::BtmBannerIDs_,
                                          BannerShowBtm_);
    BigAds_ = std::make_unique<BannerMgr>(network, BigBannerPosition(), sdk::AdSize::MediumRectangle(),
                                          AdsData::BigBannerIDs_, BannerShowBig_);
}

void QelUtilsAds::OnMediationInit() {
    sdk::AdServices& services = sdk::AdServices::Current();
    if (!services.mediation)
        return;
    sdk::MediationSdk& mediation = *services.mediation;
    // A slot that already has a mediation unit keeps it, so a repeated init event does not discard
    // a loaded ad; a slot that does not exist is passed over.
    if (BtmAds_ && !BtmAds_->MediationAds_)
        BtmAds_->InitMediation(std::make_unique<MediationBannerAds>(
            mediation, sdk::MediationBannerPosition::Bottom, sdk::MediationBannerSize::Banner(),
            AdsData::MediationBannerID_, BannerShowBtm_));
    if (InterAds_ && !InterAds_->MediationAds_)
        InterAds_->InitMediation(
            std::make_unique<MediationInterstitialAds>(mediation, std::vector<std::string>{}));
    // The id list is empty because this unit follows the SDK's events and passes no id to it.
    if (VideoAds1_ && !VideoAds1_->MediationAds_)
        VideoAds1_->InitMediation(std::make_unique<MediationVideoAds>(mediation, std::vector<std::string>{}));
}

void QelUtilsAds::PumpSlots() {
    // -1 is no news, 1 becomes true and other results false. The video and interstitial slots
    // share one callback, while banner results are dropped.
    auto report = [](int result) {
        if (result != -1)
            CallBack(result == 1);
    };
    if (VideoAds1_)
        report(VideoAds1_->Update());
    if (VideoAds2_)
        report(VideoAds2_->Update());
    if (InterAds_)
        report(InterAds_->Update());
    if (InterVideoAds_)
        report(InterVideoAds_->Update());
    if (TopAds_)
        TopAds_->Update();
    if (BtmAds_)
        BtmAds_->Update();
    if (BigAds_)
        BigAds_->Update();
}

void QelUtilsAds::OnApplicationFocus(bool focus) {
    // Absence is measured in real time: 10 seconds away shows nothing, 10.5 seconds may bring an
    // interstitial.
    const double now = eng::Time::realtimeSinceStartup();
    if (!focus) {
        t = now;
        leftApp_ = true;
        if (SDKUtils::inst)
            SDKUtils::inst->SetBadger(1);
        return;
    }
    // Only a return from an actual absence counts; the first focus of the run does not.
    if (!leftApp_ || now - t <= ReturnInterstitialSeconds)
        return;
    t = now;
    leftApp_ = false;
    // A waiting callback belongs to a request not yet answered; OnShowInterstitial would overwrite
    // it with null.
    if (!CallBack_)
        OnShowInterstitial(nullptr);
}

void QelUtilsAds::OnApplicationPause(bool paused) {
    sdk::AdServices& services = sdk::AdServices::Current();
    if (services.mediation)
        services.mediation->OnApplicationPause(paused);
}

bool QelUtilsAds::CanLookVideo() {
    if (!inst)
        return false;
    return (inst->VideoAds1_ && inst->VideoAds1_->IsLoaded()) ||
           (inst->VideoAds2_ && inst->VideoAds2_->IsLoaded());
}

bool QelUtilsAds::CanLookInter_() {
    return inst && inst->InterAds_ && inst->InterAds_->IsLoaded();
}

bool QelUtilsAds::CanLookInterVideo_() {
    return inst && inst->InterVideoAds_ && inst->InterVideoAds_->CanLookVideo_();
}

void QelUtilsAds::OnShowVideo(CallBackBool cb) {
    // Without an instance no later report can come, so the caller is answered at once.
    if (!inst) {
        if (cb)
            cb(false);
        return;
    }
    // One request is kept at a time: the new callback replaces one that still waits.
    inst->CallBack_ = std::move(cb);
    const int time1 = inst->VideoAds1_ ? inst->VideoAds1_->CanLookVideoTime_() : -1;
    const int time2 = inst->VideoAds2_ ? inst->VideoAds2_->CanLookVideoTime_() : -1;
    // Times above 0 count as ready. With 100 and 250, slot 1 goes first as the older one; a tie
    // also goes to slot 1, while 0 and 250 picks slot 2.
    if (time1 <= 0 && time2 <= 0) {
        CallBack(false);
    } else if (time1 > 0 && time2 > 0) {
        // The video that has been ready longer goes first.
        if (time1 <= time2)
            inst->VideoAds1_->Show();
        else
            inst->VideoAds2_->Show();
    } else if (time1 > 0) {
        inst->VideoAds1_->Show();
    } else {
        inst->VideoAds2_->Show();
    }
}

void QelUtilsAds::OnShowInterVideo(CallBackBool cb) {
    if (!inst) {
        if (cb)
            cb(false);
        return;
    }
    inst->CallBack_ = std::move(cb);
    if (inst->InterVideoAds_ && inst->InterVideoAds_->IsLoaded())
        inst->InterVideoAds_->Show();
    else
        CallBack(false);
}

void QelUtilsAds::OnShowInterstitial(CallBackBool cb) {
    if (!inst) {
        if (cb)
            cb(false);
        return;
    }
    inst->CallBack_ = std::move(cb);
    // A shown ad is answered later, when PumpSlots reads the interstitial slot's result.
    if (inst->InterAds_ && inst->InterAds_->IsLoaded())
        inst->InterAds_->Show();
    else
        CallBack(false);
}

void QelUtilsAds::OnShowTopBanner() {
    BannerShowTop_ = true;
    if (inst && inst->TopAds_)
        inst->TopAds_->BeginLoad();
}

void QelUtilsAds::OnShowBannerBtm() {
    BannerShowBtm_ = true;
    if (inst && inst->BtmAds_)
        inst->BtmAds_->BeginLoad();
}

void QelUtilsAds::OnShowBigBanner(sdk::AdPosition position) {
    BannerShowBig_ = true;
    BigBannerPosition() = position;
    if (inst && inst->BigAds_) {
        inst->BigAds_->SetPos(position);
        inst->BigAds_->BeginLoad();
    }
}

void QelUtilsAds::TopBannerDestory() {
    // Cleared even when there is no slot yet, so LinkAds does not create the banner as wanted.
    BannerShowTop_ = false;
    if (inst && inst->TopAds_)
        inst->TopAds_->HideAds();
}

void QelUtilsAds::BtmBannerDestory() {
    BannerShowBtm_ = false;
    if (inst && inst->BtmAds_)
        inst->BtmAds_->HideAds();
}

void QelUtilsAds::BigBannerDestory() {
    BannerShowBig_ = false;
    if (inst && inst->BigAds_)
        inst->BigAds_->HideAds();
}

void QelUtilsAds::CallBack(bool status) {
    if (!inst)
        return;
    // The slot is emptied before the call, so a callback that asks for the next ad keeps the
    // callback of that new request.
    CallBackBool cb = std::exchange(inst->CallBack_, nullptr);
    if (cb)
        cb(status);
}

void QelUtilsAds::ReportRevenue(double amount, std::string_view currency, std::string_view precision) {
    sdk::AdServices& services = sdk::AdServices::Current();
    const std::string code(currency);
    if (services.revenue)
        services.revenue->LogEvent("Ad_Impression_Revenue",
                                   {{std::string(sdk::RevenueSink::ValueParam), amount},
                                    {std::string(sdk::RevenueSink::CurrencyParam), code},
                                    {"precisionType", std::string(precision)}});
    eng::KeyValueStore* store = eng::KeyValueStore::Current();
    // Small amounts are saved up until they reach 0.01. A stored 0.004 plus 0.005 gives 0.009,
    // which is only stored; plus 0.007 it gives 0.011, which passes the limit, and the store goes
    // back to 0. Without a store the sum starts at 0 in each call.
    float sum = (store ? store->GetFloat(RevenueCacheKey).value_or(0.0f) : 0.0f) + static_cast<float>(amount);
    if (sum >= 0.01f) {
        if (services.revenue)
            services.revenue->LogEvent("Total_Ads_Revenue_001",
                                       {{std::string(sdk::RevenueSink::ValueParam), static_cast<double>(sum)},
                                        {std::string(sdk::RevenueSink::CurrencyParam), code}});
        sum = 0;
    }
    if (store)
        store->SetFloat(RevenueCacheKey, sum);
}

void QelUtilsAds::ReportPaid(const sdk::AdValue& value) {
    // Micros are millionths of the currency unit: 12500 becomes 0.0125.
    ReportRevenue(static_cast<double>(value.valueMicros) / 1e6, value.currencyCode,
                  sdk::AdPrecisionName(value.precision));
}

void QelUtilsAds::ReportPaid(const sdk::MediationAdInfo& info) {
    // The revenue is optional; without it nothing is logged and the saved sum stays as it is.
    if (info.revenue)
        ReportRevenue(*info.revenue, "USD", "UNKNOWN");
}

} // namespace mivo
