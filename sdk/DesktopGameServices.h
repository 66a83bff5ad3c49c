#pragma once

#include "sdk/GameServices.h"
#include "sdk/GameServicesDelivery.h"
#include "sdk/GameServicesScreen.h"
#include "sdk/GameServicesStore.h"
#include "sdk/LocalAccount.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace sdk {

/// The game services of the desktop: the person logged in to the computer is the player, and
/// the app's persistent store keeps the scores and achievements (GameServicesStore). Signing
/// in needs no password; a silent sign-in fails only after the player signed out, until an
/// interactive one signs them in again. Pages and profiles are answered from the store, and
/// the leaderboard and achievement screens are toolkit screens of its own (GameServicesScreen).
class DesktopGameServices final : public GameServices {
public:
    /// Rows a page holds at most.
    static constexpr int MaxRows = 50;

    /// Which rows of which ranking a page holds; a page token names the page it continues.
    struct PageRequest {
        ScoreSpan span = ScoreSpan::AllTime;
        ScoreCollection collection = ScoreCollection::Public;
        int first = 0;
        int rows = 0;
        std::string leaderboardId;
    };

    explicit DesktopGameServices(LocalAccount account, GameServicesStore::Clock clock = {});

    void Activate() override;
    bool IsSignedIn() const override { return signedIn_; }
    std::string LocalUserId() const override;
    std::string LocalUserName() const override;
    void Authenticate(SignInMode mode, SignInCallback done) override;
    void SignOut() override;
    void ReportProgress(const std::string& achievementId, double percent) override;
    void IncrementAchievement(const std::string& achievementId, int steps) override;
    void ReportScore(std::int64_t score, const std::string& leaderboardId) override;
    void LoadScores(const std::string& leaderboardId, ScoreStart start, int rowCount,
                    ScoreCollection collection, ScoreSpan span, ScorePageCallback done) override;
    void LoadMoreScores(const std::string& previousToken, int rowCount, ScorePageCallback done) override;
    void LoadUsers(const std::vector<std::string>& userIds, ProfilesCallback done) override;
    void ShowLeaderboardUI() override;
    void ShowAchievementsUI() override;
    void SetPopupPosition(PopupPosition position) override { popupPosition_ = position; }

    bool Activated() const { return activated_; }
    PopupPosition GetPopupPosition() const { return popupPosition_; }
    const LocalAccount& Account() const { return account_; }
    GameServicesStore& Store() { return store_; }
    GameServicesScreen& Screen() { return screen_; }
    GameServicesDelivery& Delivery() { return delivery_; }

private:
    std::vector<RankedScore> Ranking(const std::string& leaderboardId, ScoreSpan span,
                                     ScoreCollection collection) const;
    /// The page of a request; `centred` moves it to have the player in its middle.
    ScorePage Page(const PageRequest& request, bool centred) const;
    GameServicesScreen::Board Board(ScoreSpan span) const;
    std::shared_ptr<const eng::Texture> Picture(const std::string& userId) const;

    LocalAccount account_;
    GameServicesStore store_;
    GameServicesDelivery delivery_;
    GameServicesScreen screen_;
    bool activated_ = false;
    bool signedIn_ = false;
    PopupPosition popupPosition_ = PopupPosition::Bottom;
    // The leaderboard the screen shows: the one used last.
    std::string lastLeaderboard_;
    // Pictures are made once per player and run.
    mutable std::map<std::string, std::shared_ptr<const eng::Texture>> pictures_;
};

} // namespace sdk
