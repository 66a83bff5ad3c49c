#pragma once

#include "toolkit/Component.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tk {

/// How a list places its cells.
enum class ListLayout : std::uint8_t {
    Column, ///< one cell per line, scrolls vertically
    Row,    ///< one cell per column, scrolls horizontally
    Grid,   ///< left to right, then the next line; scrolls vertically
};

/// Whether clicking a cell selects it.
enum class ListSelection : std::uint8_t { None, Single };

/// Whether a scroll jumps or glides.
enum class ScrollAnimation : std::uint8_t { Instant, Animated };

/// A scrolling list of cells made from one item component. Cells are children of the list,
/// clipped to its box, all of the item's size. A virtual list only keeps the cells it shows and
/// hands them to the item renderer again as they scroll into view; a looping list repeats its
/// items without end.
class List : public Component {
public:
    /// Seconds an animated scroll takes.
    static constexpr float ScrollSeconds = 0.3f;

    List();
    ~List() override;

    /// The item url cells are made from ("ui://Game/Cell").
    void SetDefaultItem(std::string url);
    const std::string& DefaultItem() const { return defaultItem_; }
    /// Fills a cell for an item index; called whenever a cell starts showing an item and for
    /// every shown cell after SetNumItems and Refresh.
    std::function<void(int index, Component& cell)> itemRenderer;
    /// A cell was clicked; Item() of the event is the cell. Runs after the cell's listeners.
    EventSlot onClickItem;

    void SetLayout(ListLayout layout);
    ListLayout Layout() const { return layout_; }
    /// Space between lines and between columns.
    void SetLineGap(float gap);
    void SetColumnGap(float gap);
    float LineGap() const { return lineGap_; }
    float ColumnGap() const { return columnGap_; }
    /// Columns of a grid (0: as many as fit the width).
    void SetColumnCount(int columns);
    /// The column count set (0: as many as fit).
    int ColumnCount() const { return columnCount_; }
    /// Keeps only the cells in view.
    void SetVirtual(bool isVirtual);
    bool IsVirtual() const { return virtual_ || looping_; }
    /// Repeats the items without end (virtual; column and row layouts).
    void SetLooping(bool looping);
    bool IsLooping() const { return looping_; }
    /// After a drag, settles on a cell boundary instead of gliding freely.
    void SetSnapToCells(bool snap) { snap_ = snap; }

    /// Makes these cells the list's items, in order (a list of tabs, each its own component):
    /// the list is then not virtual and its item count is theirs.
    void SetFixedItems(std::vector<std::unique_ptr<Component>> cells);
    /// True when the items were given by SetFixedItems.
    bool HasFixedItems() const { return fixed_; }

    /// Number of items; every shown cell is rendered again. A list of fixed items keeps its
    /// count (a different one is logged and ignored).
    void SetNumItems(int count);
    int NumItems() const { return numItems_; }
    /// Renders every shown cell again.
    void Refresh();

    void SetSelectionMode(ListSelection mode) { selectionMode_ = mode; }
    /// The selected item index, or -1. Cells that are buttons show it as their selected state.
    int SelectedIndex() const { return selected_; }
    void SetSelectedIndex(int index);
    void ClearSelection() { SetSelectedIndex(-1); }

    /// Scroll offset along the list's axis, in units (unbounded for looping lists).
    float ScrollPosition() const { return scroll_; }
    void SetScrollPosition(float position, ScrollAnimation animation = ScrollAnimation::Instant);
    /// Largest scroll offset (0 when everything fits).
    float MaxScroll() const;
    /// Scrolls as little as needed to show the item's cell completely.
    void ScrollToView(int index, ScrollAnimation animation = ScrollAnimation::Instant);
    /// Scrolls by whole cells (a cell plus its gap per step); positive steps go right or down.
    void ScrollBySteps(float steps, ScrollAnimation animation = ScrollAnimation::Animated);
    /// True while a drag, glide or animated scroll moves the list.
    bool IsScrolling() const { return dragging_ || motion_ != Motion::None; }

    /// Size of one cell (the item component's size; zero before the first cell exists).
    Vec2 CellSize() const { return cellSize_; }
    /// The item index a cell shows, or -1 when it is not one of this list's cells.
    int ItemIndexOf(const Element* cell) const;
    /// The first existing cell showing an item, or null.
    Component* CellForItem(int index) const;
    /// The existing cells in their order along the list.
    std::vector<Component*> Cells() const;

protected:
    void HandleEvent(EventContext& context) override;
    void OnSizeChanged() override { RefreshCells(false); }

private:
    enum class Motion : std::uint8_t { None, Animation, Glide };
    struct ActiveCell {
        long long slot;
        Ref<Component> cell;
    };

    bool Vertical() const { return layout_ != ListLayout::Row; }
    int Columns() const;
    float Pitch() const;
    float ViewLength() const { return Vertical() ? Height() : Width(); }
    int ItemOfSlot(long long slot) const;
    Vec2 SlotPosition(long long slot) const;
    float ClampScroll(float position) const;
    void ApplyScroll(float position);
    void RefreshCells(bool renderAll);
    std::unique_ptr<Component> TakeCell();
    void Render(long long slot, Component& cell);
    void StartMotion(Motion motion);
    void AnimateTo(float target);
    bool Tick(double seconds);
    float AxisOf(Vec2 stagePoint) const;

    std::string defaultItem_;
    ListLayout layout_ = ListLayout::Column;
    ListSelection selectionMode_ = ListSelection::Single;
    float lineGap_ = 0;
    float columnGap_ = 0;
    int columnCount_ = 0;
    bool virtual_ = false;
    bool looping_ = false;
    bool snap_ = false;
    int numItems_ = 0;
    int selected_ = -1;
    float scroll_ = 0;
    Vec2 cellSize_;
    bool cellSizeKnown_ = false;
    std::vector<ActiveCell> active_;
    std::vector<std::unique_ptr<Component>> pool_;
    bool fixed_ = false;
    bool refreshing_ = false;
    bool refreshAgain_ = false;

    // Touch scrolling and animation.
    std::int64_t dragFinger_ = -1;
    bool dragging_ = false;
    bool dragRejected_ = false;
    float dragStartAxis_ = 0;
    float dragStartScroll_ = 0;
    Vec2 dragStartPoint_;
    struct Sample {
        double time;
        float scroll;
    };
    std::vector<Sample> samples_;
    Motion motion_ = Motion::None;
    std::uint64_t motionGeneration_ = 0;
    float animFrom_ = 0;
    float animTo_ = 0;
    double animElapsed_ = 0;
    float velocity_ = 0;
};

} // namespace tk
