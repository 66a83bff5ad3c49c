#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>

namespace sdk {

/// Events of an ad SDK waiting for the main thread. SDK objects post their events here and the
/// per-frame pump delivers them, so the app's handlers only ever run on the main thread and
/// never inside the SDK call that caused them.
class AdEventQueue {
public:
    /// Queues an event for the next delivery.
    void Post(std::function<void()> event);
    /// Runs, in posting order, the events queued before this call; events posted while they run
    /// wait for the next delivery. Returns how many ran.
    std::size_t Deliver();
    /// Events waiting.
    std::size_t Pending() const { return events_.size(); }
    /// Drops every waiting event, including the rest of a delivery in progress.
    void Clear();

private:
    std::deque<std::function<void()>> events_;
    std::uint64_t clears_ = 0;
};

} // namespace sdk
