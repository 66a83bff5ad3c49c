/*
 * Draws the leaderboard and achievement screens and handles their touches. Opening a screen puts a
 * full-stage layer on the current stage, and on it one art component that paints the whole card.
 * Invisible hit areas are laid over the painted close button and tabs, placed by the same
 * rectangle functions the painting uses. Those rectangles depend on the art's size and, for
 * achievements, on its content, so both are set before the hit areas are added. One screen is up
 * at a time, and choosing a tab builds the leaderboard anew.
 */
#include "sdk/GameServicesScreen.h"

#include "sdk/OverlayText.h"
#include "toolkit/Component.h"
#include "toolkit/Painter.h"
#include "toolkit/Stage.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>
#include <utility>

namespace sdk {

namespace {

// The app's pastel look: white rounded cards on a dimmed screen, ink-violet text.
constexpr tk::Color Dim{0.16f, 0.12f, 0.30f, 0.62f};
constexpr tk::Color Card{1, 1, 1, 1};
constexpr tk::Color Header{1.0f, 0.945f, 0.84f, 1};
constexpr tk::Color Ink{0.23f, 0.18f, 0.36f, 1};
constexpr tk::Color Soft{0.48f, 0.43f, 0.60f, 1};
constexpr tk::Color Pink{1.0f, 0.56f, 0.67f, 1};
constexpr tk::Color PinkTint{1.0f, 0.90f, 0.93f, 1};
constexpr tk::Color Track{0.93f, 0.91f, 0.97f, 1};
constexpr tk::Color Blue{0.62f, 0.78f, 1.0f, 1};
constexpr tk::Color Grey{0.80f, 0.78f, 0.85f, 1};
// Indexed by rank minus one; the first colour also marks unlocked achievements.
constexpr std::array<tk::Color, 3> Medals{tk::Color{1.0f, 0.76f, 0.24f, 1}, tk::Color{0.78f, 0.80f, 0.86f, 1},
                                          tk::Color{0.93f, 0.62f, 0.42f, 1}};

constexpr float Margin = 36;
constexpr float HeaderHeight = 150;
constexpr float TabHeight = 72;
constexpr float RowHeight = 84;
constexpr float RowGap = 8;

// AllTime leaves the switch for the shared return, so the function has a result for a value
// outside the enumerators as well.
const char* SpanTitle(ScoreSpan span) {
    switch (span) {
    case ScoreSpan::Daily:
        return "Today";
    case ScoreSpan::Weekly:
        return "This week";
    case ScoreSpan::AllTime:
        break;
    }
    return "All time";
}

// A touch area whose look its parent paints.
class HitArea final : public tk::Element {};

// The card both screens share: dimmed backdrop, white card with a header band, title and a
// second line, and the close button in the corner.
class ScreenArt : public tk::Component {
public:
    // The card is centred and as tall as its content asks, but leaves at least the margin above
    // and below. The content isn't scaled when the height is cut.
    tk::Rect CardRect() const {
        const float height = std::min(Height() - 2 * Margin, CardHeight());
        return {Margin, (Height() - height) / 2, Width() - 2 * Margin, height};
    }
    void Paint(tk::Painter& p) const override {
        p.FillRect({0, 0, Width(), Height()}, Dim);
        const tk::Rect card = CardRect();
        // The shadow is the card's shape, 6 narrower on each side and moved down by 14, so it
        // shows below the card. It must be painted before the card.
        p.FillRect({card.x + 6, card.y + 14, card.width - 12, card.height}, {0.16f, 0.12f, 0.30f, 0.18f}, 56);
        p.FillRect(card, Card, 56);
        p.FillRect({card.x, card.y, card.width, HeaderHeight}, Header, 56);
        // Squares off the lower corners of the header band: its rounded shape is 150 high, and
        // this strip covers the last 56, the corner radius. Without it the white card would show
        // through at both ends.
        p.FillRect({card.x, card.y + HeaderHeight - 56, card.width, 56}, Header);
        // The text keeps 110 free on both sides: the close button takes 104 on the right, and the
        // equal inset on the left keeps the title centred on the card.
        p.DrawText(title, OverlayTextStyle(52, Ink, tk::HAlign::Center),
                   {card.x + 110, card.y + 22, card.width - 220, 70});
        p.DrawText(subtitle, OverlayTextStyle(26, Soft, tk::HAlign::Center, false),
                   {card.x + 110, card.y + 92, card.width - 220, 40});
        const tk::Rect close = CloseRect();
        p.FillEllipse(close, Pink);
        p.DrawText("\u00d7", OverlayTextStyle(60, Card, tk::HAlign::Center),
                   {close.x, close.y - 6, close.width, close.height});
        PaintBody(p, card);
    }
    // Used for the painting and for the hit area, so a change here moves both.
    tk::Rect CloseRect() const {
        const tk::Rect card = CardRect();
        return {card.x + card.width - 104, card.y + 30, 80, 80};
    }

