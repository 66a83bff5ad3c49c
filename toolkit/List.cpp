/*
 * Maps items to numbered slots along a scroll axis and keeps cells for the slots in range, reusing
 * those that leave it. Changes to items or layout go through RefreshCells, which measures a first
 * cell, works out the slot range, fills it through TakeCell and Render, and places the cells
 * relative to scroll_. Drags, steps and timed motion all move the list through ApplyScroll. Timed
 * motion runs in a stage ticker that calls Tick, and motionGeneration_ tells the current ticker
 * from outdated ones. Positions are computed from the cell size, so it must be measured first.
 */
#include "toolkit/List.h"

#include "engine/Log.h"
#include "toolkit/Button.h"
#include "toolkit/Packages.h"
#include "toolkit/Stage.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tk {

namespace {

// Glide speed decays as exp(-Friction * t); a glide stops below MinSpeed units per second.
constexpr float Friction = 5.0f;
// Also the least release speed that starts a glide.
constexpr float MinSpeed = 20.0f;
// Samples older than this do not count towards the release speed.
constexpr double VelocityWindow = 0.1;

// Rounds towards negative infinity, where a plain cast would round towards zero. A looping list
// can scroll below 0: at -10 with a pitch of 100 the first visible line is -1, not 0.
long long FloorDiv(float value, float pitch) {
    return static_cast<long long>(std::floor(value / pitch));
}

} // namespace

List::List() {
    SetClipChildren(true);
}

List::~List() = default;

void List::SetDefaultItem(std::string url) {
    if (url == defaultItem_)
        return;
    defaultItem_ = std::move(url);
    // Declared items belong to the previous content, so the list returns to being filled by
    // SetNumItems, starting empty.
    if (fixed_) {
        fixed_ = false;
        numItems_ = 0;
    }
    // Cells of another item cannot be reused.
    for (auto& active : active_)
        if (Component* cell = active.cell.Get())
            cell->Dispose();
    active_.clear();
    pool_.clear();
    // The new item may have another size; the refresh below measures it again from the first cell
    // created.
    cellSizeKnown_ = false;
    RefreshCells(true);
}

void List::SetLayout(ListLayout layout) {
    layout_ = layout;
    if (layout_ == ListLayout::Grid && looping_) {
        eng::LogError("UI list \"" + Name() + "\": a grid cannot loop");
        looping_ = false;
    }
    RefreshCells(false);
}

void List::SetLineGap(float gap) {
    lineGap_ = gap;
    RefreshCells(false);
}

void List::SetColumnGap(float gap) {
    columnGap_ = gap;
    RefreshCells(false);
}

void List::SetColumnCount(int columns) {
    // Zero means as many columns as fit the width, see Columns.
    columnCount_ = std::max(0, columns);
    RefreshCells(false);
}

void List::SetVirtual(bool isVirtual) {
    if (fixed_)
        return; // declared items all exist
    virtual_ = isVirtual;
    RefreshCells(true);
}

void List::SetLooping(bool looping) {
    if (fixed_)
        return;
    if (looping && layout_ == ListLayout::Grid) {
        eng::LogError("UI list \"" + Name() + "\": a grid cannot loop");
        return;
    }
    looping_ = looping;
    RefreshCells(true);
}

void List::SetFixedItems(std::vector<std::unique_ptr<Component>> cells) {
    for (auto& active : active_)
        if (Component* cell = active.cell.Get())
            cell->Dispose();
    active_.clear();
    pool_.clear();
    // Nulls go first, so that the count and the slot numbers given out below match the cells that
    // really exist.
    std::erase_if(cells, [](const std::unique_ptr<Component>& c) { return !c; });
    fixed_ = true;
    virtual_ = false;
    looping_ = false;
    numItems_ = static_cast<int>(cells.size());
    cellSizeKnown_ = !cells.empty();
    // The first declared cell sets the pitch for all of them, as cells of different sizes are not
    // measured one by one.
    cellSize_ = cells.empty() ? Vec2{} : cells.front()->Size();
    long long slot = 0;
    for (auto& cell : cells)
        active_.push_back({slot++, Ref<Component>(AddChild(std::move(cell)))});
    if (selected_ >= numItems_)
        selected_ = -1;
    scroll_ = ClampScroll(scroll_);
    RefreshCells(true);
}

