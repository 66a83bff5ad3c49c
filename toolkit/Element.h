#pragma once

#include "toolkit/Events.h"
#include "toolkit/Geometry.h"
#include "toolkit/TextMarkup.h"

#include <any>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace tk {

class Component;
class Painter;
class Stage;

/// Shared by an element and every reference to it; cleared when the element is disposed.
struct ElementLife {
    Element* element = nullptr;
};

/// Whether a pivot is only the centre of scaling and rotation, or also the point that the
/// element's position places.
enum class PivotMode : std::uint8_t { Pivot, Anchor };

/// How an element follows when a layout widens or narrows its parent (a window laid out on a
/// screen wider than its design): Auto moves it by half the difference, keeping it centred, or
/// stretches it when it spans the parent; Left and Right keep its distance to that edge; Stretch
/// widens it with the parent.
enum class WidthFollow : std::uint8_t { Auto, Left, Right, Stretch };

/// Render layer value meaning "the parent's layer".
inline constexpr int InheritLayer = -1;

/// The base of everything on the stage: a box with a transform, a look and touch events, drawn
/// through a Painter in its local coordinates (0, 0, width, height).
class Element {
public:
    Element();
    virtual ~Element();
    Element(const Element&) = delete;
    Element& operator=(const Element&) = delete;

    /// The element's name; children are found by it.
    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    /// The container holding this element, or null.
    Component* Parent() const { return parent_; }
    /// The stage this element lies on, or null while it is not on one.
    Stage* GetStage() const;
    /// True when `ancestor` is this element or one of its ancestors.
    bool IsDescendantOf(const Element* ancestor) const;

    /// Position in the parent's coordinates: the top-left corner of the unscaled box, or the
    /// pivot point when the pivot is an anchor.
    Vec2 Position() const { return position_; }
    void SetPosition(Vec2 position);
    float X() const { return position_.x; }
    float Y() const { return position_.y; }
    void SetX(float x) { SetPosition({x, position_.y}); }
    void SetY(float y) { SetPosition({position_.x, y}); }
    /// Size in UI units (negative values are taken as 0).
    Vec2 Size() const { return size_; }
    void SetSize(Vec2 size);
    float Width() const { return size_.x; }
    float Height() const { return size_.y; }
    /// Pivot as a fraction of the size ((0.5, 0.5) is the centre).
    Vec2 Pivot() const { return pivot_; }
    bool PivotIsAnchor() const { return pivotIsAnchor_; }
    void SetPivot(Vec2 pivot, PivotMode mode = PivotMode::Pivot);
    /// Scale about the pivot.
    Vec2 Scale() const { return scale_; }
    void SetScale(Vec2 scale);
    /// Rotation about the pivot, in degrees clockwise.
    float Rotation() const { return rotation_; }
    void SetRotation(float degrees);
    /// Opacity 0..1 (clamped); it multiplies with the ancestors' opacity.
    float Alpha() const { return alpha_; }
    void SetAlpha(float alpha);
    /// An invisible element is neither drawn nor hit, nor are its descendants.
    bool Visible() const { return visible_; }
    void SetVisible(bool visible);
    /// An untouchable element and its descendants are never hit by fingers.
    bool Touchable() const { return touchable_; }
    void SetTouchable(bool touchable);
    /// A grayed element is drawn without colour.
    bool Grayed() const { return grayed_; }
    void SetGrayed(bool grayed);
    /// True when this element and every ancestor is visible.
    bool IsShownOnStage() const;

    /// Render layer 0..31 set on this element, or InheritLayer.
    int RenderLayer() const { return renderLayer_; }
    /// Sets this element's layer (InheritLayer to follow the parent again; other values are
    /// clamped to 0..31).
    void SetRenderLayer(int layer);
    /// Sets the layer of this element and of every descendant.
    void SetRenderLayerDeep(int layer);
    /// The layer the element is drawn on: its own, else the nearest ancestor's, else the
    /// stage's default.
    int EffectiveRenderLayer() const;

    /// Any value the app attaches to the element.
    void SetData(std::any data) { data_ = std::move(data); }
    const std::any& Data() const { return data_; }
    /// The attached value as T, or null when it holds something else.
    template <class T> T* DataAs() { return std::any_cast<T>(&data_); }

    /// How the element follows a change of its parent's width in a layout.
    WidthFollow GetWidthFollow() const { return widthFollow_; }
    void SetWidthFollow(WidthFollow follow) { widthFollow_ = follow; }

    /// Lets fingers move the element; bounds (in the parent's coordinates) keep its box inside.
    void SetDraggable(bool draggable) { draggable_ = draggable; }
    bool Draggable() const { return draggable_; }
    void SetDragBounds(std::optional<Rect> bounds) { dragBounds_ = bounds; }
    const std::optional<Rect>& DragBounds() const { return dragBounds_; }

    /// Local (0..size) to parent coordinates: translate(position) * rotate * scale about the pivot.
    Affine LocalTransform() const;
    /// Local to stage coordinates.
    Affine GlobalTransform() const;
    Vec2 LocalToGlobal(Vec2 local) const;
    Vec2 GlobalToLocal(Vec2 global) const;
    /// A point of this element's box in the coordinates of `other` (stage coordinates when null).
    Vec2 LocalToElement(Vec2 local, const Element* other) const;