    std::string title;
    std::string subtitle;

protected:
    virtual float CardHeight() const = 0;
    virtual void PaintBody(tk::Painter& p, const tk::Rect& card) const = 0;
};

class LeaderboardArt final : public ScreenArt {
public:
    // The board is a snapshot; scores reported later appear when the screen is opened or a tab is
    // chosen again.
    void Set(GameServicesScreen::Board board, ScoreSpan span) {
        board_ = std::move(board);
        span_ = span;
        title = "Leaderboard";
        subtitle = board_.leaderboardId;
        MarkDirty();
    }
    // Three equal tabs with 32 at the sides and 12 between them. A card 988 wide gives (988 - 64 -
    // 24) / 3 = 300, so the tabs start at 32, 344 and 656 and the last ends at 956, 32 before the
    // edge.
    tk::Rect TabRect(int index) const {
        const tk::Rect card = CardRect();
        const float width = (card.width - 2 * 32 - 2 * 12) / 3;
        return {card.x + 32 + static_cast<float>(index) * (width + 12), card.y + HeaderHeight + 20, width,
                TabHeight};
    }

protected:
    // Reserves all the top rows and the player's separate row, whether or not the board fills
    // them. So the height is the same for each span and the card doesn't jump when the tab
    // changes.
    float CardHeight() const override {
        return HeaderHeight + 20 + TabHeight + 24 + GameServicesScreen::TopRows * (RowHeight + RowGap) + 40 +
               RowHeight + 40;
    }
    void PaintBody(tk::Painter& p, const tk::Rect& card) const override {
        for (int i = 0; i < 3; ++i) {
            // The spans are numbered from 1 in the order of the tabs, so the tab index plus one is
            // the span. ShowLeaderboard relies on the same order for its hit areas.
            const auto span = static_cast<ScoreSpan>(i + 1);
            const tk::Rect tab = TabRect(i);
            const bool selected = span == span_;
            p.FillRect(tab, selected ? Pink : Track, tab.height / 2);
            p.DrawText(SpanTitle(span), OverlayTextStyle(30, selected ? Card : Soft, tk::HAlign::Center),
                       {tab.x + 12, tab.y, tab.width - 24, tab.height});
        }
        float y = card.y + HeaderHeight + 20 + TabHeight + 24;
        if (board_.rows.empty())
            p.DrawText("No scores yet", OverlayTextStyle(34, Soft, tk::HAlign::Center, false),
                       {card.x, y + 120, card.width, 60});
        for (const GameServicesScreen::Row& row : board_.rows) {
            PaintRow(p, row, {card.x + 24, y, card.width - 48, RowHeight});
            y += RowHeight + RowGap;
        }
        if (board_.own) {
            // The player's row is placed from the bottom of the card, not below the last row, and
            // the dots above it stand for the ranks skipped.
            y = card.y + card.height - 40 - RowHeight;
            for (int dot = 0; dot < 3; ++dot)
                p.FillEllipse({card.x + card.width / 2 - 34 + static_cast<float>(dot) * 28, y - 30, 12, 12},
                              Grey);
            PaintRow(p, *board_.own, {card.x + 24, y, card.width - 48, RowHeight});
        }
    }

private:
    // Puts a comma before each group of three digits. The sign is taken off first so it isn't
    // counted as a digit: -123456 becomes "-123,456".
    static std::string Grouped(std::int64_t value) {
        std::string digits = std::to_string(value < 0 ? -value : value);
        // Works from the right so that an insertion doesn't shift the places still to come:
        // 1234567 becomes "1234,567" and then "1,234,567". Stopping above 0 keeps "123" free of a
        // leading comma.
        for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3)
            digits.insert(static_cast<std::size_t>(i), ",");
        return value < 0 ? "-" + digits : digits;
    }
    static void PaintRow(tk::Painter& p, const GameServicesScreen::Row& row, const tk::Rect& box) {
        if (row.own)
            p.FillRect(box, PinkTint, box.height / 2);
        const tk::Rect badge{box.x + 12, box.y + 12, 60, 60};
        if (row.rank >= 1 && row.rank <= 3)
            p.FillEllipse(badge, Medals[static_cast<std::size_t>(row.rank - 1)]);
        // Ranks of three digits or more get smaller type to fit the 60 wide badge.
        p.DrawText(std::to_string(row.rank),
                   OverlayTextStyle(row.rank > 99 ? 24 : 30, Ink, tk::HAlign::Center), badge);
        const tk::Rect avatar{box.x + 90, box.y + 8, 68, 68};
        // Without a picture, a plain disc keeps the place, so the names stay aligned.
        if (row.picture)
            p.DrawPicture(*tk::PictureFromTexture(row.picture), avatar);
        else
            p.FillEllipse(avatar, Blue);
        p.DrawText(row.name, OverlayTextStyle(32, Ink),
                   {box.x + 176, box.y, box.width - 176 - 200, box.height});
        p.DrawText(Grouped(row.value), OverlayTextStyle(32, row.own ? Pink : Soft, tk::HAlign::Right),
                   {box.x + box.width - 220, box.y, 196, box.height});
    }

