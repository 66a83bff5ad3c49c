/*
 * Ties a handler's subscription to an object's lifetime through a weak reference to the signal's
 * slots, so a connection that outlives its signal has nothing to unsubscribe.
 */
#include "engine/Connection.h"

#include <utility>

namespace eng {

Connection::Connection(Connection&& other) noexcept
    : slots_(std::move(other.slots_)), id_(std::exchange(other.id_, 0)) {}

Connection& Connection::operator=(Connection&& other) noexcept {
    if (this != &other) {
        // The held subscription ends first; overwriting slots_ and id_ alone would leave its
        // handler subscribed.
        Disconnect();
        slots_ = std::move(other.slots_);
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

Connection::~Connection() {
    Disconnect();
}

void Connection::Disconnect() {
    if (const auto slots = slots_.lock())
        slots->Remove(id_);
    Release();
}

void Connection::Release() {
    slots_.reset();
    id_ = 0;
}

bool Connection::Connected() const {
    const auto slots = slots_.lock();
    return slots && slots->Contains(id_);
}

} // namespace eng
