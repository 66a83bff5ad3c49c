/*
 * Adapts a window built for one size to another by comparing each child's box with the design box,
 * then moving or stretching it. FitToScreen starts the recursion, which descends only into plain
 * containers that changed size. Width follows set through SetWidthFollows are read during that
 * pass, so they must be in place before it. FitGridColumns works separately on a single list.
 */
#include "ui/WindowLayout.h"

#include "toolkit/Button.h"
#include "toolkit/Component.h"
#include "toolkit/List.h"
#include "toolkit/ProgressBar.h"

#include <algorithm>
#include <cmath>

namespace mivo {

namespace {

// Slack that lets a child ending at 719.6 in a 720 wide design still count as spanning it.
constexpr float Tolerance = 0.5f;
constexpr float Bleed = 1;

// A plain container whose children are laid out on its own box, as a window's are; buttons,
// lists and progress bars arrange their children themselves.
bool IsLayer(tk::Element& element) {
    tk::Component* c = element.AsComponent();
    return c != nullptr && dynamic_cast<tk::Button*>(c) == nullptr && dynamic_cast<tk::List*>(c) == nullptr &&
           dynamic_cast<tk::ProgressBar*>(c) == nullptr;
}

void Fit(tk::Component& box, tk::Vec2 design, tk::Vec2 size) {
    const tk::Vec2 extra = size - design;
    if (std::abs(extra.x) < 0.01f && std::abs(extra.y) < 0.01f)
        return;
    for (int i = 0; i < box.NumChildren(); ++i) {
        tk::Element& child = *box.ChildAt(i);
        const tk::Vec2 childSize = child.Size();
        // With an anchored pivot the position names the pivot point, so the real edge is worked
        // out first: x 200, width 100 and pivot 0.5 give a left edge of 150.
        const tk::Vec2 pivot = child.PivotIsAnchor() ? child.Pivot() : tk::Vec2{};
        const float left = child.X() - pivot.x * childSize.x;
        const float top = child.Y() - pivot.y * childSize.y;
        const bool spansWidth = left <= Tolerance && left + childSize.x >= design.x - Tolerance;
        const bool spansHeight = top <= Tolerance && top + childSize.y >= design.y - Tolerance;
        const bool layer = IsLayer(child);
        tk::Vec2 position = child.Position();
        tk::Vec2 newSize = childSize;
        switch (child.GetWidthFollow()) {
        case tk::WidthFollow::Left:
            break;
        case tk::WidthFollow::Right:
            position.x += extra.x;
            break;
        case tk::WidthFollow::Stretch:
            newSize.x += extra.x;
            break;
        // Going from 720 to 800 wide, a narrow child moves right by 40. A picture spanning 0 to
        // 720 becomes 802 wide at x -1, while a plain container becomes exactly 800 and stays at
        // 0.
        case tk::WidthFollow::Auto:
            if (!spansWidth) {
                position.x += extra.x / 2;
                break;
            }
            newSize.x += extra.x;
            if (!layer) {
                position.x -= Bleed;
                newSize.x += 2 * Bleed;
            }
            break;
        }
        if (spansHeight) {
            newSize.y += extra.y;
            if (!layer) {
                position.y -= Bleed;
                newSize.y += 2 * Bleed;
            }
        } else {
            position.y += extra.y / 2;
        }
        // An anchored pivot sits inside the box, so stretching moves it along.
        position.x += (newSize.x - childSize.x) * pivot.x;
        position.y += (newSize.y - childSize.y) * pivot.y;
        child.SetPosition(position);
        if (newSize != childSize) {
            child.SetSize(newSize);
            // The old size serves as the design size for the next level, since the grandchildren
            // were placed on that box.
            if (layer)
                Fit(*child.AsComponent(), childSize, newSize);
        }
    }
}

} // namespace

void FitToScreen(tk::Component& window, tk::Vec2 design, tk::Vec2 size) {
    Fit(window, design, size);
}

void SetWidthFollows(tk::Component& window,
                     std::initializer_list<std::pair<std::string_view, tk::WidthFollow>> follows) {
    for (const auto& [path, follow] : follows)
        if (tk::Element* child = window.GetChildByPath(path))
            child->SetWidthFollow(follow);
}

void FitGridColumns(tk::List& grid, float width, float margin) {
    const float cell = grid.CellSize().x;
    const float gap = grid.ColumnGap();
    // Without a positive cell width no column count can be worked out, so the grid stays as it is.
    if (cell <= 0)
        return;
    // One gap is added because n columns have only n - 1 gaps. For width 800, margin 20, cell 100
    // and gap 10 this gives 770 / 110 = 7 columns, 760 wide, placed at x 20.
    const int fit = static_cast<int>(std::floor((width - 2 * margin + gap) / (cell + gap)));
    const int columns = std::max({1, grid.ColumnCount(), fit});
    const float used = static_cast<float>(columns) * cell + static_cast<float>(columns - 1) * gap;
    grid.SetColumnCount(columns);
    grid.SetSize({used, grid.Height()});
    grid.SetX((width - used) / 2);
}

} // namespace mivo
