#pragma once

#include "toolkit/Component.h"
#include "toolkit/Tween.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {
class Player;
}

namespace tk {

class Painter;
class PinchGesture;

/// What a raw touch did.
enum class TouchPhase : std::uint8_t { Down, Move, Up };

/// A finger on the stage, from its touch-down to its release.
struct TouchRecord {
    std::int64_t finger = 0;
    Vec2 position;              ///< stage units
    Vec2 downPosition;          ///< stage units
    Ref<Element> target;        ///< hit at touch-down; keeps receiving the finger's moves and release
    Ref<Element> dragCandidate; ///< nearest draggable element of the target's chain
    Vec2 dragStartPosition;     ///< the dragged element's position when the drag started
    bool dragging = false;
    bool clickCancelled = false;
    bool hitNothing = false;
};

/// The root of everything on screen: scales the design size to the screen, holds the element
/// tree, turns raw touches into bubbling events, runs the animations and paints the tree.
class Stage {
public:
    static constexpr float DesignWidth = 750;
    static constexpr float DesignHeight = 1624;
    /// Fingers followed at the same time; further fingers are ignored.
    static constexpr int MaxTouches = 5;
    /// Distance in stage units a finger must move before a drag or a list scroll takes over.
    static constexpr float DragThreshold = 8;

    /// A stage for a screen of the design size; it becomes the current stage.
    Stage();
    ~Stage();
    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;

    /// The most recently created stage that still exists, or null.
    static Stage* Current();

    /// Sets the screen size in pixels; the content scale is min(w / 750, h / 1624).
    void SetScreenSize(int widthPixels, int heightPixels);
    /// Screen size in pixels.
    Vec2 ScreenSize() const { return screen_; }
    /// Screen pixels per stage unit.
    float ContentScale() const { return scale_; }
    /// The screen in stage units (1080 x 2340 pixels give 750 x 1625).
    Vec2 Size() const { return {screen_.x / scale_, screen_.y / scale_}; }
    Vec2 ScreenToStage(Vec2 pixels) const { return {pixels.x / scale_, pixels.y / scale_}; }
    Vec2 StageToScreen(Vec2 units) const { return {units.x * scale_, units.y * scale_}; }

    /// The root container; its children are the top-level elements.
    Component& Root() { return *root_; }
    const Component& Root() const { return *root_; }

    /// Font family for text that names none ("DOSIS-SEMIBOLD").
    void SetDefaultFont(std::string font);
    const std::string& DefaultFont() const { return defaultFont_; }
    /// Render layer of elements that set none (5, the layer the UI is drawn on).
    void SetDefaultRenderLayer(int layer);
    int DefaultRenderLayer() const { return defaultLayer_; }

    /// Queues a raw touch in screen pixels; it is processed by the next ProcessInput.
    void PushTouch(TouchPhase phase, std::int64_t finger, Vec2 pixels);
    /// Queues a raw touch in stage units.
    void PushTouchInStageUnits(TouchPhase phase, std::int64_t finger, Vec2 units);
    /// Queues a mouse wheel turn at a point in screen pixels: the list under the point scrolls
    /// by `units` (positive: down or right).
    void PushWheel(Vec2 pixels, float units);
    /// Queues a whole pinch of `delta` (finger-distance ratio change) over a point in screen
    /// pixels, as a trackpad pinch or Ctrl+wheel gives it; the recognisers there report it.
    void PushPinch(Vec2 pixels, float delta);
    /// Notes input that reaches no element: a key, or the pointer moving with no button down.
    /// It counts towards InputThisFrame at the next ProcessInput.
    void NoteInput() { inputNoted_ = true; }
    /// Processes the queued touches in order (the frame's input phase).
    void ProcessInput();
    /// True when the last ProcessInput had a touch, a wheel turn, a pinch or noted input to
    /// handle, or while a finger is down: the user is at the screen in this frame.
    bool InputThisFrame() const { return hadInput_ || !touches_.empty(); }
    /// Number of fingers down.
    int TouchCount() const { return static_cast<int>(touches_.size()); }
    /// Position of a finger that is down, in stage units.
    std::optional<Vec2> TouchPosition(std::int64_t finger) const;
    /// The topmost element at a point (stage units) that fingers can hit, or null.
    Element* HitTest(Vec2 point) const;

    /// Advances tweens, transitions and scrolling by `seconds` (the frame's update).
    void Update(double seconds);
    /// Seconds advanced by Update since the stage was created.
    double Time() const { return time_; }
    /// The tweens and animations of this stage.
    Tweener& Tweens() { return tweener_; }

    /// Paints every visible element whose render layer is in the mask (bit n for layer n).
    void Paint(Painter& painter, std::uint32_t layerMask) const;
    /// True when some shown element lies on a layer of the mask (Paint would draw something).
    bool ShowsOnLayers(std::uint32_t layerMask) const;
    /// True when something that is drawn changed since ClearDirty.
    bool IsDirty() const { return dirty_; }
    void ClearDirty() { dirty_ = false; }
    void MarkDirty() { dirty_ = true; }

    /// Looks the locale keys of every element up again (after the language changed).
    void Relocalise() { root_->Relocalise(); }

    /// Listeners that receive every event after it bubbled through the elements (unless
    /// stopped), and the events of fingers that hit no element.
    EventSlot onClick;
    EventSlot onTouchBegin;
    EventSlot onTouchMove;
    EventSlot onTouchEnd;

    /// Runs ProcessInput in the player's input phase and Update(unscaled frame time) in its
    /// update phase, until the stage is destroyed.
    void Attach(eng::Player& player);

    /// Used by Attach: what undoes the attachment when the stage goes (or is attached again).
    void SetDetach(std::function<void()> detach);
    /// Used by pinch recognisers.
    void AddGesture(PinchGesture* gesture);
    void RemoveGesture(PinchGesture* gesture);

private:
    struct RawTouch {
        TouchPhase phase;
        std::int64_t finger;
        Vec2 position;
    };
    struct RawWheel {
        Vec2 position;
        float scroll;
        float pinch;
    };
    void Wheel(const RawWheel& wheel);
    void TouchDown(std::int64_t finger, Vec2 position);
    void TouchMove(std::int64_t finger, Vec2 position);
    void TouchUp(std::int64_t finger, Vec2 position);
    void Dispatch(EventType type, TouchRecord& touch, Element* initiator);
    void Drag(TouchRecord& touch);
    TouchRecord* FindTouch(std::int64_t finger);
    std::vector<Element*> ChainOf(Element* element) const;

    std::unique_ptr<Component> root_;
    Tweener tweener_;
    Vec2 screen_{DesignWidth, DesignHeight};
    float scale_ = 1;
    std::string defaultFont_;
    int defaultLayer_ = 5;
    bool dirty_ = true;
    bool inputNoted_ = false;
    bool hadInput_ = false;
    double time_ = 0;
    std::vector<RawTouch> pending_;
    std::vector<RawWheel> wheels_;
    std::vector<TouchRecord> touches_;
    std::vector<PinchGesture*> gestures_;
    std::function<void()> detach_;
};

} // namespace tk
