/*
 * Turns ad messages into calls on QelUtilsAds and keeps the counters and timers that go with them.
 * InitMgr has to run first, since it loads the ad ids, attaches the adapter and binds the
 * handlers. The two rewarded requests wrap the sender's callback, so a watched ad also advances
 * two tasks and the static count, while an unwatched one only reaches the sender. Two countdowns,
 * lowered by OnUpdate and restarted by watched videos and interstitial requests, feed the answer
 * of OnShowTimeContinue.
 */
#include "ads/AdsCtrl.h"

#include "ads/AdsData.h"
#include "ads/QelUtilsAds.h"
#include "core/Msg.h"
#include "core/MsgRecords.h"
#include "core/MsgResults.h"
#include "core/TaskType.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Time.h"

#include <algorithm>
#include <string>
#include <utility>

namespace mivo {

int AdsCtrl::OnlineShowVideoNum_ = 0;

namespace {

CallBackBool CallbackOf(IMsg* msg) {
    // A null message or one of another type gives an empty callback, so callers must test it
    // before the call.
    auto* record = dynamic_cast<MsgCallBackBool*>(msg);
    return record ? record->Cb_ : nullptr;
}

void ShowNotice(std::string_view key) {
    // Msg::Localise may be unset; the key is then shown as it stands, which works because the key
    // is itself readable text.
    Msg::ShowNotice(Msg::Localise ? Msg::Localise(key) : std::string(key));
}

} // namespace

AdsCtrl::AdsCtrl() = default;

AdsCtrl::~AdsCtrl() = default;

void AdsCtrl::InitMgr() {
    // The count of watched videos belongs to this run of the app (the free coins grow with it).
    OnlineShowVideoNum_ = 0;
    // Comes before the adapter is attached, because the id lists hold only their defaults until
    // this call.
    AdsData::Load();
    if (eng::Scene* scene = eng::Scene::Current()) {
        eng::GameObject* main = scene->Find("main");
        if (!main)
            main = &scene->CreateObject("main");
        main->GetAddComponent<QelUtilsAds>();
    } else {
        eng::LogError("AdsCtrl: 没有场景, 广告组件未挂载");
    }
    Bind(MsgID::AdsPos, [this](IMsg* m) { return OnAdsPos(m); });
    Bind(MsgID::ShowVideo, [this](IMsg* m) { return OnShowVideo(m); });
    Bind(MsgID::HasVideo, [this](IMsg* m) { return OnHasVideo(m); });
    Bind(MsgID::HasInterstitialVideo, [this](IMsg* m) { return OnIntersVide(m); });
    Bind(MsgID::ShowInterstitial, [this](IMsg* m) { return OnInterstitial(m); });
    Bind(MsgID::ShowIntersVideo, [this](IMsg* m) { return ShowIntersVideo(m); });
    Bind(MsgID::ShowTimeContinue, [this](IMsg* m) { return OnShowTimeContinue(m); });
}

IMsgRst* AdsCtrl::OnAdsPos(IMsg* msg) {
    auto* record = dynamic_cast<MsgInt*>(msg);
    if (!record)
        return MsgRstInt::One();
    const int mask = record->Value_;
    // Current_ starts at 0, so a first mask of 0 ends here without touching a banner.
    if (mask == Current_)
        return MsgRstInt::One();
    Current_ = mask;
    // The order matters: the big banner is first hidden when bit 2 is clear and only then
    // placed at the bottom when bit 8 is set.
    if (mask & 1)
        QelUtilsAds::OnShowTopBanner();
    else
        QelUtilsAds::TopBannerDestory();
    if (mask & 2)
        QelUtilsAds::OnShowBigBanner(sdk::AdPosition::Top);
    else
        QelUtilsAds::BigBannerDestory();
    if (mask & 4)
        QelUtilsAds::OnShowBannerBtm();
    else
        QelUtilsAds::BtmBannerDestory();
    // Bit 8 wins over bit 2: mask 10 (2 + 8) first asks for the big banner at the top, then for
    // the same slot at the bottom, where it stays.
    if (mask & 8)
        QelUtilsAds::OnShowBigBanner(sdk::AdPosition::Bottom);
    return MsgRstInt::One();
}

IMsgRst* AdsCtrl::OnShowVideo(IMsg* msg) {
    // The notice does not end the request: it still goes to the adapter, which answers the
    // callback with false when no video is ready.
    if (!QelUtilsAds::CanLookVideo())
        ShowNotice(NoVideoNotice);
    CallBackBool caller = CallbackOf(msg);
    CallBackBool effective = [caller = std::move(caller), this, lifetime = lifetime_.Watch()](bool watched) {
        // The sender is told first, so reading OnlineShowVideoNum_ inside its callback still gives
        // the count without this video.
        if (caller)
            caller(watched);
        if (!watched)
            return;
        Msg::Send(MsgID::CompleteTask, TaskType::Daily_Ads, 1, true);
        Msg::Send(MsgID::CompleteTask, TaskType::LJ_LookAds, 1, true);
        ++OnlineShowVideoNum_;
        // Only this write touches the controller, so only it depends on the lifetime; the tasks
        // and the static count advance even when the controller is gone.
        if (!lifetime.Expired())
            LastShowVideo_ = TimeContinue_;
    };
    // The record receives a copy of the wrapper, which must happen before the move below empties
    // it. The wrapper holds its own copy of the sender's callback, so replacing Cb_ does not make
    // it call itself.
    if (auto* record = dynamic_cast<MsgCallBackBool*>(msg))
        record->Cb_ = effective;
    QelUtilsAds::OnShowVideo(std::move(effective));
    return MsgRstInt::One();
}

IMsgRst* AdsCtrl::ShowIntersVideo(IMsg* msg) {
    CallBackBool caller = CallbackOf(msg);
    // Unlike the wrapper in OnShowVideo, this one leaves LastShowVideo_ alone and so needs neither
    // the controller nor its lifetime.
    CallBackBool effective = [caller = std::move(caller)](bool watched) {
        if (caller)
            caller(watched);
        if (!watched)
            return;
        Msg::Send(MsgID::CompleteTask, TaskType::Daily_Ads, 1, true);
        Msg::Send(MsgID::CompleteTask, TaskType::LJ_LookAds, 1, true);
        ++OnlineShowVideoNum_;
    };
    if (auto* record = dynamic_cast<MsgCallBackBool*>(msg))
        record->Cb_ = effective;
    QelUtilsAds::OnShowInterVideo(std::move(effective));
    return nullptr;
}

IMsgRst* AdsCtrl::OnHasVideo(IMsg*) {
    return QelUtilsAds::CanLookVideo() ? MsgRstInt::One() : MsgRstInt::Zero();
}

IMsgRst* AdsCtrl::OnIntersVide(IMsg*) {
    return QelUtilsAds::CanLookInterVideo_() ? MsgRstInt::One() : MsgRstInt::Zero();
}

IMsgRst* AdsCtrl::OnInterstitial(IMsg* msg) {
    CallBackBool cb = CallbackOf(msg);
    // InterTime_ starts at 0, so requests in the first 15 s after startup are refused as well. A
    // refused request leaves InterTime_ unchanged and does not lengthen the wait.
    if (eng::Time::realtimeSinceStartup() - InterTime_ > MaxInterTime_) {
        InterTime_ = static_cast<float>(eng::Time::unscaledTime());
        eng::Log(QelUtilsAds::CanLookInter_() ? "an interstitial was asked for and is shown"
                                              : "an interstitial was asked for; none is loaded");
        QelUtilsAds::OnShowInterstitial(std::move(cb));
    } else {
        eng::Log("an interstitial was asked for too soon after the last one; none is shown");
        if (cb)
            cb(false);
    }
    // Reached on both branches, so a refused request restarts this countdown too.
    LastShowInterstitial_ = TimeContinue_;
    return MsgRstInt::Zero();
}

IMsgRst* AdsCtrl::OnShowTimeContinue(IMsg*) {
    if (!QelUtilsAds::CanLookInter_())
        return MsgRstInt::Get(99999);
    // The larger value counts because both countdowns must run out: with 300000 left for the video
    // and 900000 for the interstitial, the answer is 900000.
    return MsgRstInt::Get(std::max(LastShowVideo_, LastShowInterstitial_));
}

bool AdsCtrl::OnUpdate(int tick) {
    // Once both countdowns are at 10000 or less, they stand still until an interstitial is loaded.
    if (LastShowVideo_ <= 10000 && LastShowInterstitial_ <= 10000 && !QelUtilsAds::CanLookInter_())
        return false;
    LastShowVideo_ -= tick;
    LastShowInterstitial_ -= tick;
    // One countdown may go far below 0 while it waits for the other. From 900000 each, with ticks
    // of 1000 and an interstitial loaded, both reach 0 after 900 ticks and restart on the 901st.
    if (LastShowVideo_ < 0 && LastShowInterstitial_ < 0) {
        LastShowVideo_ = TimeContinue_;
        LastShowInterstitial_ = TimeContinue_;
    }
    return true;
}

} // namespace mivo
