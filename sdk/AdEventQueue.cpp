#include "sdk/AdEventQueue.h"

#include <utility>

namespace sdk {

void AdEventQueue::Post(std::function<void()> event) {
    if (event)
        events_.push_back(std::move(event));
}

void AdEventQueue::Clear() {
    events_.clear();
    ++clears_;
}

std::size_t AdEventQueue::Deliver() {
    std::deque<std::function<void()>> batch;
    batch.swap(events_);
    const std::uint64_t clearsBefore = clears_;
    std::size_t ran = 0;
    for (auto& event : batch) {
        // A handler that clears the queue also cancels the rest of this batch.
        if (clears_ != clearsBefore)
            break;
        event();
        ++ran;
    }
    return ran;
}

} // namespace sdk
