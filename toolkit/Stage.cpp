/*
 * Implements the stage: hit testing, input handling, painting and teardown of the element tree.
 * Raw input is queued by the Push methods and drained by ProcessInput, which runs touches first,
 * then wheel turns and pinches, then lets the pinch recognisers report. Each finger has a record
 * in touches_ from press to release, and its events bubble from the pressed element up to the
 * stage's own listeners. Painting walks the same tree with a layer mask and skips whatever an
 * opaque child hides. Listeners may change the tree or the recognisers at any moment, so loops
 * that call them work on copies and check again before each use.
 */
#include "toolkit/Stage.h"

#include "toolkit/Button.h"
#include "toolkit/Image.h"
#include "toolkit/List.h"
#include "toolkit/Painter.h"
#include "toolkit/PinchGesture.h"
#include "toolkit/Shape.h"

#include <algorithm>

namespace tk {

namespace {

// Ordered from oldest to newest, so the last entry is the current stage. Being a function-local
// static, the list is built on first use, even by a stage created during static initialisation.
std::vector<Stage*>& LiveStages() {
    static std::vector<Stage*> stages;
    return stages;
}

/// The root of a stage's tree; elements find their stage through it.
class StageRoot final : public Component {
public:
    explicit StageRoot(Stage& stage) : stage_(&stage) {
        SetName("root");
        SetOpaque(false);
    }

protected:
    Stage* OwnStage() const override { return stage_; }

private:
    Stage* stage_;
};

// Finds the topmost hit below `element` by carrying the point down through the inverse of each
// transform: under a plain shift of 100, a parent x of 130 becomes 30. An invisible or untouchable
// element hides its whole subtree from fingers.
Element* HitElement(Element& element, Vec2 parentPoint) {
    if (!element.Visible() || !element.Touchable())
        return nullptr;
    const Vec2 local = Inverse(element.LocalTransform()).Apply(parentPoint);
    if (Component* component = element.AsComponent()) {
        // Only a clipping component rejects points outside its box. Without clipping, children
        // that stick out of the box can still be hit.
        if (component->ClipsChildren() && !Rect{0, 0, element.Width(), element.Height()}.Contains(local))
            return nullptr;
        // Later children are painted over earlier ones, so the search runs backwards, and the
        // component itself is tried only after its children.
        for (int i = component->NumChildren() - 1; i >= 0; --i)
            if (Element* hit = HitElement(*component->ChildAt(i), local))
                return hit;
    }
    return element.HitSelf(local) ? &element : nullptr;
}

// The element whose box decides whether a release still counts as a click: the nearest
// ancestor-or-self that is a button, a list's cell or has click listeners. Pressing a button's
// title and releasing over its icon is a click of the button.
const Element* ClickOwner(const Element* target) {
    for (const Element* e = target; e != nullptr; e = e->Parent()) {
        if (dynamic_cast<const Button*>(e) != nullptr || !const_cast<Element*>(e)->onClick.Empty())
            return e;
        if (dynamic_cast<const List*>(e->Parent()) != nullptr)
            return e;
    }
    return target;
}

// The part of the screen that an element's painting can reach, in the element's coordinates;
// unknown below a rotation, where it is no rectangle any more. Solid while nothing above the
// element makes what it paints translucent.
struct VisibleArea {
    Rect rect;
    bool known = false;
    bool solid = true;
};

// Maps the visible rectangle into the element by undoing shift and scale. With a = 2 and tx = 100,
// an outside range of 0 to 750 becomes -50 to 325. A zero scale can't be undone, so it gives an
// unknown area, as a rotation does.
VisibleArea InElement(const VisibleArea& outside, const Element& element) {
    const Affine t = element.LocalTransform();
    if (!outside.known || t.b != 0 || t.c != 0 || t.a == 0 || t.d == 0)
        return {};
    float x0 = (outside.rect.x - t.tx) / t.a, x1 = (outside.rect.x + outside.rect.width - t.tx) / t.a;
    float y0 = (outside.rect.y - t.ty) / t.d, y1 = (outside.rect.y + outside.rect.height - t.ty) / t.d;
    // A negative scale mirrors the edges: with a = -1 and tx = 750, 0 and 750 turn into 750 and 0.
    // Swapping them keeps the width positive.
    if (x1 < x0)
        std::swap(x0, x1);
    if (y1 < y0)
        std::swap(y0, y1);
    return {{x0, y0, x1 - x0, y1 - y0}, true, outside.solid && element.Alpha() >= 1};
}

// Children of a component deep enough to find a window's backdrop below the window.
constexpr int CoverDepth = 2;

// True when painting `element` covers `outside` (in its parent's coordinates) in fully opaque
// colour on a layer the camera draws: a plain rectangle shape, a picture known to be opaque, or
// a component with such a child. What lies beneath need not be painted then.
bool CoversOpaquely(const Element& element, const VisibleArea& outside, std::uint32_t mask,
                    int inheritedLayer, int depth) {
    if (!element.Visible() || element.Alpha() < 1 || element.Grayed())
        return false;
    const VisibleArea area = InElement(outside, element);
    if (!area.known)
        return false;
    const int layer = element.RenderLayer() != InheritLayer ? element.RenderLayer() : inheritedLayer;
    const Rect& r = area.rect;
    // The element's box must contain the whole visible area, not just overlap it. On a 750 x 1625
    // stage, an unscaled 750 x 1624 shape at the origin leaves a strip one unit high, so it
    // doesn't count as covering.
    const bool inside =
        r.x >= 0 && r.y >= 0 && r.x + r.width <= element.Width() && r.y + r.height <= element.Height();
    if (const auto* shape = dynamic_cast<const Shape*>(&element))
        return ((mask >> layer) & 1u) && inside && shape->Kind() == ShapeKind::Rect &&
               shape->FillColor().a >= 1;
    if (const auto* image = dynamic_cast<const Image*>(&element))
        return ((mask >> layer) & 1u) && inside && image->GetPicture() && image->GetPicture()->KnownOpaque();
    const Component* component = element.AsComponent();
    // A component that clips its children covers no more than its own box.
    if (component == nullptr || depth >= CoverDepth || (component->ClipsChildren() && !inside))
        return false;
    // The search starts at depth 0 and components at depth 2 are not opened, so a backdrop is
    // found at most two levels below the child first asked about. One covering descendant is
    // enough.
    for (int i = component->NumChildren() - 1; i >= 0; --i)
        if (CoversOpaquely(*component->ChildAt(i), area, mask, layer, depth + 1))
            return true;
    return false;
}

// Rectangles that don't meet give a size of 0, never a negative one. Ranges 0 to 100 and 60 to 160
// give 60 to 100, a width of 40.
Rect Intersection(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// Declared ahead because PaintChildren and PaintElement call each other.
void PaintElement(const Element& element, Painter& painter, std::uint32_t mask, int inheritedLayer,
                  const VisibleArea& outside);

// Paints the children of a component back to front. A child that covers the screen hides the
// ones beneath it (a window over others): they are not painted, so neither their time nor
// their rasters are spent.
void PaintChildren(const Component& component, Painter& painter, std::uint32_t mask, int layer,
                   const VisibleArea& area) {
    int first = 0;
    // The topmost covering child becomes the first one painted: if child 3 of 0 to 4 covers, only
    // 3 and 4 are painted. Child 0 isn't tested, as nothing lies beneath it. The area must be
    // solid because CoversOpaquely looks at alpha from the child downwards and can't see a
    // translucent ancestor.
    for (int i = component.NumChildren() - 1; i > 0 && area.known && area.solid; --i)
        if (CoversOpaquely(*component.ChildAt(i), area, mask, layer, 0)) {
            first = i;
            break;
        }
    for (int i = first; i < component.NumChildren(); ++i)
        PaintElement(*component.ChildAt(i), painter, mask, layer, area);
}

void PaintElement(const Element& element, Painter& painter, std::uint32_t mask, int inheritedLayer,
                  const VisibleArea& outside) {
    if (!element.Visible() || element.Alpha() <= 0)
        return;
    const int layer = element.RenderLayer() != InheritLayer ? element.RenderLayer() : inheritedLayer;
    painter.Save();
    painter.Transform(element.LocalTransform());
    if (element.Alpha() < 1)
        painter.MultiplyOpacity(element.Alpha());
    if (element.Grayed())
        painter.Desaturate();
    // The mask decides only about the element's own painting. Its children are still visited,
    // since they may name a layer of their own that is in the mask.
    if ((mask >> layer) & 1u)
        element.Paint(painter);
    if (const Component* component = element.AsComponent()) {
        VisibleArea area = InElement(outside, element);
        // Clipping narrows the visible area too, so a child inside needs to cover only the clipped
        // part to hide its siblings.
        if (component->ClipsChildren()) {
            painter.ClipRect({0, 0, element.Width(), element.Height()});
            if (area.known)
                area.rect = Intersection(area.rect, {0, 0, element.Width(), element.Height()});
        }
        PaintChildren(*component, painter, mask, layer, area);
    }
    painter.Restore();
}

} // namespace

Stage::Stage() : root_(std::make_unique<StageRoot>(*this)) {
    // Dispatch and the touch handlers hold references and pointers into touches_ while listeners
    // run. TouchDown refuses fingers beyond MaxTouches, so with this reserve an added finger never
    // moves the existing records.
    touches_.reserve(MaxTouches);
    root_->SetSize(Size());
    LiveStages().push_back(this);
}

Stage::~Stage() {
    // The order matters: the player's hooks go first, then the recognisers lose their pointer to
    // this stage, then the animations stop before the elements are destroyed. The stage leaves
    // LiveStages last, so Current can still find it while the tree comes down.
    if (detach_)
        detach_();
    for (PinchGesture* gesture : gestures_)
        gesture->Detach();
    tweener_.Clear();
    {
        // Elements disposed while the tree is torn down die with it.
        TreeWalk walk;
        root_.reset();
    }
    std::erase(LiveStages(), this);
}

Stage* Stage::Current() {
    return LiveStages().empty() ? nullptr : LiveStages().back();
}

void Stage::SetScreenSize(int widthPixels, int heightPixels) {
    // Sizes below 1 are raised to 1, which keeps the scale above 0, because Size and ScreenToStage
    // divide by it. A screen of 1500 x 1624 gives min(2, 1) = 1, so the stage is 1500 x 1624
    // units: the design size fits and the longer side gains room.
    screen_ = {static_cast<float>(std::max(1, widthPixels)), static_cast<float>(std::max(1, heightPixels))};
    scale_ = std::min(screen_.x / DesignWidth, screen_.y / DesignHeight);
    root_->SetSize(Size());
    dirty_ = true;
}

void Stage::SetDefaultFont(std::string font) {
    defaultFont_ = std::move(font);
    dirty_ = true;
}

void Stage::SetDefaultRenderLayer(int layer) {
    // The layer is used as a shift count on a 32-bit mask, where a negative count or one above 31
    // would be undefined behaviour.
    defaultLayer_ = std::clamp(layer, 0, 31);
    dirty_ = true;
}

void Stage::PushTouch(TouchPhase phase, std::int64_t finger, Vec2 pixels) {
    // The position is converted with the scale at the time of the call, so a later SetScreenSize
    // doesn't alter touches already queued.
    pending_.push_back({phase, finger, ScreenToStage(pixels)});
}

void Stage::PushTouchInStageUnits(TouchPhase phase, std::int64_t finger, Vec2 units) {
    pending_.push_back({phase, finger, units});
}

void Stage::PushWheel(Vec2 pixels, float units) {
    wheels_.push_back({ScreenToStage(pixels), units, 0});
}

void Stage::PushPinch(Vec2 pixels, float delta) {
    wheels_.push_back({ScreenToStage(pixels), 0, delta});
}

void Stage::Wheel(const RawWheel& wheel) {
    Element* hit = HitTest(wheel.position);
    if (wheel.scroll != 0) {
        // The nearest list with something to scroll takes the turn. A list whose content fits is
        // passed over, so an outer list can scroll instead.
        for (Element* e = hit; e != nullptr; e = e->Parent())
            if (auto* list = dynamic_cast<List*>(e); list != nullptr && list->MaxScroll() > 0) {
                list->SetScrollPosition(list->ScrollPosition() + wheel.scroll);
                break;
            }
    }
    if (wheel.pinch != 0 && hit != nullptr) {
        // A listener may destroy or add recognisers, which changes gestures_ during the loop.
        // Iterating over a copy keeps the iterators valid, and the lookup before each call skips
        // pointers that were removed meanwhile. The other loops over gestures follow the same
        // pattern.
        const auto gestures = gestures_;
        for (PinchGesture* gesture : gestures)
            if (std::find(gestures_.begin(), gestures_.end(), gesture) != gestures_.end())
                if (const Element* host = gesture->Host(); host != nullptr && hit->IsDescendantOf(host))
                    gesture->Inject(wheel.pinch, wheel.position);
    }
    MarkDirty();
}

std::optional<Vec2> Stage::TouchPosition(std::int64_t finger) const {
    for (const auto& t : touches_)
        if (t.finger == finger)
            return t.position;
    return std::nullopt;
}

// Starts at the root's children, so the root itself is never returned and a null result means that
// the finger hit no element.
Element* Stage::HitTest(Vec2 point) const {
    const Component& root = *root_;
    for (int i = root.NumChildren() - 1; i >= 0; --i)
        if (Element* hit = HitElement(*root.ChildAt(i), point))
            return hit;
    return nullptr;
}

TouchRecord* Stage::FindTouch(std::int64_t finger) {
    for (auto& t : touches_)
        if (t.finger == finger)
            return &t;
    return nullptr;
}

void Stage::ProcessInput() {
    TreeWalk walk;
    // Must be worked out before the queues are swapped out below, or the frame would look idle.
    hadInput_ = inputNoted_ || !pending_.empty() || !wheels_.empty();
    inputNoted_ = false;
    // Touches queued by listeners wait for the next frame.
    std::vector<RawTouch> batch;
    batch.swap(pending_);
    for (const RawTouch& raw : batch) {
        switch (raw.phase) {
        case TouchPhase::Down:
            TouchDown(raw.finger, raw.position);
            break;
        case TouchPhase::Move:
            TouchMove(raw.finger, raw.position);
            break;
        case TouchPhase::Up:
            TouchUp(raw.finger, raw.position);
            break;
        }
    }
    std::vector<RawWheel> wheels;
    wheels.swap(wheels_);
    for (const RawWheel& wheel : wheels)
        Wheel(wheel);
    // Both fingers of a pinch usually move in one frame; they make one report.
    const auto gestures = gestures_;
    for (PinchGesture* gesture : gestures)
        if (std::find(gestures_.begin(), gestures_.end(), gesture) != gestures_.end())
            gesture->Flush();
}

// Lists the element first and its top-level ancestor last, without the root. A null element gives
// an empty chain, so its event goes straight to the stage's listeners.
std::vector<Element*> Stage::ChainOf(Element* element) const {
    std::vector<Element*> chain;
    for (Element* e = element; e != nullptr && e != root_.get(); e = e->Parent())
        chain.push_back(e);
    // An element that is no longer on this stage gets nothing.
    if (element != nullptr && !element->IsDescendantOf(root_.get()))
        chain.clear();
    return chain;
}

void Stage::Dispatch(EventType type, TouchRecord& touch, Element* initiator) {
    EventContext context(type, initiator, touch.finger, touch.position, TouchCount());
    context.SetTouch(&touch);
    context.MutableChain() = ChainOf(initiator);
    // References, so that an element a listener destroyed outright is skipped too.
    std::vector<Ref<Element>> chain(context.Chain().begin(), context.Chain().end());
    // The route is fixed before the first listener runs, so moving an element to another parent
    // meanwhile doesn't change who is asked. Each element handles the event itself before its
    // listeners do, and a stop at either point also keeps it from the stage's listeners.
    for (const Ref<Element>& ref : chain) {
        Element* element = ref.Get();
        if (element == nullptr)
            continue;
        context.SetSender(element);
        element->DeliverEvent(context);
        if (context.IsPropagationStopped())
            return;
        element->SlotFor(type).Invoke(context);
        if (context.IsPropagationStopped())
            return;
    }
    context.SetSender(nullptr);
    switch (type) {
    case EventType::TouchBegin:
        onTouchBegin.Invoke(context);
        break;
    case EventType::TouchMove:
        onTouchMove.Invoke(context);
        break;
    case EventType::TouchEnd:
        onTouchEnd.Invoke(context);
        break;
    case EventType::Click:
        onClick.Invoke(context);
        break;
    default:
        break;
    }
}

void Stage::TouchDown(std::int64_t finger, Vec2 position) {
    // A second press of a finger already down is ignored, and so is a sixth finger. As neither
    // adds a record, later moves and releases of that sixth finger find nothing and return.
    if (FindTouch(finger) != nullptr || TouchCount() >= MaxTouches)
        return;
    Element* target = HitTest(position);
    TouchRecord record;
    record.finger = finger;
    record.position = position;
    record.downPosition = position;
    record.target = Ref<Element>(target);
    // Tells a press on empty space from one whose target has since been destroyed, as both have a
    // null target later on.
    record.hitNothing = target == nullptr;
    for (Element* e = target; e != nullptr; e = e->Parent())
        if (e->Draggable()) {
            record.dragCandidate = Ref<Element>(e);
            break;
        }
    // Stored before dispatching, so the touch count that listeners see includes this finger.
    touches_.push_back(record);
    MarkDirty();
    Dispatch(EventType::TouchBegin, touches_.back(), target);
    const auto gestures = gestures_;
    for (PinchGesture* gesture : gestures)
        if (std::find(gestures_.begin(), gestures_.end(), gesture) != gestures_.end())
            gesture->FingerDown(finger, position, target);
}

void Stage::TouchMove(std::int64_t finger, Vec2 position) {
    TouchRecord* touch = FindTouch(finger);
    if (touch == nullptr)
        return;
    touch->position = position;
    Element* target = touch->target.Get();
    // Once the target is destroyed, moves are no longer dispatched, not even to the stage's
    // listeners. The drag candidate is a reference of its own, so dragging can go on.
    if (target != nullptr || touch->hitNothing)
        Dispatch(EventType::TouchMove, *touch, target);
    Drag(*touch);
    const auto gestures = gestures_;
    for (PinchGesture* gesture : gestures)
        if (std::find(gestures_.begin(), gestures_.end(), gesture) != gestures_.end())
            gesture->FingerMove(finger, position);
}

void Stage::Drag(TouchRecord& touch) {
    Element* element = touch.dragCandidate.Get();
    if (element == nullptr)
        return;
    const Component* parent = element->Parent();
    const auto toParent = [parent](Vec2 p) { return parent ? parent->GlobalToLocal(p) : p; };
    if (!touch.dragging) {
        // A distance of exactly 8 doesn't start a drag yet: a move of (5, 6) is about 7.8 and
        // waits, (6, 6) is about 8.5 and starts. From then on the release can't be a click.
        if ((touch.position - touch.downPosition).Length() <= DragThreshold)
            return;
        touch.dragging = true;
        touch.clickCancelled = true;
        touch.dragStartPosition = element->Position();
        EventContext start(EventType::DragStart, element, touch.finger, touch.position, TouchCount());
        start.SetSender(element);
        element->onDragStart.Invoke(start);
    }
    // Always computed from the start of the touch, so rounding doesn't add up over many moves.
    // Both points are converted to the parent's coordinates first: in a parent scaled by 2, a
    // finger path of 40 moves the element by 20.
    Vec2 p = touch.dragStartPosition + (toParent(touch.position) - toParent(touch.downPosition));
    if (const auto& bounds = element->DragBounds()) {
        // The upper limit never falls below the lower one, which std::clamp requires. In bounds
        // from 0 to 100, an element 30 wide may go up to 70, while one 150 wide is held at 0.
        const float maxX = std::max(bounds->x, bounds->x + bounds->width - element->Width());
        const float maxY = std::max(bounds->y, bounds->y + bounds->height - element->Height());
        p = {std::clamp(p.x, bounds->x, maxX), std::clamp(p.y, bounds->y, maxY)};
    }
    element->SetPosition(p);
    EventContext move(EventType::DragMove, element, touch.finger, touch.position, TouchCount());
    move.SetSender(element);
    element->onDragMove.Invoke(move);
}

void Stage::TouchUp(std::int64_t finger, Vec2 position) {
    TouchRecord* touch = FindTouch(finger);
    if (touch == nullptr)
        return;
    touch->position = position;
    // A release can carry movement that no Move reported. Dragging before the click test means
    // that a draggable element released 20 units away is dragged, not clicked.
    if (touch->position != touch->downPosition)
        Drag(*touch);
    Element* target = touch->target.Get();
    if (target != nullptr || touch->hitNothing)
        Dispatch(EventType::TouchEnd, *touch, target);
    if (touch->dragging)
        if (Element* dragged = touch->dragCandidate.Get()) {
            EventContext end(EventType::DragEnd, dragged, finger, position, TouchCount());
            end.SetSender(dragged);
            dragged->onDragEnd.Invoke(end);
        }
    // A click needs the finger to come up over the element it went down on.
    if (!touch->clickCancelled) {
        // Looked up again because a TouchEnd or DragEnd listener may have destroyed the target.
        // The hit test, too, sees the tree as those listeners left it.
        target = touch->target.Get();
        Element* under = HitTest(position);
        if (target != nullptr && under != nullptr && under->IsDescendantOf(ClickOwner(target)))
            Dispatch(EventType::Click, *touch, target);
        else if (touch->hitNothing && under == nullptr)
            Dispatch(EventType::Click, *touch, nullptr);
    }
    const auto gestures = gestures_;
    for (PinchGesture* gesture : gestures)
        if (std::find(gestures_.begin(), gestures_.end(), gesture) != gestures_.end())
            gesture->FingerUp(finger);
    // Removed only now, so the listeners above still count this finger and can use its record.
    std::erase_if(touches_, [finger](const TouchRecord& t) { return t.finger == finger; });
    MarkDirty();
}

void Stage::Update(double seconds) {
    TreeWalk walk;
    // Time moves on before the tweens run, so their callbacks already read the new value from
    // Time.
    time_ += seconds;
    tweener_.Update(seconds);
}

void Stage::Paint(Painter& painter, std::uint32_t layerMask) const {
    TreeWalk walk;
    const Component& root = *root_;
    // The root is the screen, so its children see the whole screen in root coordinates.
    PaintChildren(root, painter, layerMask, defaultLayer_, {{0, 0, root.Width(), root.Height()}, true});
}

namespace {

// True when a shown element of the subtree lies on one of the layers of the mask.
bool ShowsOnLayers(const Element& element, std::uint32_t mask, int inheritedLayer) {
    // Uses the same visibility, alpha and layer rules as PaintElement, and the two must stay in
    // step. Clipping and covering are not considered, so an element hidden under an opaque window
    // still counts.
    if (!element.Visible() || element.Alpha() <= 0)
        return false;
    const int layer = element.RenderLayer() != InheritLayer ? element.RenderLayer() : inheritedLayer;
    if ((mask >> layer) & 1u)
        return true;
    if (const Component* component = element.AsComponent())
        for (int i = 0; i < component->NumChildren(); ++i)
            if (ShowsOnLayers(*component->ChildAt(i), mask, layer))
                return true;
    return false;
}

} // namespace

bool Stage::ShowsOnLayers(std::uint32_t layerMask) const {
    const Component& root = *root_;
    // The tk:: prefix is needed because inside this method the plain name finds the member
    // function, which hides the free one.
    for (int i = 0; i < root.NumChildren(); ++i)
        if (tk::ShowsOnLayers(*root.ChildAt(i), layerMask, defaultLayer_))
            return true;
    return false;
}

void Stage::SetDetach(std::function<void()> detach) {
    // Undoes the previous attachment before storing the new one, so that attaching again doesn't
    // leave two in place.
    if (detach_)
        detach_();
    detach_ = std::move(detach);
}

void Stage::AddGesture(PinchGesture* gesture) {
    // Refuses duplicates, so a recogniser gets each finger event once. The stage keeps bare
    // pointers and doesn't own them, so a recogniser has to be removed before it is destroyed.
    if (std::find(gestures_.begin(), gestures_.end(), gesture) == gestures_.end())
        gestures_.push_back(gesture);
}

void Stage::RemoveGesture(PinchGesture* gesture) {
    std::erase(gestures_, gesture);
}

} // namespace tk
