#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace eng {
class Texture;
}

namespace sdk {

// The game-services SDK as the app's user service sees it: signing the local player in,
// reporting scores and achievement progress, loading leaderboard pages and player profiles,
// and showing the SDK's own leaderboard and achievement screens. Every answer comes later, on
// the main thread, from a frame step of the running player, never inside the call that asked.

/// Where a page of scores starts.
enum class ScoreStart : std::uint8_t { TopScores = 1, PlayerCentered = 2 };
/// Which scores a page ranks: the best of today, of this week, or of all time.
enum class ScoreSpan : std::uint8_t { Daily = 1, Weekly = 2, AllTime = 3 };
/// Whose scores a page ranks: everybody's, or only the player's friends.
enum class ScoreCollection : std::uint8_t { Public, Social };
/// How a sign-in may go about it: with the SDK's own screens, or without showing anything.
enum class SignInMode : std::uint8_t { Interactive, Silent };
/// Where the SDK's pop-ups (achievement unlocked, signed in) appear.
enum class PopupPosition : std::uint8_t { Top, Bottom };

/// One player's place on a leaderboard.
struct Score {
    std::string userId;
    /// 1 for the best.
    int rank = 0;
    std::int64_t value = 0;

    friend bool operator==(const Score&, const Score&) = default;
};

/// A page of a leaderboard, best first.
struct ScorePage {
    /// False when the page could not be loaded (not signed in, unknown leaderboard, a token that
    /// names no page); nothing else is set then.
    bool valid = false;
    /// The signed-in player's own score for the page's span, when they have one.
    std::optional<Score> own;
    std::vector<Score> scores;
    /// Loads the page just above this one (better scores) with LoadMoreScores; empty when this
    /// page starts at the top.
    std::string previousToken;
};

/// What the SDK shows of a player.
struct UserProfile {
    std::string id;
    std::string userName;
    std::shared_ptr<const eng::Texture> picture;
};

using SignInCallback = std::function<void(bool success)>;
using ScorePageCallback = std::function<void(const ScorePage& page)>;
/// Profiles of the identifiers asked for that the SDK knows, in the order asked; nullopt when
/// nothing could be loaded at all.
using ProfilesCallback = std::function<void(const std::optional<std::vector<UserProfile>>& profiles)>;

class GameServices {
public:
    virtual ~GameServices() = default;

    /// Starts the SDK; must come before every other call, which otherwise fails or does nothing.
    virtual void Activate() = 0;
    virtual bool IsSignedIn() const = 0;
    /// The signed-in player's identifier and name; empty while nobody is signed in.
    virtual std::string LocalUserId() const = 0;
    virtual std::string LocalUserName() const = 0;
    /// Signs the local player in; `done` runs once, later, with the outcome.
    virtual void Authenticate(SignInMode mode, SignInCallback done) = 0;
    virtual void SignOut() = 0;
    /// Reports an achievement's progress in percent (100 unlocks it); the SDK keeps the highest.
    virtual void ReportProgress(const std::string& achievementId, double percent) = 0;
    /// Adds steps to an incremental achievement.
    virtual void IncrementAchievement(const std::string& achievementId, int steps) = 0;
    /// Reports a score; the leaderboard keeps each player's best of every span.
    virtual void ReportScore(std::int64_t score, const std::string& leaderboardId) = 0;
    /// Loads up to `rowCount` scores: from the top, or around the signed-in player (from the top
    /// when they have no score there).
    virtual void LoadScores(const std::string& leaderboardId, ScoreStart start, int rowCount,
                            ScoreCollection collection, ScoreSpan span, ScorePageCallback done) = 0;
    /// Loads up to `rowCount` scores just above the page that gave `previousToken`.
    virtual void LoadMoreScores(const std::string& previousToken, int rowCount, ScorePageCallback done) = 0;
    virtual void LoadUsers(const std::vector<std::string>& userIds, ProfilesCallback done) = 0;
    virtual void ShowLeaderboardUI() = 0;
    virtual void ShowAchievementsUI() = 0;
    virtual void SetPopupPosition(PopupPosition position) = 0;

    /// The installed SDK. When none was installed, the default factory (the desktop service
    /// unless replaced) installs one on first use.
    static GameServices& Current();
    static bool Installed();
    /// Replaces the installed SDK (tests install the scripted one) and hands back the one it
    /// replaces, if any.
    static std::unique_ptr<GameServices> Install(std::unique_ptr<GameServices> services);
    using Factory = std::function<std::unique_ptr<GameServices>()>;
    /// What Current() installs when nothing was; returns the factory it replaces.
    static Factory SetDefaultFactory(Factory factory);
};

} // namespace sdk