void List::SetNumItems(int count) {
    // The number of declared items cannot change, but the call still renders them all again, as it
    // does for other lists.
    if (fixed_) {
        if (count != numItems_)
            eng::LogError("UI list \"" + Name() + "\" has " + std::to_string(numItems_) +
                          " declared items; it cannot show " + std::to_string(count));
        RefreshCells(true);
        return;
    }
    numItems_ = std::max(0, count);
    if (selected_ >= numItems_)
        selected_ = -1;
    // Must follow the new count, because MaxScroll depends on it: a shortened list is pulled back
    // to its new end before the range of slots is computed.
    scroll_ = ClampScroll(scroll_);
    RefreshCells(true);
}

void List::Refresh() {
    RefreshCells(true);
}

void List::SetSelectedIndex(int index) {
    // An index out of range clears the selection. In a looping list several cells can show the
    // same item, and each of them that is a button is marked.
    selected_ = index >= 0 && index < numItems_ ? index : -1;
    for (auto& active : active_)
        if (auto* button = dynamic_cast<Button*>(active.cell.Get()))
            button->SetSelected(ItemOfSlot(active.slot) == selected_);
}

int List::Columns() const {
    if (layout_ != ListLayout::Grid)
        return 1;
    if (columnCount_ > 0)
        return columnCount_;
    const float pitch = cellSize_.x + columnGap_;
    if (pitch <= 0)
        return 1;
    // The last column needs no gap after it, so one gap is added to the width. With width 320,
    // cells of 100 and a gap of 10, (320 + 10) / 110 gives 3 columns; without the addition it
    // would be 2.
    return std::max(1, static_cast<int>(std::floor((Width() + columnGap_) / pitch)));
}

float List::Pitch() const {
    const float pitch = Vertical() ? cellSize_.y + lineGap_ : cellSize_.x + columnGap_;
    // Callers divide by the pitch, so an unmeasured or zero-sized cell yields 1 instead of 0.
    return pitch > 0 ? pitch : 1;
}

int List::ItemOfSlot(long long slot) const {
    if (numItems_ <= 0)
        return -1;
    if (!looping_)
        return slot >= 0 && slot < numItems_ ? static_cast<int>(slot) : -1;
    const long long n = numItems_;
    // The remainder of a negative slot is negative in C++, hence the second step. With 5 items,
    // slot -1 gives (-1 + 5) % 5 = 4, the last item.
    return static_cast<int>(((slot % n) + n) % n);
}

Vec2 List::SlotPosition(long long slot) const {
    switch (layout_) {
    case ListLayout::Column:
        return {0, static_cast<float>(slot) * Pitch() - scroll_};
    case ListLayout::Row:
        return {static_cast<float>(slot) * Pitch() - scroll_, 0};
    case ListLayout::Grid: {
        const long long columns = Columns();
        const long long line = slot / columns;
        const long long column = slot % columns;
        return {static_cast<float>(column) * (cellSize_.x + columnGap_),
                static_cast<float>(line) * Pitch() - scroll_};
    }
    }
    return {};
}

float List::MaxScroll() const {
    if (looping_)
        return std::numeric_limits<float>::max();
    // Until a cell has been measured the content length is unknown and a list that does not loop
    // can only stand at 0.
    if (numItems_ <= 0 || !cellSizeKnown_)
        return 0;
    // Rounds up to count a partly filled last line: 10 items in 3 columns make 12 / 3 = 4 lines.
    // With a pitch of 110, a gap of 10 and a view of 300, the furthest scroll is 4 * 110 - 10 -
    // 300 = 130.
    const long long lines = (numItems_ + Columns() - 1) / Columns();
    const float gap = Vertical() ? lineGap_ : columnGap_;
    const float content = static_cast<float>(lines) * Pitch() - gap;
    return std::max(0.0f, content - ViewLength());
}

