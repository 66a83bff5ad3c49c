/*
 * Keeps each element's box, look, text key and life record, and works out transforms and inherited
 * values by walking the parent chain. Setters that affect drawing store a value only when it
 * differs and then mark the stage dirty, so repeating a value costs no redraw. Disposal first cuts
 * the references to a subtree, then detaches it, and destroys it at once or hands it to the
 * graveyard. TreeWalk's depth counter decides which: the graveyard is emptied when the outermost
 * walk ends.
 */
#include "toolkit/Element.h"

#include "toolkit/Component.h"
#include "toolkit/Stage.h"
#include "toolkit/TextKeys.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace tk {

namespace {

int walkDepth = 0;
// Destroying an element may dispose more elements, so the list is drained in a loop.
std::vector<std::unique_ptr<Element>>& Graveyard() {
    static std::vector<std::unique_ptr<Element>> graveyard;
    return graveyard;
}

constexpr float DegreesToRadians = std::numbers::pi_v<float> / 180.0f;

} // namespace

TreeWalk::TreeWalk() {
    ++walkDepth;
}

TreeWalk::~TreeWalk() {
    if (--walkDepth > 0)
        return;
    // Keep the depth raised while burying so that destructors that dispose more elements
    // append to the list instead of recursing into it.
    ++walkDepth;
    // Each pass moves the list into a local batch, so an element buried by a destructor lands in
    // the emptied list and not in the one being destroyed. The loop then picks it up in the next
    // pass.
    auto& graveyard = Graveyard();
    while (!graveyard.empty()) {
        auto batch = std::move(graveyard);
        graveyard.clear();
        batch.clear();
    }
    --walkDepth;
}

bool TreeWalk::Active() {
    return walkDepth > 0;
}

// With no walk running, the element is not stored and dies with the parameter.
void TreeWalk::Bury(std::unique_ptr<Element> element) {
    if (walkDepth > 0)
        Graveyard().push_back(std::move(element));
}

Affine Inverse(const Affine& t) {
    const float det = t.a * t.d - t.b * t.c;
    // A scale of 0 on either axis makes the determinant 0; the early return avoids dividing by it.
    if (std::abs(det) < 1e-12f)
        return {};
    const float inv = 1.0f / det;
    Affine r;
    r.a = t.d * inv;
    r.b = -t.b * inv;
    r.c = -t.c * inv;
    r.d = t.a * inv;
    // The translation is undone through the inverted matrix: scale 2 with tx 10 gives a = 0.5 and
    // tx = -5, so 30 maps back to 10.
    r.tx = -(r.a * t.tx + r.c * t.ty);
    r.ty = -(r.b * t.tx + r.d * t.ty);
    return r;
}

Element::Element() : life_(std::make_shared<ElementLife>()) {
    life_->element = this;
}

Element::~Element() {
    life_->element = nullptr;
}

// Only the topmost ancestor is asked, so a detached subtree has no stage and MarkDirty does
// nothing there.
Stage* Element::GetStage() const {
    const Element* e = this;
    while (e->parent_ != nullptr)
        e = e->parent_;
    return e->OwnStage();
}

bool Element::IsDescendantOf(const Element* ancestor) const {
    for (const Element* e = this; e != nullptr; e = e->parent_)
        if (e == ancestor)
            return true;
    return false;
}

void Element::MarkDirty() const {
    if (Stage* stage = GetStage())
        stage->MarkDirty();
}

void Element::SetPosition(Vec2 position) {
    if (position == position_)
        return;
    position_ = position;
    MarkDirty();
}

void Element::SetSize(Vec2 size) {
    // Clamping comes before the comparison, so setting -5 on a width of 0 counts as no change and
    // OnSizeChanged does not run.
    size = {std::max(0.0f, size.x), std::max(0.0f, size.y)};
    if (size == size_)
        return;
    size_ = size;
    OnSizeChanged();
    MarkDirty();
}

void Element::SetPivot(Vec2 pivot, PivotMode mode) {
    const bool anchor = mode == PivotMode::Anchor;
    if (pivot == pivot_ && anchor == pivotIsAnchor_)
        return;
    pivot_ = pivot;
    pivotIsAnchor_ = anchor;
    MarkDirty();
}

void Element::SetScale(Vec2 scale) {
    if (scale == scale_)
        return;
    scale_ = scale;
    MarkDirty();
}

void Element::SetRotation(float degrees) {
    if (degrees == rotation_)
        return;
    rotation_ = degrees;
    MarkDirty();
}

void Element::SetAlpha(float alpha) {
    alpha = std::clamp(alpha, 0.0f, 1.0f);
    if (alpha == alpha_)
        return;
    alpha_ = alpha;
    MarkDirty();
}

void Element::SetVisible(bool visible) {
    if (visible == visible_)
        return;
    visible_ = visible;
    MarkDirty();
}

void Element::SetTouchable(bool touchable) {
    touchable_ = touchable;
}

void Element::SetGrayed(bool grayed) {
    if (grayed == grayed_)
        return;
    grayed_ = grayed;
    MarkDirty();
}

bool Element::IsShownOnStage() const {
    for (const Element* e = this; e != nullptr; e = e->parent_)
        if (!e->visible_)
            return false;
    return GetStage() != nullptr;
}