    GameServicesScreen::Board board_;
    ScoreSpan span_ = ScoreSpan::AllTime;
};

class AchievementsArt final : public ScreenArt {
public:
    // The list sets the card's height, so this has to run before CloseRect() is used to place the
    // hit area.
    void Set(std::vector<AchievementProgress> list) {
        list_ = std::move(list);
        const auto unlocked = std::count_if(list_.begin(), list_.end(),
                                            [](const AchievementProgress& a) { return a.percent >= 100; });
        title = "Achievements";
        subtitle = std::to_string(unlocked) + " of " + std::to_string(list_.size()) + " unlocked";
        MarkDirty();
    }

protected:
    // At least two rows are reserved, which leaves room for the line shown on an empty list: 150 +
    // 30 + 2 * 104 + 90 = 478. The last 90 hold the "more" line.
    float CardHeight() const override {
        const auto rows = std::min<std::size_t>(std::max<std::size_t>(list_.size(), 2),
                                                GameServicesScreen::AchievementRows);
        return HeaderHeight + 30 + static_cast<float>(rows) * (RowHeight + 20) + 90;
    }
    void PaintBody(tk::Painter& p, const tk::Rect& card) const override {
        float y = card.y + HeaderHeight + 30;
        if (list_.empty())
            p.DrawText("No achievements yet", OverlayTextStyle(34, Soft, tk::HAlign::Center, false),
                       {card.x, y + 40, card.width, 60});
        const std::size_t shown = std::min<std::size_t>(list_.size(), GameServicesScreen::AchievementRows);
        for (std::size_t i = 0; i < shown; ++i) {
            PaintRow(p, list_[i], {card.x + 32, y, card.width - 64, RowHeight});
            y += RowHeight + 20;
        }
        // Achievements beyond the limit are only counted, as the screen doesn't scroll: three too
        // many read "+3 more".
        if (list_.size() > shown)
            p.DrawText("+" + std::to_string(list_.size() - shown) + " more",
                       OverlayTextStyle(28, Soft, tk::HAlign::Center), {card.x, y, card.width, 50});
    }

private:
    static void PaintRow(tk::Painter& p, const AchievementProgress& a, const tk::Rect& box) {
        const bool unlocked = a.percent >= 100;
        const tk::Rect icon{box.x, box.y + 4, 76, 76};
        p.FillEllipse(icon, unlocked ? Medals[0] : Grey);
        p.DrawText(unlocked ? "\u2605" : "\u2606", OverlayTextStyle(40, Card, tk::HAlign::Center), icon);
        p.DrawText(a.id, OverlayTextStyle(30, Ink), {box.x + 96, box.y, box.width - 96 - 150, 44});
        const tk::Rect bar{box.x + 96, box.y + 54, box.width - 96 - 150, 18};
        p.FillRect(bar, Track, 9);
        const float done = static_cast<float>(std::clamp(a.percent, 0.0, 100.0) / 100.0);
        // The filled part is at least as wide as it is high, 18, so its rounded ends keep their
        // shape. One percent of a 500 wide bar would be 5 wide and is drawn as 18; at zero nothing
        // is drawn.
        if (done > 0)
            p.FillRect({bar.x, bar.y, std::max(bar.height, bar.width * done), bar.height},
                       unlocked ? Medals[0] : Pink, 9);
        // A locked achievement with counted steps shows the steps. Others show the percentage
        // rounded down, so 99.9 reads "99%" and "100%" isn't shown before the achievement is
        // unlocked.
        const std::string figure = a.steps > 0 && !unlocked
                                       ? std::to_string(a.steps) + " steps"
                                       : std::to_string(static_cast<int>(std::floor(a.percent))) + "%";
        p.DrawText(figure, OverlayTextStyle(28, Soft, tk::HAlign::Right),
                   {box.x + box.width - 140, box.y, 140, box.height});
    }