float List::ClampScroll(float position) const {
    if (looping_)
        return position;
    return std::clamp(position, 0.0f, MaxScroll());
}

void List::ApplyScroll(float position) {
    position = ClampScroll(position);
    // An unchanged position costs no refresh. Tick compares scroll_ before and after this call to
    // notice that a glide has reached an end.
    if (position == scroll_)
        return;
    scroll_ = position;
    RefreshCells(false);
}

void List::SetScrollPosition(float position, ScrollAnimation animation) {
    if (animation == ScrollAnimation::Animated) {
        AnimateTo(ClampScroll(position));
        return;
    }
    // A jump ends a running animation or glide first, otherwise its next tick would move the list
    // away again.
    StartMotion(Motion::None);
    ApplyScroll(position);
}

void List::ScrollToView(int index, ScrollAnimation animation) {
    if (index < 0 || index >= numItems_)
        return;
    if (!cellSizeKnown_)
        RefreshCells(false);
    // During an animation the place it is heading for counts, not the one it is passing.
    const float base = motion_ == Motion::Animation ? animTo_ : scroll_;
    long long slot = index;
    if (looping_) {
        const long long n = numItems_;
        const long long here = FloorDiv(base, Pitch());
        // Picks the repetition of the item closest to the current position. With 10 items, slot 23
        // at the start of the view and index 2 wanted, 21 / 10 rounds to 2 turns and gives slot
        // 22, one step back.
        const long long turns = static_cast<long long>(std::llround(static_cast<double>(here - index) / n));
        slot = index + turns * n;
    }
    const long long line = slot / Columns();
    const float start = static_cast<float>(line) * Pitch();
    const float length = Vertical() ? cellSize_.y : cellSize_.x;
    // Scrolls no further than needed, and not at all if the cell is fully in view. With a view of
    // 300 at 0 and a cell from 330 to 430, the target is 430 - 300 = 130.
    float target = base;
    if (start < base)
        target = start;
    else if (start + length > base + ViewLength())
        target = start + length - ViewLength();
    SetScrollPosition(target, animation);
}

void List::ScrollBySteps(float steps, ScrollAnimation animation) {
    if (!cellSizeKnown_)
        RefreshCells(false);
    // Steps asked for during an animation add to its target, so quick steps are not lost.
    const float base = motion_ == Motion::Animation ? animTo_ : scroll_;
    SetScrollPosition(base + steps * Pitch(), animation);
}

int List::ItemIndexOf(const Element* cell) const {
    for (const auto& active : active_)
        if (active.cell.Get() == cell)
            return ItemOfSlot(active.slot);
    return -1;
}

Component* List::CellForItem(int index) const {
    // When a looping list shows an item more than once, the first match in active_ is returned; an
    // item without a live cell gives null.
    for (const auto& active : active_)
        if (ItemOfSlot(active.slot) == index)
            if (Component* cell = active.cell.Get())
                return cell;
    return nullptr;
}

std::vector<Component*> List::Cells() const {
    std::vector<Component*> cells;
    for (const auto& active : active_)
        if (Component* cell = active.cell.Get())
            cells.push_back(cell);
    return cells;
}

std::unique_ptr<Component> List::TakeCell() {
    // Pooled cells still carry the content of their former item, so a renderer has to set
    // everything that differs between items.
    if (!pool_.empty()) {
        auto cell = std::move(pool_.back());
        pool_.pop_back();
        return cell;
    }
    if (defaultItem_.empty())
        return nullptr;
    auto cell = Packages::CreateFromUrl(defaultItem_);
    if (!cell)
        return nullptr;
    if (!cellSizeKnown_) {
        cellSize_ = cell->Size();
        cellSizeKnown_ = true;
    }
    return cell;
}

