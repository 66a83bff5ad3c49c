/*
 * Tracks which player on the loaded page is next to overtake. BeginLoadScore clears the state and
 * asks for a page, LoadScore picks the starting SuperIndex_, and UpdateScore moves it towards the
 * top as the score grows. Once it reaches -1, Refash can fetch the page above, which comes back
 * through the same LoadScore_ callback.
 */
#include "rank/PhbRealTime.h"

#include "core/Msg.h"
#include "engine/Time.h"
#include "rank/UserSDKMgr.h"

#include <algorithm>

namespace mivo {

// LoadScore_ is made from life_, so life_ must stay declared before it in the class.
PhbRealTime::PhbRealTime()
    : LoadScore_(life_.Guard([this](const sdk::ScorePage& page) { LoadScore(page); })) {}

void PhbRealTime::BeginLoadScore(const std::string& url) {
    Scores_.clear();
    myScore.reset();
    leaderboard.reset();
    SuperIndex_ = -1;
    myCurScore = 0;
    SuperScore_Class_ = 0;
    URL_ = url;
    if (UserSDK* user = UserSDKMgr::GameServicesUser())
        user->LoadScores(URL_, PHB_START::PlayerCentered, PHB_TIME_SPAN::AllTime, LoadScore_);
}

void PhbRealTime::LoadScore(const sdk::ScorePage& page) {
    if (!page.valid)
        return;
    leaderboard = page;
    Scores_ = page.scores;
    myScore = page.own;
    std::int64_t best = myCurScore;
    if (myScore && myScore->value > best)
        best = myScore->value;
    if (Scores_.empty())
        return;
    // Searching from the lowest score up finds the nearest player ahead: with 900, 700 and 500 and
    // a best of 600, index 1 is chosen.
    for (int i = static_cast<int>(Scores_.size()) - 1; i >= 0; --i) {
        if (Scores_[static_cast<std::size_t>(i)].value >= best) {
            SuperIndex_ = i;
            return;
        }
    }
}

void PhbRealTime::UpdateScore(int score) {
    myCurScore = score;
    if (SuperIndex_ < 0)
        return;
    const int last = std::min(SuperIndex_, static_cast<int>(Scores_.size()) - 1);
    for (int i = 0; i <= last; ++i) {
        const sdk::Score& ahead = Scores_[static_cast<std::size_t>(i)];
        if (ahead.value < score) {
            // With 900, 700 and 500 and index 2, a score of 800 stops at 700: the index becomes 0,
            // and one tip names the highest player passed.
            SuperIndex_ = i - 1;
            const double now = eng::Time::time();
            // An overtaking inside the interval moves the index but is not announced later.
            if (now - Time_ > TipInterval) {
                Time_ = now;
                Msg::Send(MsgID::ShowScoreTip, ahead.rank);
            }
            return;
        }
        if (ahead.value > score)
            SuperScore_Class_ = ahead.value;
    }
}

void PhbRealTime::Refash() {
    if (SuperIndex_ != -1 || !myScore || myScore->rank == 1 || !leaderboard)
        return;
    // A page without a token starts at the top: there is nothing above it to ask for.
    if (leaderboard->previousToken.empty())
        return;
    if (UserSDK* user = UserSDKMgr::GameServicesUser())
        user->LoadMore(leaderboard->previousToken, PreviousRows, LoadScore_);
}

std::int64_t PhbRealTime::GetMyRank() {
    return myScore ? myScore->rank : 0;
}

std::int64_t PhbRealTime::GetPreScore() {
    return ValidIndex() ? Scores_[static_cast<std::size_t>(SuperIndex_)].value : 0;
}

std::int64_t PhbRealTime::GetRank() {
    if (ValidIndex())
        return Scores_[static_cast<std::size_t>(SuperIndex_)].rank + 1;
    return GetMyRank();
}

} // namespace mivo
