#pragma once

#include "sdk/GameServices.h"
#include "sdk/GameServicesStore.h"
#include "toolkit/Element.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tk {
class Component;
class Stage;
} // namespace tk

namespace eng {
class Texture;
}

namespace sdk {

/// The desktop game services' own screens, drawn with the toolkit above every window of the
/// current stage: the leaderboard (the best ten of a span and the player's own place, with
/// tabs for today, this week and all time) and the achievements with their progress. Each
/// takes every touch until its close button closes it.
class GameServicesScreen {
public:
    /// One line of the leaderboard.
    struct Row {
        int rank = 0;
        std::string name;
        std::int64_t value = 0;
        std::shared_ptr<const eng::Texture> picture;
        bool own = false;
    };
    /// What the leaderboard shows for one span.
    struct Board {
        std::string leaderboardId;
        std::vector<Row> rows;
        /// The player's own line when it is not among `rows`.
        std::optional<Row> own;
    };

    /// Lines of the leaderboard shown at most.
    static constexpr int TopRows = 8;
    /// Achievements listed at most; the rest are counted below them.
    static constexpr int AchievementRows = 9;
    /// Names of the screens' elements.
    static constexpr const char* LayerName = "_GameServicesScreen";
    static constexpr const char* CloseName = "_GsClose";
    static constexpr const char* TabName = "_GsTab"; // followed by 1, 2 or 3 (the span's number)
    /// Render layer of the screens: drawn by the UI camera, never captured.
    static constexpr int RenderLayer = 5;

    GameServicesScreen();
    ~GameServicesScreen();
    GameServicesScreen(const GameServicesScreen&) = delete;
    GameServicesScreen& operator=(const GameServicesScreen&) = delete;

    /// Asked for the leaderboard every time the screen shows a span.
    std::function<Board(ScoreSpan)> boardSource;

    /// Shows the leaderboard of a span; nothing without a stage.
    void ShowLeaderboard(ScoreSpan span = ScoreSpan::AllTime);
    /// Shows the achievements.
    void ShowAchievements(std::vector<AchievementProgress> achievements);
    void Close();

    bool IsShown() const;
    /// The span the leaderboard shows.
    ScoreSpan Span() const { return span_; }
    /// The screen's container, or null while none is shown.
    tk::Component* Layer() const { return layer_.Get(); }

private:
    tk::Component* Attach();
    void AddClose(tk::Component& art);

    tk::Ref<tk::Component> layer_;
    ScoreSpan span_ = ScoreSpan::AllTime;
};

} // namespace sdk