void List::Render(long long slot, Component& cell) {
    const int item = ItemOfSlot(slot);
    // A cell from the pool may have been hidden while it showed another item.
    cell.SetVisible(true);
    if (auto* button = dynamic_cast<Button*>(&cell))
        button->SetSelected(item == selected_);
    if (itemRenderer) {
        // Called through a copy, since the renderer may assign a new itemRenderer and would
        // otherwise destroy the function that is running.
        auto renderer = itemRenderer;
        renderer(item, cell);
    }
}

void List::RefreshCells(bool renderAll) {
    // A renderer can change the list and so arrive here again. The nested call only leaves a note,
    // and the outer loop makes another pass, which keeps active_ from being rebuilt underneath it.
    if (refreshing_) {
        refreshAgain_ = true;
        return;
    }
    refreshing_ = true;
    // The item renderer is app code: whatever it disposes dies after the refresh.
    TreeWalk walk;
    do {
        refreshAgain_ = false;
        std::erase_if(active_, [](const ActiveCell& a) { return !a.cell; });
        // The first cell tells the size every layout step depends on.
        if (!cellSizeKnown_ && numItems_ > 0) {
            if (auto cell = TakeCell())
                pool_.push_back(std::move(cell));
        }
        // This empty range stays in force without items or a cell size, and sends the active cells
        // to the pool.
        long long first = 0;
        long long last = -1;
        if (numItems_ > 0 && cellSizeKnown_) {
            const long long columns = Columns();
            if (IsVirtual()) {
                const long long firstLine = FloorDiv(scroll_, Pitch());
                const long long lastLine = FloorDiv(scroll_ + std::max(ViewLength(), 0.0f) - 0.001f, Pitch());
                first = firstLine * columns;
                last = (lastLine + 1) * columns - 1;
                if (!looping_) {
                    first = std::max(first, 0LL);
                    last = std::min(last, static_cast<long long>(numItems_) - 1);
                }
            } else {
                last = numItems_ - 1;
            }
        }
        // Cells that left the range go back to the pool.
        for (auto it = active_.begin(); it != active_.end();) {
            if (it->slot < first || it->slot > last) {
                // RemoveChild hands ownership back, and the cell moves to the pool without being
                // destroyed. The cast relies on active_ holding only cells that were added as
                // Component.
                if (auto owned = RemoveChild(it->cell.Get())) {
                    auto* raw = static_cast<Component*>(owned.release());
                    pool_.push_back(std::unique_ptr<Component>(raw));
                }
                it = active_.erase(it);
            } else {
                ++it;
            }
        }
        // Slots rendered while filling the range, so that a full render does not call the renderer
        // twice for them in one pass.
        std::vector<long long> rendered;
        // Stops as soon as a renderer asks for another refresh, because the range computed above
        // may no longer hold.
        for (long long slot = first; slot <= last && !refreshAgain_; ++slot) {
            const bool present = std::any_of(active_.begin(), active_.end(),
                                             [slot](const ActiveCell& a) { return a.slot == slot; });
            if (present)
                continue;
            auto owned = TakeCell();
            if (!owned)
                break;
            Component* cell = AddChild(std::move(owned));
            active_.push_back({slot, Ref<Component>(cell)});
            rendered.push_back(slot);
            cell->SetPosition(SlotPosition(slot));
            Render(slot, *cell);
        }
        // Scrolling back appends cells for lower slots at the end; sorting restores slot order,
        // which Cells passes on to its callers.
        std::sort(active_.begin(), active_.end(),
                  [](const ActiveCell& a, const ActiveCell& b) { return a.slot < b.slot; });
        // Goes by index and checks the size each time, because a renderer that calls
        // SetDefaultItem empties active_ during this loop.
        if (renderAll && !refreshAgain_)
            for (std::size_t i = 0; i < active_.size() && !refreshAgain_; ++i) {
                const long long slot = active_[i].slot;
                if (std::find(rendered.begin(), rendered.end(), slot) != rendered.end())
                    continue;
                if (Component* cell = active_[i].cell.Get())
                    Render(slot, *cell);
            }
        // Placed after rendering, as the renderer may have changed a cell's size or pivot. If the
        // pivot is the anchor, the position names the pivot point: a cell 100 wide with pivot 0.5
        // is moved by 50 to keep its left edge on the slot.
        for (auto& active : active_)
            if (Component* cell = active.cell.Get()) {
                Vec2 p = SlotPosition(active.slot);
                if (cell->PivotIsAnchor())
                    p = p + Vec2{cell->Pivot().x * cell->Width(), cell->Pivot().y * cell->Height()};
                cell->SetPosition(p);
            }
        if (refreshAgain_)
            renderAll = true;
    } while (refreshAgain_);
    refreshing_ = false;
    MarkDirty();
}

