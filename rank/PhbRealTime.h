#pragma once

#include "engine/Lifetime.h"
#include "rank/BasePhbRealTime.h"
#include "rank/UserSDK.h"
#include "sdk/GameServices.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace mivo {

/// The real-time rank on the game-services leaderboard: while a game runs it compares the
/// player's score with the players just above them on the all-time page centred on the
/// player, announces every player overtaken (ShowScoreTip with the rank passed, at most once
/// per 20 s of engine time), and loads the page above when everybody on this one is behind.
class PhbRealTime final : public BasePhbRealTime {
public:
    /// Seconds of engine time between two tips.
    static constexpr double TipInterval = 20;
    /// Rows of the page above that Refash loads.
    static constexpr int PreviousRows = 25;

    PhbRealTime();

    std::int64_t GetRank() override;
    std::int64_t GetPreScore() override;
    std::int64_t GetMyRank() override;
    void Refash() override;
    void UpdateScore(int score) override;
    void BeginLoadScore(const std::string& url) override;

    /// A page arrived: the next player to overtake is the lowest one on it at or above the
    /// player's best score.
    void LoadScore(const sdk::ScorePage& page);

    /// The loaded page's scores, best first.
    std::vector<sdk::Score> Scores_;
    /// The player's own score on the page.
    std::optional<sdk::Score> myScore;
    /// Index in Scores_ of the next player to overtake; -1 for nobody left on this page.
    int SuperIndex_ = -1;
    int myCurScore = 0;
    /// The last loaded page, for its previous-page token.
    std::optional<sdk::ScorePage> leaderboard;
    /// The score of the next player to overtake.
    inline static std::int64_t SuperScore_Class_ = 0;
    std::string URL_;
    /// Engine time, in seconds, of the last tip.
    double Time_ = 0;

private:
    bool ValidIndex() const { return SuperIndex_ >= 0 && SuperIndex_ < static_cast<int>(Scores_.size()); }

    eng::Lifetime life_;
    ScorePageCallback LoadScore_;
};

} // namespace mivo
