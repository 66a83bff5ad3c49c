/*
 * Builds the three period pages of one leaderboard and passes scores on to the user service under
 * the same identifier.
 */
#include "rank/PhbDataGroup.h"

#include "rank/UserSDK.h"
#include "rank/UserSDKMgr.h"

#include <utility>

namespace mivo {

PhbDataGroup::PhbDataGroup(std::string url) : URL_(std::move(url)) {
    // The pages take URL_ because `url` has already been moved from. Callers pick a page by its
    // position, so the order must stay.
    Datas_[0] = std::make_unique<GameServicesPhbData>(URL_, PHB_START::TopScores, PHB_TIME_SPAN::Daily);
    Datas_[1] = std::make_unique<GameServicesPhbData>(URL_, PHB_START::TopScores, PHB_TIME_SPAN::Weekly);
    Datas_[2] = std::make_unique<GameServicesPhbData>(URL_, PHB_START::TopScores, PHB_TIME_SPAN::AllTime);
}

void PhbDataGroup::ReportScore(std::int64_t num) {
    if (UserSDK* user = UserSDKMgr::GameServicesUser())
        user->ReportScore(num, URL_);
}

} // namespace mivo
