/*
 * Implements event contexts and listener slots; a slot runs its listeners under a condition that
 * ends the run once the context's propagation is stopped.
 */
#include "toolkit/Events.h"

#include "toolkit/Stage.h"

#include <utility>

namespace tk {

EventContext::EventContext(EventType type, Element* initiator, std::int64_t finger, Vec2 position,
                           int touchCount)
    : type_(type), initiator_(initiator), finger_(finger), position_(position), touchCount_(touchCount) {}

void EventContext::CancelClick() {
    // Without a touch record there is no click to cancel.
    if (touch_ != nullptr)
        touch_->clickCancelled = true;
}

eng::Connection EventSlot::Add(EventHandler handler) {
    return listeners_.Connect(std::move(handler));
}

void EventSlot::Set(EventHandler handler) {
    Clear();
    // Release keeps the listener connected after the temporary connection is destroyed here.
    listeners_.Connect(std::move(handler)).Release();
}

void EventSlot::Clear() {
    listeners_.DisconnectAll();
}

bool EventSlot::Empty() const {
    return listeners_.Empty();
}

void EventSlot::Invoke(EventContext& context) {
    listeners_.EmitWhile([&context] { return !context.IsPropagationStopped(); }, context);
}

} // namespace tk