    std::vector<AchievementProgress> list_;
};

// A touch area over a painted button.
std::unique_ptr<tk::Element> HitAreaAt(std::string name, const tk::Rect& rect) {
    auto area = std::make_unique<HitArea>();
    area->SetName(std::move(name));
    area->SetPosition({rect.x, rect.y});
    area->SetSize({rect.width, rect.height});
    return area;
}

} // namespace

GameServicesScreen::GameServicesScreen() = default;

// The click handlers in the layer capture this object, so the layer must go with it.
GameServicesScreen::~GameServicesScreen() {
    Close();
}

bool GameServicesScreen::IsShown() const {
    return layer_.Get() != nullptr;
}

// Replaces whatever screen is up with an empty layer the size of the stage. Returns null without a
// stage, and then leaves the old layer alone, since the test comes before Close().
tk::Component* GameServicesScreen::Attach() {
    tk::Stage* stage = tk::Stage::Current();
    if (stage == nullptr)
        return nullptr;
    Close();
    auto layer = std::make_unique<tk::Component>();
    layer->SetName(LayerName);
    layer->SetRenderLayer(RenderLayer);
    layer->SetSize(stage->Size());
    layer_ = stage->Root().AddChild(std::move(layer));
    return layer_.Get();
}

void GameServicesScreen::AddClose(tk::Component& art) {
    // The header knows the parameter as a plain component because ScreenArt is private to this
    // source; a component of another kind gets no close button.
    auto* screen = dynamic_cast<ScreenArt*>(&art);
    if (screen == nullptr)
        return;
    auto close = HitAreaAt(CloseName, screen->CloseRect());
    // The hit areas go with the screen's layer, which the screen removes when it goes.
    close->onClick.Add([this](tk::EventContext&) { Close(); }).Release();
    art.AddChild(std::move(close));
}

void GameServicesScreen::ShowLeaderboard(ScoreSpan span) {
    tk::Component* layer = Attach();
    if (layer == nullptr)
        return;
    span_ = span;
    auto art = std::make_unique<LeaderboardArt>();
    art->SetSize(layer->Size());
    // Size and board are set before the tab and close rectangles are read below. Without a board
    // source the card opens with the "No scores yet" line.
    art->Set(boardSource ? boardSource(span) : Board{}, span);
    for (int i = 0; i < 3; ++i) {
        auto tab = HitAreaAt(TabName + std::to_string(i + 1), art->TabRect(i));
        const auto chosen = static_cast<ScoreSpan>(i + 1);
        tab->onClick
            .Add([this, chosen](tk::EventContext&) {
                // Rebuilding the screen inside its own click is deferred by the toolkit's walk.
                ShowLeaderboard(chosen);
            })
            .Release();
        art->AddChild(std::move(tab));
    }
    AddClose(*art);
    layer->AddChild(std::move(art));
}

void GameServicesScreen::ShowAchievements(std::vector<AchievementProgress> achievements) {
    tk::Component* layer = Attach();
    if (layer == nullptr)
        return;
    auto art = std::make_unique<AchievementsArt>();
    art->SetSize(layer->Size());
    art->Set(std::move(achievements));
    AddClose(*art);
    layer->AddChild(std::move(art));
}

// May be called with nothing shown, as Attach() and the destructor do. Disposing the layer takes
// the art and its hit areas along.
void GameServicesScreen::Close() {
    if (tk::Component* layer = layer_.Get())
        layer->Dispose();
    layer_.Reset();
}

} // namespace sdk