void List::StartMotion(Motion motion) {
    // Outdates the ticker of the previous motion, which ends at its next call. This alone is
    // enough for Motion::None.
    ++motionGeneration_;
    motion_ = motion;
    if (motion == Motion::None)
        return;
    Stage* stage = GetStage();
    if (stage == nullptr)
        stage = Stage::Current();
    if (stage == nullptr) {
        motion_ = Motion::None;
        return;
    }
    const std::uint64_t generation = motionGeneration_;
    // The ticker holds a Ref and checks it on each call, so it ends by itself once the list is
    // gone.
    Ref<List> self(this);
    stage->Tweens().AddTicker(this, [self, generation](double seconds) {
        List* list = self.Get();
        if (list == nullptr || list->motionGeneration_ != generation)
            return false;
        return list->Tick(seconds);
    });
}

void List::AnimateTo(float target) {
    animFrom_ = scroll_;
    animTo_ = target;
    animElapsed_ = 0;
    // A running animation keeps its ticker and simply starts over from the current position
    // towards the new target.
    if (motion_ != Motion::Animation)
        StartMotion(Motion::Animation);
}

bool List::Tick(double seconds) {
    switch (motion_) {
    case Motion::None:
        return false;
    case Motion::Animation: {
        animElapsed_ += seconds;
        const float t = static_cast<float>(std::min(1.0, animElapsed_ / ScrollSeconds));
        const float k = ApplyEase(Ease::CubicOut, t);
        ApplyScroll(animFrom_ + (animTo_ - animFrom_) * k);
        if (t >= 1) {
            motion_ = Motion::None;
            return false;
        }
        return true;
    }
    case Motion::Glide: {
        const float dt = static_cast<float>(seconds);
        const float before = scroll_;
        ApplyScroll(scroll_ + velocity_ * dt);
        // The decay depends on elapsed time, not on the number of frames. At 500 units per second
        // a tick of 0.1 s moves 50 units and leaves 500 * exp(-0.5), about 303.
        velocity_ *= std::exp(-Friction * dt);
        // No movement although time has passed means an end of the list was reached; gliding on
        // would only keep the ticker alive.
        const bool blocked = scroll_ == before && dt > 0;
        if (std::abs(velocity_) < MinSpeed || blocked) {
            motion_ = Motion::None;
            return false;
        }
        return true;
    }
    }
    return false;
}

float List::AxisOf(Vec2 stagePoint) const {
    const Vec2 local = GlobalToLocal(stagePoint);
    return Vertical() ? local.y : local.x;
}

