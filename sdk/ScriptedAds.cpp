/*
 * Implements ad services whose outcomes are dictated by hand: calls from the app change counters,
 * flags and stored requests, and nothing answers them until a Fire method or Answer is called. A
 * Fire method posts a closure to the queue of its network or mediation, and the app's handlers run
 * when that queue is pumped. Readiness flags change at the moment of firing, before any handler
 * hears of it. Ads hold their network's queue weakly, while the network shares ownership of the
 * ads it made. Consent answers take another route, as named calls on the current scene.
 */
#include "sdk/ScriptedAds.h"

#include "engine/Scene.h"
#include "sdk/AdServices.h"

#include <algorithm>
#include <utility>

namespace sdk {

namespace {

// Queues a call of an ad object's event member; dropped when the object is gone by delivery.
// The handler is copied first so that it may replace itself.
template <class Ad, class Base, class... Params, class... Args>
void Fire(const std::weak_ptr<AdEventQueue>& events, const std::shared_ptr<Ad>& ad,
          std::function<void(Params...)> Base::*member, Args&&... args) {
    // The network owns the queue; an ad kept beyond its network finds the queue gone and its
    // events are dropped without a trace.
    auto queue = events.lock();
    if (!queue)
        return;
    // The arguments are stored in the closure, so the caller's values may end before delivery. The
    // ad is held weakly so that a waiting event does not prolong its life. The member is read only
    // on delivery, so a handler assigned after the Fire call but before the pump still gets the
    // event.
    queue->Post([weak = std::weak_ptr<Ad>(ad), member, ... args = std::forward<Args>(args)] {
        const auto strong = weak.lock();
        if (!strong)
            return;
        auto handler = (*strong).*member;
        // An event the app did not subscribe to is an empty std::function, and calling one throws
        // std::bad_function_call.
        if (handler)
            handler(args...);
    });
}

} // namespace

ScriptedBannerView::ScriptedBannerView(std::weak_ptr<AdEventQueue> events, std::string id, AdSize s,
                                       AdPosition p)
    : unitId(std::move(id)), size(s), position(p), events_(std::move(events)) {}

// Keeps the latest request only; the count tells whether earlier ones were replaced. The load
// stays unanswered until FireLoaded() or FireLoadFailed().
void ScriptedBannerView::LoadAd(const AdRequest& request) {
    ++loads;
    lastRequest = request;
}

// Repeated calls count too, so the flag gives the end state and the counters the traffic: Show,
// Show, Hide leaves visible false, shows 2 and hides 1.
void ScriptedBannerView::Show() {
    visible = true;
    ++shows;
}

void ScriptedBannerView::Hide() {
    visible = false;
    ++hides;
}

// shared_from_this() needs the view to be owned by a shared_ptr, as CreateBannerView arranges;
// otherwise it throws std::bad_weak_ptr. Every method here that passes shared_from_this() to Fire
// has the same precondition.
void ScriptedBannerView::FireLoaded() {
    Fire(events_, shared_from_this(), &BannerView::OnLoaded);
}
void ScriptedBannerView::FireLoadFailed(AdError error) {
    Fire(events_, shared_from_this(), &BannerView::OnLoadFailed, std::move(error));
}
void ScriptedBannerView::FireOpened() {
    Fire(events_, shared_from_this(), &BannerView::OnOpened);
}
void ScriptedBannerView::FireClosed() {
    Fire(events_, shared_from_this(), &BannerView::OnClosed);
}
void ScriptedBannerView::FirePaid(AdValue value) {
    Fire(events_, shared_from_this(), &BannerView::OnPaid, std::move(value));
}

ScriptedInterstitial::ScriptedInterstitial(std::weak_ptr<AdEventQueue> events, std::string id)
    : unitId(std::move(id)), events_(std::move(events)) {}

// Does not touch loaded: an ad that was ready stays ready while the new load waits for its answer.
void ScriptedInterstitial::Load(const AdRequest& request) {
    ++loads;
    lastRequest = request;
}

// Uses the ad up, so IsLoaded() is false until the next FireLoaded(). A call without a loaded ad
// is counted as well and raises no failure by itself; FireFailedToShow() does that.
void ScriptedInterstitial::Show() {
    ++shows;
    loaded = false;
}

void ScriptedInterstitial::FireLoaded() {
    // Set before the event is queued, so IsLoaded() is already true between this call and the pump
    // that runs OnLoaded.
    loaded = true;
    Fire(events_, shared_from_this(), &InterstitialAd::OnLoaded);
}
// Raises the event only; loaded keeps its value, so a failed reload does not take away an ad that
// was ready.
void ScriptedInterstitial::FireLoadFailed(AdError error) {
    Fire(events_, shared_from_this(), &InterstitialAd::OnLoadFailed, std::move(error));
}
void ScriptedInterstitial::FireOpened() {
    Fire(events_, shared_from_this(), &InterstitialAd::OnOpened);
}
void ScriptedInterstitial::FireClosed() {
    Fire(events_, shared_from_this(), &InterstitialAd::OnClosed);
}
void ScriptedInterstitial::FireFailedToShow(AdError error) {
    Fire(events_, shared_from_this(), &InterstitialAd::OnFailedToShow, std::move(error));
}
void ScriptedInterstitial::FirePaid(AdValue value) {
    Fire(events_, shared_from_this(), &InterstitialAd::OnPaid, std::move(value));
}

ScriptedRewarded::ScriptedRewarded(std::weak_ptr<AdEventQueue> events, std::string id)
    : unitId(std::move(id)), events_(std::move(events)) {}

void ScriptedRewarded::Load(const AdRequest& request) {
    ++loads;
    lastRequest = request;
}

// As with the interstitial, showing spends the ad at once, before any opening, reward or closing
// event is fired.
void ScriptedRewarded::Show() {
    ++shows;
    loaded = false;
}

void ScriptedRewarded::FireLoaded() {
    loaded = true;
    Fire(events_, shared_from_this(), &RewardedAd::OnLoaded);
}
void ScriptedRewarded::FireLoadFailed(AdError error) {
    Fire(events_, shared_from_this(), &RewardedAd::OnLoadFailed, std::move(error));
}
void ScriptedRewarded::FireOpening() {
    Fire(events_, shared_from_this(), &RewardedAd::OnOpening);
}
void ScriptedRewarded::FireFailedToShow(AdError error) {
    Fire(events_, shared_from_this(), &RewardedAd::OnFailedToShow, std::move(error));
}
// Raises the reward alone. Opening and closing have their own Fire methods, so a video closed
// without a reward is played by leaving this call out.
void ScriptedRewarded::FireReward(AdReward reward) {
    Fire(events_, shared_from_this(), &RewardedAd::OnUserEarnedReward, std::move(reward));
}
void ScriptedRewarded::FireClosed() {
    Fire(events_, shared_from_this(), &RewardedAd::OnClosed);
}
void ScriptedRewarded::FirePaid(AdValue value) {
    Fire(events_, shared_from_this(), &RewardedAd::OnPaid, std::move(value));
}

ScriptedRewardedInterstitial::ScriptedRewardedInterstitial(std::weak_ptr<AdEventQueue> events, std::string id)
    : unitId(std::move(id)), events_(std::move(events)) {}

// Keeps the callback for FireReward() instead of running it; a second Show() replaces the callback
// of the first.
void ScriptedRewardedInterstitial::Show(std::function<void(const AdReward&)> onReward) {
    ++shows;
    onReward_ = std::move(onReward);
}

void ScriptedRewardedInterstitial::FirePresented() {
    Fire(events_, shared_from_this(), &RewardedInterstitialAd::OnPresented);
}
void ScriptedRewardedInterstitial::FireFailedToPresent(AdError error) {
    Fire(events_, shared_from_this(), &RewardedInterstitialAd::OnFailedToPresent, std::move(error));
}
void ScriptedRewardedInterstitial::FireReward(AdReward reward) {
    auto queue = events_.lock();
    // Before the first Show(), or after one with an empty callback, there is nobody to reward and
    // nothing is queued.
    if (!queue || !onReward_)
        return;
    // The reward goes to a callback rather than an event member, so Fire cannot carry it. The
    // callback is copied: a later Show() does not redirect a reward already waiting. It is skipped
    // when the ad is gone by delivery.
    queue->Post([weak = weak_from_this(), onReward = onReward_, reward = std::move(reward)] {
        if (weak.lock())
            onReward(reward);
    });
}
void ScriptedRewardedInterstitial::FireDismissed() {
    Fire(events_, shared_from_this(), &RewardedInterstitialAd::OnDismissed);
}
void ScriptedRewardedInterstitial::FirePaid(AdValue value) {
    Fire(events_, shared_from_this(), &RewardedInterstitialAd::OnPaid, std::move(value));
}

ScriptedAdNetwork::ScriptedAdNetwork() = default;

// An empty completion is counted but not stored, so FireInitialized() never posts an empty
// function from here.
void ScriptedAdNetwork::Initialize(std::function<void()> onComplete) {
    ++initializeCalls;
    if (onComplete)
        initCompletions_.push_back(std::move(onComplete));
}

void ScriptedAdNetwork::FireInitialized() {
    // The list is emptied as it is read, so a completion is posted once and a second call covers
    // only the Initialize() calls made since.
    for (auto& completion : std::exchange(initCompletions_, {}))
        events_->Post(std::move(completion));
}

// The height is 50 whatever the width, so 411 gives {411, 50, true}. The width asked for is kept
// in a mutable member because this method is const.
AdSize ScriptedAdNetwork::AnchoredAdaptiveBannerSize(int width) const {
    adaptiveWidth = width;
    return {width, 50, true};
}

std::shared_ptr<BannerView> ScriptedAdNetwork::CreateBannerView(const std::string& unitId, AdSize size,
                                                                AdPosition position) {
    // The list shares ownership with the caller, so the view can still be inspected, and its
    // events still fire, after the app has released its own pointer. The other Create methods do
    // the same.
    banners.push_back(std::make_shared<ScriptedBannerView>(events_, unitId, size, position));
    return banners.back();
}

std::shared_ptr<InterstitialAd> ScriptedAdNetwork::CreateInterstitial(const std::string& unitId) {
    interstitials.push_back(std::make_shared<ScriptedInterstitial>(events_, unitId));
    return interstitials.back();
}

std::shared_ptr<RewardedAd> ScriptedAdNetwork::CreateRewarded(const std::string& unitId) {
    rewardeds.push_back(std::make_shared<ScriptedRewarded>(events_, unitId));
    return rewardeds.back();
}

void ScriptedAdNetwork::LoadRewardedInterstitial(const std::string& unitId, const AdRequest& request,
                                                 RewardedInterstitialLoaded onLoaded) {
    // Parks the callback until one of the two Fire methods answers it. Answered entries stay in
    // the list, so an index keeps naming the same load.
    rewardedInterstitialLoads.push_back({unitId, request, std::move(onLoaded), false});
}

// Chooses the load that a Fire method answers. An explicit index is checked for range only;
// without one, the first unanswered load is taken. With three loads of which the first is
// answered, no index gives 1, index 0 gives 0 and index 3 gives nullopt.
std::optional<std::size_t> ScriptedAdNetwork::Waiting(std::optional<std::size_t> index) const {
    if (index)
        return *index < rewardedInterstitialLoads.size() ? index : std::nullopt;
    for (std::size_t i = 0; i < rewardedInterstitialLoads.size(); ++i)
        if (!rewardedInterstitialLoads[i].answered)
            return i;
    return std::nullopt;
}

std::shared_ptr<ScriptedRewardedInterstitial>
ScriptedAdNetwork::FireRewardedInterstitialLoaded(std::optional<std::size_t> index) {
    const auto at = Waiting(index);
    if (!at)
        return nullptr;
    auto& load = rewardedInterstitialLoads[*at];
    // Marked now rather than on delivery, so a second Fire call before the pump moves on to the
    // next load.
    load.answered = true;
    auto ad = std::make_shared<ScriptedRewardedInterstitial>(events_, load.unitId);
    rewardedInterstitials.push_back(ad);
    // The callback is copied out of the entry because it may start another load, which can
    // reallocate the list. The ad is captured as a shared_ptr, so it is sure to exist when the app
    // receives it.
    events_->Post([onLoaded = load.onLoaded, ad] {
        if (onLoaded)
            onLoaded(ad, std::nullopt);
    });
    return ad;
}

void ScriptedAdNetwork::FireRewardedInterstitialFailed(std::optional<std::size_t> index, AdError error) {
    const auto at = Waiting(index);
    if (!at)
        return;
    auto& load = rewardedInterstitialLoads[*at];
    load.answered = true;
    // A failure is reported as a null ad with an error, a success as an ad with nullopt; the same
    // callback serves both.
    events_->Post([onLoaded = load.onLoaded, error = std::move(error)] {
        if (onLoaded)
            onLoaded(nullptr, error);
    });
}

// Keeps the key and ad kinds of the last call; InitCompleted waits for FireInitCompleted().
void ScriptedMediation::Init(const std::string& key, const std::vector<MediationAdUnit>& kinds) {
    ++initCalls;
    appKey = key;
    units = kinds;
}

// Every load is kept in order, unlike the single lastRequest of the ad objects, so a sequence of
// sizes and placements can be checked.
void ScriptedMediation::LoadBanner(MediationBannerSize size, MediationBannerPosition position,
                                   const std::string& placement) {
    bannerLoads.push_back({size, position, placement});
}

void ScriptedMediation::DisplayBanner() {
    bannerDisplayed = true;
    ++bannerDisplays;
}

void ScriptedMediation::HideBanner() {
    bannerDisplayed = false;
    ++bannerHides;
}

// Also ends the display, but is not counted as a hide. The recorded loads stay.
void ScriptedMediation::DestroyBanner() {
    bannerDisplayed = false;
    ++bannerDestroys;
}

// The ad is spent at once, so IsInterstitialReady() is false before any opened, failed or closed
// event is fired.
void ScriptedMediation::ShowInterstitial() {
    ++interstitialShows;
    interstitialReady = false;
}

void ScriptedMediation::ShowRewardedVideo() {
    ++rewardedShows;
    rewardedAvailable = false;
}

void ScriptedMediation::FireInitCompleted() {
    // The queue is a member of this object, so its waiting events end with it and a plain this is
    // enough, without the weak pointer that Fire needs.
    events_.Post([this] { InitCompleted.Emit(); });
}
void ScriptedMediation::FireBannerLoaded(MediationAdInfo info) {
    events_.Post([this, info = std::move(info)] { BannerLoaded.Emit(info); });
}
void ScriptedMediation::FireBannerLoadFailed(MediationError error) {
    events_.Post([this, error = std::move(error)] { BannerLoadFailed.Emit(error); });
}
void ScriptedMediation::FireBannerScreenDismissed(MediationAdInfo info) {
    events_.Post([this, info = std::move(info)] { BannerScreenDismissed.Emit(info); });
}
void ScriptedMediation::FireInterstitialReady(MediationAdInfo info) {
    // Changes before the event is delivered, so code that polls IsInterstitialReady() sees the ad
    // earlier than the handler does.
    interstitialReady = true;
    events_.Post([this, info = std::move(info)] { InterstitialReady.Emit(info); });
}
void ScriptedMediation::FireInterstitialLoadFailed(MediationError error) {
    events_.Post([this, error = std::move(error)] { InterstitialLoadFailed.Emit(error); });
}
void ScriptedMediation::FireInterstitialOpened(MediationAdInfo info) {
    events_.Post([this, info = std::move(info)] { InterstitialOpened.Emit(info); });
}
void ScriptedMediation::FireInterstitialShowFailed(MediationError error) {
    // A failed show reports an empty ad info, with no network, no unit and no revenue.
    events_.Post([this, error = std::move(error)] { InterstitialShowFailed.Emit(error, MediationAdInfo{}); });
}
void ScriptedMediation::FireInterstitialClosed(MediationAdInfo info) {
    events_.Post([this, info = std::move(info)] { InterstitialClosed.Emit(info); });
}
void ScriptedMediation::FireRewardedAvailable(MediationAdInfo info) {
    rewardedAvailable = true;
    events_.Post([this, info = std::move(info)] { RewardedAvailable.Emit(info); });
}
void ScriptedMediation::FireRewardedUnavailable() {
    // Polling sees the loss at once, while the RewardedUnavailable handlers learn of it in the
    // next pump.
    rewardedAvailable = false;
    events_.Post([this] { RewardedUnavailable.Emit(); });
}
void ScriptedMediation::FireRewardedOpened(MediationAdInfo info) {
    events_.Post([this, info = std::move(info)] { RewardedOpened.Emit(info); });
}
void ScriptedMediation::FireRewardedShowFailed(MediationError error) {
    events_.Post([this, error = std::move(error)] { RewardedShowFailed.Emit(error, MediationAdInfo{}); });
}
void ScriptedMediation::FireRewardedClosed(MediationAdInfo info) {
    events_.Post([this, info = std::move(info)] { RewardedClosed.Emit(info); });
}
void ScriptedMediation::FireRewardedEarned(MediationAdInfo info) {
    // The placement is the same text as MediationDemo::RewardedPlacement, so handlers that compare
    // it behave alike with both mediations.
    events_.Post([this, info = std::move(info)] { RewardedEarned.Emit("DefaultRewardedVideo", info); });
}

// Returns the first parameter that has both the name and a number. A text of the same name is
// passed over: "value" as "x" followed by "value" as 0.5 gives 0.5.
std::optional<double> ScriptedRevenueSink::Event::Number(std::string_view param) const {
    for (const auto& p : params)
        if (p.name == param)
            if (const auto* v = std::get_if<double>(&p.value))
                return *v;
    return std::nullopt;
}

// The mirror of Number(): a number of that name is passed over and the search goes on.
std::optional<std::string> ScriptedRevenueSink::Event::Text(std::string_view param) const {
    for (const auto& p : params)
        if (p.name == param)
            if (const auto* v = std::get_if<std::string>(&p.value))
                return *v;
    return std::nullopt;
}

void ScriptedRevenueSink::LogEvent(std::string_view name, const std::vector<RevenueParam>& params) {
    events.push_back({std::string(name), params});
}

// Returns copies, so the result stays valid while further events are logged.
std::vector<ScriptedRevenueSink::Event> ScriptedRevenueSink::Named(std::string_view name) const {
    std::vector<Event> out;
    std::copy_if(events.begin(), events.end(), std::back_inserter(out),
                 [&](const Event& e) { return e.name == name; });
    return out;
}

void ScriptedConsent::RequestConsentInfoUpdate(const std::string& publisherId, bool tagForUnderAgeOfConsent,
                                               const std::string& privacyUrl) {
    requests.push_back({publisherId, tagForUnderAgeOfConsent, privacyUrl});
}

void ScriptedConsent::Answer(std::string status) {
    answers_.push_back(std::move(status));
}

void ScriptedConsent::Pump() {
    // The waiting answers are taken out first, so one queued by a handler during the call waits
    // for the next Pump() instead of changing the list being walked. The scene is looked up for
    // each answer, and an answer that finds none is dropped.
    for (auto& answer : std::exchange(answers_, {}))
        if (eng::Scene* scene = eng::Scene::Current())
            scene->SendCall("main", AnswerCall, answer);
}

ScriptedAds ScriptedAds::Install() {
    auto services = std::make_unique<AdServices>();
    ScriptedAds views;
    auto network = std::make_unique<ScriptedAdNetwork>();
    auto mediation = std::make_unique<ScriptedMediation>();
    auto third = std::make_unique<ScriptedThirdNetwork>();
    auto revenue = std::make_unique<ScriptedRevenueSink>();
    auto consent = std::make_unique<ScriptedConsent>();
    // The views must be taken before the moves below, because a moved-from unique_ptr returns
    // null. They own nothing and are usable only as long as the installed set lives.
    views.network = network.get();
    views.mediation = mediation.get();
    views.third = third.get();
    views.revenue = revenue.get();
    views.consent = consent.get();
    services->network = std::move(network);
    services->mediation = std::move(mediation);
    services->third = std::move(third);
    services->revenue = std::move(revenue);
    services->consent = std::move(consent);
    AdServices::Install(std::move(services));
    return views;
}

// Pumps whichever set is current, which is the set these views point to only until another one is
// installed.
void ScriptedAds::Deliver() const {
    AdServices::Current().Pump();
}

} // namespace sdk
