#pragma once

#include "engine/Connection.h"
#include "engine/Signal.h"
#include "toolkit/Geometry.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace tk {

class Element;
class Stage;
struct TouchRecord;

/// What happened to a finger.
enum class EventType : std::uint8_t { TouchBegin, TouchMove, TouchEnd, Click, DragStart, DragMove, DragEnd };

/// One event as its listeners see it while it bubbles from the hit element to the root.
class EventContext {
public:
    EventContext(EventType type, Element* initiator, std::int64_t finger, Vec2 position, int touchCount);

    /// The kind of event.
    EventType Type() const { return type_; }
    /// The element whose hooks and listeners run now; null while the stage's listeners run.
    Element* Sender() const { return sender_; }
    /// The element the finger hit; null when it hit no element (an empty area of the stage).
    Element* Initiator() const { return initiator_; }
    /// True when the finger hit no element.
    bool IsOnEmptyStage() const { return initiator_ == nullptr; }
    /// The propagation chain: the hit element and each ancestor up to the last one below the
    /// stage's root, in bubbling order.
    const std::vector<Element*>& Chain() const { return chain_; }
    /// The finger's id.
    std::int64_t Finger() const { return finger_; }
    /// The finger's position in stage units (the root's coordinates).
    Vec2 Position() const { return position_; }
    /// Fingers on the screen, the one of this event included (also for a TouchEnd).
    int TouchCount() const { return touchCount_; }
    /// For a list's item click: the cell that was clicked; otherwise null.
    Element* Item() const { return item_; }

    /// Keeps the event from reaching the remaining elements of the chain and the stage.
    void StopPropagation() { stopped_ = true; }
    bool IsPropagationStopped() const { return stopped_; }
    /// Keeps the finger's release from producing a click (a drag or a scroll took it over).
    void CancelClick();

    // Used by the stage and containers while dispatching.
    void SetSender(Element* sender) { sender_ = sender; }
    void SetItem(Element* item) { item_ = item; }
    void SetTouch(TouchRecord* touch) { touch_ = touch; }
    std::vector<Element*>& MutableChain() { return chain_; }

private:
    EventType type_;
    Element* initiator_;
    Element* sender_ = nullptr;
    Element* item_ = nullptr;
    TouchRecord* touch_ = nullptr;
    std::int64_t finger_;
    Vec2 position_;
    int touchCount_;
    bool stopped_ = false;
    std::vector<Element*> chain_;
};

using EventHandler = std::function<void(EventContext&)>;

/// A list of listeners for one kind of event, run in the order they were added until one stops
/// propagation. A listener added while the slot runs waits for the next event; one removed
/// while it runs (its connection ended, or the slot cleared or set) is skipped at once.
class EventSlot {
public:
    /// Adds a listener; it stays while the returned connection lives.
    [[nodiscard]] eng::Connection Add(EventHandler handler);
    /// Replaces every listener by this one, kept for the slot's life (an empty handler just
    /// clears the slot).
    void Set(EventHandler handler);
    /// Removes every listener.
    void Clear();
    /// True when no listener is registered.
    bool Empty() const;
    /// Runs the listeners in the order they were added, until one stops propagation.
    void Invoke(EventContext& context);

private:
    eng::Signal<EventContext&> listeners_;
};

} // namespace tk
