/*
 * Supplies the defaults a concrete service inherits for whatever it does not override;
 * GameServicesSDK, for one, leaves PopupGravity, IncrementAchievement and GetUserInfo to them.
 */
#include "rank/UserSDK.h"

namespace mivo {

// True means only that the request was taken. As `action` is not called, work placed in it, such
// as opening the leaderboard screen, does not happen.
bool UserSDK::Login_Zhudong(const CallBackBool& /*action*/) {
    return true;
}
bool UserSDK::Login_JinMo(const CallBackBool& /*action*/) {
    return true;
}
bool UserSDK::SignOut() {
    return true;
}
// Callers that check Status first therefore go on to their load, which then ends silently in the
// empty methods below.
bool UserSDK::Status() {
    return true;
}
bool UserSDK::PopupGravity() {
    return true;
}
void UserSDK::SetAchievement(const std::string& /*title*/, float /*progress*/) {}
void UserSDK::SetAchievementStep(const std::string& /*title*/, int /*step*/) {}
void UserSDK::IncrementAchievement() {}
void UserSDK::ReportScore(std::int64_t /*num*/, const std::string& /*title*/) {}
void UserSDK::LoadScores(const std::string& /*id*/, PHB_START /*Type_*/, PHB_TIME_SPAN /*TimeType_*/,
                         const ScorePageCallback& /*callback*/) {}
void UserSDK::LoadUsers(const std::vector<std::string>& /*userids*/,
                        const UserInfosCallback& /*UserInfos_*/) {}
void UserSDK::LoadMore(const std::string& /*token*/, int /*rowCount*/,
                       const ScorePageCallback& /*callback*/) {}
void UserSDK::ShowingAchievements() {}
void UserSDK::ShowingLeaderboard() {}
std::optional<std::string> UserSDK::GetName() {
    return std::nullopt;
}
std::optional<std::string> UserSDK::GetID() {
    return std::nullopt;
}
void UserSDK::GetUserInfo(const UserInfoCallback& /*cb*/) {}

} // namespace mivo
