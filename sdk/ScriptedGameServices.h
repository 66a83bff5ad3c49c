#pragma once

#include "sdk/GameServices.h"
#include "sdk/GameServicesDelivery.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace sdk {

/// Game services that tests drive by hand: every call is recorded, and every request waits
/// until the test answers it with an Answer... method. Answers reach the caller in the next
/// frame, as the real SDK's do (or at once through Delivery().Deliver()).
class ScriptedGameServices final : public GameServices {
public:
    struct SignInRequest {
        SignInMode mode;
        SignInCallback done;
    };
    struct ScoresRequest {
        std::string leaderboardId;
        ScoreStart start;
        int rowCount;
        ScoreCollection collection;
        ScoreSpan span;
        ScorePageCallback done;
    };
    struct MoreRequest {
        std::string token;
        int rowCount;
        ScorePageCallback done;
    };
    struct UsersRequest {
        std::vector<std::string> userIds;
        ProfilesCallback done;
    };

    void Activate() override { ++activations; }
    bool IsSignedIn() const override { return signedIn; }
    std::string LocalUserId() const override { return signedIn ? userId : std::string(); }
    std::string LocalUserName() const override { return signedIn ? userName : std::string(); }
    void Authenticate(SignInMode mode, SignInCallback done) override;
    void SignOut() override;
    void ReportProgress(const std::string& achievementId, double percent) override;
    void IncrementAchievement(const std::string& achievementId, int steps) override;
    void ReportScore(std::int64_t score, const std::string& leaderboardId) override;
    void LoadScores(const std::string& leaderboardId, ScoreStart start, int rowCount,
                    ScoreCollection collection, ScoreSpan span, ScorePageCallback done) override;
    void LoadMoreScores(const std::string& previousToken, int rowCount, ScorePageCallback done) override;
    void LoadUsers(const std::vector<std::string>& userIds, ProfilesCallback done) override;
    void ShowLeaderboardUI() override { ++leaderboardScreens; }
    void ShowAchievementsUI() override { ++achievementScreens; }
    void SetPopupPosition(PopupPosition position) override { popupPositions.push_back(position); }

    /// Answers the oldest waiting sign-in; a success signs the player in when it is delivered.
    void AnswerSignIn(bool success);
    /// Answers the oldest waiting score page request (LoadScores).
    void AnswerScores(ScorePage page);
    /// Answers the oldest waiting previous-page request (LoadMoreScores).
    void AnswerMore(ScorePage page);
    /// Answers the oldest waiting profile request.
    void AnswerUsers(std::optional<std::vector<UserProfile>> profiles);

    GameServicesDelivery& Delivery() { return delivery_; }

    // What the app did, and the player the SDK reports.
    int activations = 0;
    bool signedIn = false;
    std::string userId = "player-1";
    std::string userName = "Player One";
    int signOuts = 0;
    int leaderboardScreens = 0;
    int achievementScreens = 0;
    std::vector<PopupPosition> popupPositions;
    std::vector<std::pair<std::string, double>> progress;
    std::vector<std::pair<std::string, int>> increments;
    std::vector<std::pair<std::int64_t, std::string>> scores;
    /// Requests, oldest first; answered ones are removed.
    std::vector<SignInRequest> signIns;
    std::vector<ScoresRequest> scoreRequests;
    std::vector<MoreRequest> moreRequests;
    std::vector<UsersRequest> userRequests;
    /// Every request made, answered or not.
    int signInCount = 0;
    int scoreRequestCount = 0;
    int moreRequestCount = 0;
    int userRequestCount = 0;

private:
    GameServicesDelivery delivery_;
};

} // namespace sdk
