#pragma once

#include "sdk/GameServices.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sdk {

/// A player's best score of one span, as a leaderboard ranks it.
struct RankedScore {
    std::string userId;
    std::string userName;
    std::int64_t value = 0;
    /// When the score was reached (seconds since 1970); 0 for the house players.
    std::int64_t at = 0;
};

/// An achievement as the player has got on with it.
struct AchievementProgress {
    std::string id;
    /// 0 to 100; 100 is unlocked.
    double percent = 0;
    /// Steps of an incremental achievement.
    int steps = 0;
};

/// What the desktop game services keep: every player's best scores of each leaderboard, by
/// span, achievement progress, and whether the player signed out. All of it lives in the app's
/// persistent store (the current eng::KeyValueStore) as JSON values under keys starting with
/// "GameServices."; without a store it lives in memory for the run.
///
/// Every leaderboard also ranks the house players: a fixed roster of 100 players with
/// scores of their own, so that a leaderboard of one local player still has places to climb.
/// Their identifiers start with "house-".
class GameServicesStore {
public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;
    /// Number of house players on every leaderboard.
    static constexpr int HousePlayers = 100;

    /// `clock` tells the time of reports and spans (the system clock when empty).
    explicit GameServicesStore(Clock clock = {});

    bool SignedOut() const;
    void SetSignedOut(bool signedOut);

    /// Keeps `value` as the player's best of today, this week and all time where it beats
    /// what they have there.
    void ReportScore(const std::string& leaderboardId, const std::string& userId, const std::string& userName,
                     std::int64_t value);
    /// The best scores of a span (today and this week by the local calendar, weeks from
    /// Monday), house players included, best first; equal scores rank by who reached them first.
    std::vector<RankedScore> Ranking(const std::string& leaderboardId, ScoreSpan span) const;
    /// The leaderboards someone has reported to, in the order of their identifiers.
    std::vector<std::string> Leaderboards() const;
    /// The name a player is known by: a house player's, or the name of their latest report.
    std::optional<std::string> UserName(const std::string& userId) const;

    void ReportProgress(const std::string& achievementId, double percent);
    void IncrementAchievement(const std::string& achievementId, int steps);
    /// Every achievement reported so far, in the order of their identifiers.
    std::vector<AchievementProgress> Achievements() const;

    /// The current time, in seconds since 1970.
    std::int64_t Now() const;

private:
    std::string Read(std::string_view key) const;
    void Write(std::string_view key, const std::string& text);

    Clock clock_;
    // The values while no store is open.
    std::map<std::string, std::string, std::less<>> memory_;
};

} // namespace sdk