void List::HandleEvent(EventContext& context) {
    switch (context.Type()) {
    case EventType::Click: {
        // The chain element whose parent is this list is the clicked cell.
        for (Element* e : context.Chain())
            if (e->Parent() == this) {
                const int item = ItemIndexOf(e);
                if (item < 0)
                    break;
                // The selection changes before the handlers run, so they already see the new one.
                if (selectionMode_ == ListSelection::Single)
                    SetSelectedIndex(item);
                context.SetItem(e);
                onClickItem.Invoke(context);
                context.SetItem(nullptr);
                break;
            }
        break;
    }
    case EventType::TouchBegin:
        // One finger drags at a time; further touches are ignored until it lifts.
        if (dragFinger_ >= 0)
            break;
        if (motion_ != Motion::None) {
            // A touch that stops a moving list only stops it.
            context.CancelClick();
            StartMotion(Motion::None);
        }
        dragFinger_ = context.Finger();
        dragging_ = false;
        dragRejected_ = false;
        dragStartPoint_ = context.Position();
        dragStartAxis_ = AxisOf(context.Position());
        dragStartScroll_ = scroll_;
        samples_.clear();
        break;
    case EventType::TouchMove: {
        if (context.Finger() != dragFinger_ || dragRejected_)
            break;
        if (!dragging_) {
            const Vec2 moved = context.Position() - dragStartPoint_;
            if (moved.Length() <= Stage::DragThreshold)
                break;
            const float along = std::abs(Vertical() ? moved.y : moved.x);
            const float across = std::abs(Vertical() ? moved.x : moved.y);
            // A mostly crosswise movement, or content that fits the view, rejects this finger
            // until the next touch begins, even if it changes direction later.
            if (across > along || MaxScroll() <= 0) {
                dragRejected_ = true;
                break;
            }
            dragging_ = true;
            context.CancelClick();
            // Start from where the finger is now so the list does not jump by the threshold.
            dragStartAxis_ = AxisOf(context.Position());
            dragStartScroll_ = scroll_;
        }
        // Content follows the finger, so scroll runs against it: a finger 30 units further up adds
        // 30 in a vertical list. AxisOf measures in the list's own space, which takes its scaling
        // into account.
        ApplyScroll(dragStartScroll_ - (AxisOf(context.Position()) - dragStartAxis_));
        const Stage* stage = GetStage();
        samples_.push_back({stage ? stage->Time() : 0.0, scroll_});
        if (samples_.size() > 16)
            samples_.erase(samples_.begin());
        break;
    }
    case EventType::TouchEnd: {
        if (context.Finger() != dragFinger_)
            break;
        dragFinger_ = -1;
        if (!dragging_) {
            // A list stopped between cells by a touch settles on the nearest one.
            const float settled = ClampScroll(std::round(scroll_ / Pitch()) * Pitch());
            if (snap_ && motion_ == Motion::None && settled != scroll_)
                AnimateTo(settled);
            break;
        }
        dragging_ = false;
        // Stays 0 if the last samples are too old, as when the finger rested before lifting, so
        // the list is not thrown.
        float speed = 0;
        if (const Stage* stage = GetStage(); stage && !samples_.empty()) {
            const double now = stage->Time();
            const Sample* oldest = nullptr;
            for (const auto& s : samples_)
                if (now - s.time <= VelocityWindow) {
                    oldest = &s;
                    break;
                }
            const Sample& newest = samples_.back();
            // Needs two samples at different times, which also avoids dividing by zero. Going from
            // 100 to 130 within 0.05 s gives 600 units per second.
            if (oldest != nullptr && newest.time > oldest->time)
                speed = static_cast<float>((newest.scroll - oldest->scroll) / (newest.time - oldest->time));
        }
        if (snap_) {
            // A glide decaying at this rate covers speed / Friction in total, so this is where it
            // would end. At 130 with speed 600 that is 130 + 120 = 250, and with a pitch of 110
            // the nearest line starts at 220.
            const float projected = scroll_ + speed / Friction;
            AnimateTo(ClampScroll(std::round(projected / Pitch()) * Pitch()));
        } else if (std::abs(speed) >= MinSpeed) {
            velocity_ = speed;
            StartMotion(Motion::Glide);
        }
        break;
    }
    default:
        break;
    }
}

} // namespace tk