    /// Sets the text the element shows (text fields, button titles, labels); others ignore it.
    /// Its colour markup colours it. Clears any locale key set before.
    virtual void SetText(std::string text);
    /// Sets a text that is shown exactly as written, colour tags included: a text from storage,
    /// a file or the network, which must never restyle the app. Clears any locale key set before.
    void SetPlainText(std::string text);
    /// The text as set, markup included; empty for elements without text.
    virtual std::string Text() const { return {}; }
    /// The text a reader sees: Text() without the colour tags of a marked-up text.
    virtual std::string ShownText() const;
    /// Shows the localised text of `key` and remembers the key for Relocalise. An empty key
    /// sets an empty text.
    void SetTextKey(std::string key);
    /// The locale key the element's text came from, if any.
    const std::string& TextKey() const { return textKey_; }
    /// Looks the remembered locale keys of this element and its descendants up again.
    virtual void Relocalise();

    /// Listeners; the hit element's listeners run first, then its ancestors'.
    EventSlot onClick;
    EventSlot onTouchBegin;
    EventSlot onTouchMove;
    EventSlot onTouchEnd;
    /// Draggable elements only; not bubbled.
    EventSlot onDragStart;
    EventSlot onDragMove;
    EventSlot onDragEnd;
    /// The slot for an event type.
    EventSlot& SlotFor(EventType type);

    /// Removes the element from its parent and destroys it; while an event or a frame is being
    /// processed the destruction waits until it is over.
    void Dispose();
    /// True once Dispose ran.
    bool IsDisposed() const { return disposed_; }
    /// Detaches the element from its parent and hands it over (null when it has no parent).
    std::unique_ptr<Element> RemoveFromParent();

    /// Draws the element itself (not its children) in local coordinates.
    virtual void Paint(Painter& painter) const;
    /// True when the local point hits the element itself (children are tested separately).
    virtual bool HitSelf(Vec2 local) const;
    /// True when the painter clips the element's children to its box.
    virtual bool ClipsChildren() const { return false; }
    /// This element as a container, or null.
    virtual Component* AsComponent() { return nullptr; }
    virtual const Component* AsComponent() const { return nullptr; }

    /// Used by references: the element's shared life record.
    const std::shared_ptr<ElementLife>& Life() const { return life_; }
    /// Runs the element's hook for an event that reached it while bubbling; used by the stage.
    void DeliverEvent(EventContext& context) { HandleEvent(context); }
    /// Marks the stage this element lies on as needing a redraw.
    void MarkDirty() const;

protected:
    /// Hook for subclasses, run before the listeners for every event that bubbles through.
    virtual void HandleEvent(EventContext& /*context*/) {}
    /// Hook run after the size changed.
    virtual void OnSizeChanged() {}
    /// The stage of a stage root; null for other elements.
    virtual Stage* OwnStage() const { return nullptr; }
    /// Sets the text without touching the locale key; `mode` says whether its colour tags are
    /// markup.
    virtual void ApplyText(std::string /*text*/, TextMode /*mode*/) {}

private:
    friend class Component;
    void MarkGone();

    std::string name_;
    Component* parent_ = nullptr;
    Vec2 position_;
    Vec2 size_;
    Vec2 pivot_;
    Vec2 scale_{1, 1};
    float rotation_ = 0;
    float alpha_ = 1;
    int renderLayer_ = InheritLayer;
    bool pivotIsAnchor_ = false;
    bool visible_ = true;
    bool touchable_ = true;
    bool grayed_ = false;
    bool draggable_ = false;
    WidthFollow widthFollow_ = WidthFollow::Auto;
    bool disposed_ = false;
    std::optional<Rect> dragBounds_;
    std::any data_;
    std::string textKey_;
    std::shared_ptr<ElementLife> life_;
};

/// A weak reference to an element: null once the element is disposed or destroyed. Only
/// making one needs T complete, so headers may hold references to forward-declared types.
template <class T> class Ref {
public:
    Ref() = default;
    Ref(T* element) : typed_(element), life_(element ? element->Life() : nullptr) {}
    T* Get() const { return life_ && life_->element ? typed_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    /// True when the reference once named an element that is gone now.
    bool IsDisposed() const { return life_ && life_->element == nullptr; }
    void Reset() {
        typed_ = nullptr;
        life_.reset();
    }
    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }

private:
    T* typed_ = nullptr;
    std::shared_ptr<ElementLife> life_;
};

/// Counts the event and frame walks in progress; while one is, disposed elements are kept
/// alive and destroyed when the outermost walk ends.
class TreeWalk {
public:
    TreeWalk();
    ~TreeWalk();
    TreeWalk(const TreeWalk&) = delete;
    TreeWalk& operator=(const TreeWalk&) = delete;
    /// True while a walk is in progress.
    static bool Active();
    /// Takes an element to destroy when the walks are over (at once when none is running).
    static void Bury(std::unique_ptr<Element> element);
};

/// The inverse of an affine transform (the identity when it cannot be inverted).
Affine Inverse(const Affine& t);

} // namespace tk