void Element::SetRenderLayer(int layer) {
    // Any negative value becomes InheritLayer, and 40 becomes 31.
    layer = layer < 0 ? InheritLayer : std::min(layer, 31);
    if (layer == renderLayer_)
        return;
    renderLayer_ = layer;
    MarkDirty();
}

void Element::SetRenderLayerDeep(int layer) {
    SetRenderLayer(layer);
    if (Component* c = AsComponent())
        for (int i = 0; i < c->NumChildren(); ++i)
            c->ChildAt(i)->SetRenderLayerDeep(layer);
}

int Element::EffectiveRenderLayer() const {
    for (const Element* e = this; e != nullptr; e = e->parent_)
        if (e->renderLayer_ != InheritLayer)
            return e->renderLayer_;
    const Stage* stage = GetStage();
    // The literal applies only when no layer is set along the chain and the element is off stage.
    return stage ? stage->DefaultRenderLayer() : 5;
}

// The rightmost factor acts first: the pivot moves to the origin, then scale, rotation and
// placement follow. With position (100, 50), size (40, 20), pivot (0.5, 0.5) and scale 2, the
// local corner (0, 0) lands at (80, 40); with an anchor pivot it lands at (60, 30).
Affine Element::LocalTransform() const {
    const Vec2 p{pivot_.x * size_.x, pivot_.y * size_.y};
    const Vec2 origin = pivotIsAnchor_ ? position_ : position_ + p;
    Affine t = Affine::Translate(origin.x, origin.y);
    if (rotation_ != 0)
        t = t * Affine::Rotate(rotation_ * DegreesToRadians);
    if (scale_.x != 1 || scale_.y != 1)
        t = t * Affine::Scale(scale_.x, scale_.y);
    return t * Affine::Translate(-p.x, -p.y);
}

Affine Element::GlobalTransform() const {
    Affine t = LocalTransform();
    // Each ancestor multiplies from the left, because its transform applies after those of the
    // elements below it.
    for (const Element* e = parent_; e != nullptr; e = e->parent_)
        t = e->LocalTransform() * t;
    return t;
}

Vec2 Element::LocalToGlobal(Vec2 local) const {
    return GlobalTransform().Apply(local);
}

Vec2 Element::GlobalToLocal(Vec2 global) const {
    return Inverse(GlobalTransform()).Apply(global);
}

Vec2 Element::LocalToElement(Vec2 local, const Element* other) const {
    const Vec2 global = LocalToGlobal(local);
    return other ? other->GlobalToLocal(global) : global;
}

void Element::SetText(std::string text) {
    // Without dropping the key, the next Relocalise would replace this text with the localised
    // one.
    textKey_.clear();
    ApplyText(std::move(text), TextMode::Markup);
}

void Element::SetPlainText(std::string text) {
    textKey_.clear();
    ApplyText(std::move(text), TextMode::Plain);
}

std::string Element::ShownText() const {
    return StripColorMarkup(Text());
}

void Element::SetTextKey(std::string key) {
    textKey_ = std::move(key);
    ApplyText(textKey_.empty() ? std::string() : LocaliseText(textKey_), TextMode::Markup);
}

void Element::Relocalise() {
    if (!textKey_.empty())
        ApplyText(LocaliseText(textKey_), TextMode::Markup);
}

EventSlot& Element::SlotFor(EventType type) {
    switch (type) {
    case EventType::TouchBegin:
        return onTouchBegin;
    case EventType::TouchMove:
        return onTouchMove;
    case EventType::TouchEnd:
        return onTouchEnd;
    case EventType::Click:
        return onClick;
    case EventType::DragStart:
        return onDragStart;
    case EventType::DragMove:
        return onDragMove;
    case EventType::DragEnd:
        return onDragEnd;
    }
    // Reached only by a value outside the enumerators.
    return onClick;
}

void Element::MarkGone() {
    disposed_ = true;
    // References see the element as gone from now on, even while its destruction waits.
    life_->element = nullptr;
    // The fresh record holds null, so a reference made after disposal is null too, and the
    // destructor still has a record to clear.
    life_ = std::make_shared<ElementLife>();
    // Descendants are marked as well, so a later Dispose on one of them returns at once.
    if (Component* c = AsComponent())
        for (int i = 0; i < c->NumChildren(); ++i)
            c->ChildAt(i)->MarkGone();
}

void Element::Dispose() {
    if (disposed_)
        return;
    MarkGone();
    // When no walk is active, `self` destroys this element as the function returns, so no member
    // may be used after that point.
    std::unique_ptr<Element> self = RemoveFromParent();
    if (self && TreeWalk::Active())
        TreeWalk::Bury(std::move(self));
    // Without a parent nothing owns the element but whoever holds it; they destroy it.
}

std::unique_ptr<Element> Element::RemoveFromParent() {
    if (parent_ == nullptr)
        return nullptr;
    return parent_->RemoveChild(this);
}

void Element::Paint(Painter& /*painter*/) const {}

bool Element::HitSelf(Vec2 local) const {
    return Rect{0, 0, size_.x, size_.y}.Contains(local);
}

} // namespace tk
