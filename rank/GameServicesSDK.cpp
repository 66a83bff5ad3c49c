/*
 * Forwards the user service calls to the SDK singleton, which Services() looks up afresh each
 * time. Both sign-in entry points meet in Login, where mWaitingForAuth lets one authentication run
 * at a time. Score and achievement reports are dropped, not queued, while signed out; loads and
 * screens go to the SDK without that check. The callbacks made here pass through life_, but those
 * given to the load methods are handed on as they are, so their callers must guard them.
 */
#include "rank/GameServicesSDK.h"

#include "engine/Log.h"
#include "toolkit/Stage.h"

#include <utility>

namespace mivo {

namespace {

sdk::GameServices& Services() {
    return sdk::GameServices::Current();
}

} // namespace

void GameServicesSDK::Awake() {
    Services().Activate();
}

void GameServicesSDK::Start() {
    // One closure serves both paths. With a stage it is moved into the tween and the branch
    // returns, so the direct call at the end never runs a moved-from object.
    auto signIn = life_.Guard([this] {
        eng::Log("game services: silent sign-in");
        Login_JinMo(nullptr);
    });
    if (tk::Stage* stage = tk::Stage::Current()) {
        signInCall_ = stage->Tweens().DelayedCall(SilentSignInDelay, std::move(signIn));
        return;
    }
    // Without a stage nothing would ever run the delayed call.
    eng::LogWarning("game services: no stage for the delayed sign-in, signing in now");
    signIn();
}

void GameServicesSDK::OnDestroy() {
    // The delayed call runs on the stage's tweens, not on this component, so a sign-in still
    // counting down is cancelled here.
    signInCall_.Kill();
}

// True comes back on every path and says nothing about the outcome; only `action` learns that.
bool GameServicesSDK::Login(sdk::SignInMode mode, const CallBackBool& action) {
    sdk::GameServices& services = Services();
    if (services.IsSignedIn()) {
        if (action)
            action(true);
        return true;
    }
    if (mWaitingForAuth)
        return true;
    // Set before Authenticate, so that an answer arriving within the call itself would still leave
    // the flag cleared.
    mWaitingForAuth = true;
    services.Authenticate(mode, life_.Guard([this, mode, action](bool success) {
        // Cleared before `action` runs, so the callback can ask for another sign-in without being
        // turned away.
        mWaitingForAuth = false;
        eng::Log(std::string("game services: ") +
                 (mode == sdk::SignInMode::Silent ? "silent" : "interactive") + " sign-in " +
                 (success ? "succeeded" : "failed"));
        if (!action)
            return;
        if (success)
            Services().SetPopupPosition(sdk::PopupPosition::Top);
        action(success);
    }));
    return true;
}

bool GameServicesSDK::Login_Zhudong(const CallBackBool& action) {
    return Login(sdk::SignInMode::Interactive, action);
}

bool GameServicesSDK::Login_JinMo(const CallBackBool& action) {
    return Login(sdk::SignInMode::Silent, action);
}

bool GameServicesSDK::SignOut() {
    if (Services().IsSignedIn())
        Services().SignOut();
    return true;
}

bool GameServicesSDK::Status() {
    return Services().IsSignedIn();
}

void GameServicesSDK::SetAchievement(const std::string& title, float progress) {
    if (Services().IsSignedIn())
        Services().ReportProgress(title, static_cast<double>(progress));
}

void GameServicesSDK::SetAchievementStep(const std::string& title, int step) {
    if (Services().IsSignedIn())
        Services().IncrementAchievement(title, step);
}

void GameServicesSDK::ReportScore(std::int64_t num, const std::string& title) {
    if (Services().IsSignedIn())
        Services().ReportScore(num, title);
}

void GameServicesSDK::LoadScores(const std::string& id, PHB_START Type_, PHB_TIME_SPAN TimeType_,
                                 const ScorePageCallback& callback) {
    // The casts carry the bare numbers over, so PHB_START and PHB_TIME_SPAN must keep the
    // numbering of the SDK's enums.
    Services().LoadScores(id, static_cast<sdk::ScoreStart>(Type_), PageRows, sdk::ScoreCollection::Public,
                          static_cast<sdk::ScoreSpan>(TimeType_), callback);
}

void GameServicesSDK::LoadUsers(const std::vector<std::string>& userids,
                                const UserInfosCallback& UserInfos_) {
    Services().LoadUsers(userids, UserInfos_);
}

void GameServicesSDK::LoadMore(const std::string& token, int rowCount, const ScorePageCallback& callback) {
    Services().LoadMoreScores(token, rowCount, callback);
}

void GameServicesSDK::ShowingAchievements() {
    Services().ShowAchievementsUI();
}

void GameServicesSDK::ShowingLeaderboard() {
    Services().ShowLeaderboardUI();
}

std::optional<std::string> GameServicesSDK::GetName() {
    return Services().LocalUserName();
}

std::optional<std::string> GameServicesSDK::GetID() {
    return Services().LocalUserId();
}

} // namespace mivo
