#include "toolkit/Events.h"

#include "toolkit/Stage.h"

#include <algorithm>

namespace tk {

EventContext::EventContext(EventType type, Element* initiator, std::int64_t finger, Vec2 position,
                           int touchCount)
    : type_(type), initiator_(initiator), finger_(finger), position_(position), touchCount_(touchCount) {}

void EventContext::CancelClick() {
    if (touch_ != nullptr)
        touch_->clickCancelled = true;
}

int EventSlot::Add(EventHandler handler) {
    const int handle = nextHandle_++;
    if (handler)
        entries_.push_back({handle, std::move(handler)});
    return handle;
}

void EventSlot::Set(EventHandler handler) {
    Clear();
    Add(std::move(handler));
}

void EventSlot::Remove(int handle) {
    for (auto& entry : entries_)
        if (entry.handle == handle)
            entry.handle = 0;
    if (running_ == 0)
        std::erase_if(entries_, [](const Entry& e) { return e.handle == 0; });
}

void EventSlot::Clear() {
    for (auto& entry : entries_)
        entry.handle = 0;
    if (running_ == 0)
        entries_.clear();
}

bool EventSlot::Empty() const {
    return std::none_of(entries_.begin(), entries_.end(), [](const Entry& e) { return e.handle != 0; });
}

void EventSlot::Invoke(EventContext& context) {
    ++running_;
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count && !context.IsPropagationStopped(); ++i) {
        if (entries_[i].handle == 0)
            continue;
        // A copy keeps the handler alive if it clears or replaces the slot's listeners.
        EventHandler handler = entries_[i].handler;
        handler(context);
    }
    if (--running_ == 0)
        std::erase_if(entries_, [](const Entry& e) { return e.handle == 0; });
}

} // namespace tk
