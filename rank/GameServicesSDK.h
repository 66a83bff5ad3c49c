#pragma once

#include "engine/Lifetime.h"
#include "rank/UserSDK.h"
#include "toolkit/Tween.h"

namespace mivo {

/// The user service on the game-services SDK (sdk::GameServices::Current()). It activates
/// the SDK when created and, 2 s after it starts, signs the player in silently. A sign-in
/// asked for while another is on its way is not started again, and its callback is never
/// called; the SDK's answers come later, on the main thread.
class GameServicesSDK : public UserSDK {
public:
    /// Seconds from Start to the silent sign-in.
    static constexpr float SilentSignInDelay = 2.0f;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    bool Login_Zhudong(const CallBackBool& action) override;
    bool Login_JinMo(const CallBackBool& action) override;
    bool SignOut() override;
    bool Status() override;
    /// Only while signed in; the SDK keeps the highest percent.
    void SetAchievement(const std::string& title, float progress) override;
    /// Only while signed in: adds `step` steps.
    void SetAchievementStep(const std::string& title, int step) override;
    /// Only while signed in: reports to the leaderboard `title`.
    void ReportScore(std::int64_t num, const std::string& title) override;
    /// 30 rows of the public scores.
    void LoadScores(const std::string& id, PHB_START Type_, PHB_TIME_SPAN TimeType_,
                    const ScorePageCallback& callback) override;
    void LoadUsers(const std::vector<std::string>& userids, const UserInfosCallback& UserInfos_) override;
    void LoadMore(const std::string& token, int rowCount, const ScorePageCallback& callback) override;
    void ShowingAchievements() override;
    void ShowingLeaderboard() override;
    std::optional<std::string> GetName() override;
    std::optional<std::string> GetID() override;

    /// Rows of a LoadScores page.
    static constexpr int PageRows = 30;

    /// A sign-in is on its way.
    bool mWaitingForAuth = false;

private:
    bool Login(sdk::SignInMode mode, const CallBackBool& action);

    tk::TweenHandle signInCall_;
    // The SDK answers later: its callbacks do nothing once this component is gone.
    eng::Lifetime life_;
};

} // namespace mivo
