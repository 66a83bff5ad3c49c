#pragma once

#include "core/MsgRecords.h"
#include "engine/Scene.h"
#include "rank/PhbTypes.h"
#include "sdk/GameServices.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace mivo {

/// A page of scores as the user service hands it on.
using ScorePageCallback = std::function<void(const sdk::ScorePage& page)>;
/// The profiles of a LoadUsers, or nullopt when none could be loaded.
using UserInfosCallback = std::function<void(const std::optional<std::vector<sdk::UserProfile>>& profiles)>;
/// The signed-in player's identifier and name.
using UserInfoCallback = std::function<void(const std::string& id, const std::string& name)>;

/// The user service: signs the player in, says who they are, reports scores and achievements,
/// loads leaderboard pages and profiles, and shows the SDK's own screens. This base is the
/// service with nothing behind it: sign-ins and questions succeed, reports and loads do
/// nothing, and no callback is ever called.
class UserSDK : public eng::Component {
public:
    /// Interactive sign-in; `action` learns the outcome.
    virtual bool Login_Zhudong(const CallBackBool& action);
    /// Silent sign-in; `action` learns the outcome.
    virtual bool Login_JinMo(const CallBackBool& action);
    virtual bool SignOut();
    /// Whether the player is signed in.
    virtual bool Status();
    virtual bool PopupGravity();
    virtual void SetAchievement(const std::string& title, float progress);
    virtual void SetAchievementStep(const std::string& title, int step);
    virtual void IncrementAchievement();
    virtual void ReportScore(std::int64_t num, const std::string& title);
    virtual void LoadScores(const std::string& id, PHB_START Type_, PHB_TIME_SPAN TimeType_,
                            const ScorePageCallback& callback);
    virtual void LoadUsers(const std::vector<std::string>& userids, const UserInfosCallback& UserInfos_);
    virtual void LoadMore(const std::string& token, int rowCount, const ScorePageCallback& callback);
    virtual void ShowingAchievements();
    virtual void ShowingLeaderboard();
    virtual std::optional<std::string> GetName();
    virtual std::optional<std::string> GetID();
    virtual void GetUserInfo(const UserInfoCallback& cb);
};

} // namespace mivo
