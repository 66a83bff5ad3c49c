#pragma once

#include <cstdint>
#include <memory>
#include <utility>

namespace eng {

template <class... Args> class Signal;

namespace detail {

// What a connection needs of its signal's handler list, whatever the signal's arguments.
class SignalSlots {
public:
    // Unsubscribes the handler `id`; it is not called again, even by a run in progress.
    virtual void Remove(std::uint64_t id) = 0;
    // True while the handler `id` is subscribed.
    virtual bool Contains(std::uint64_t id) const = 0;

protected:
    ~SignalSlots() = default;
};

} // namespace detail

/// A scoped subscription to a Signal: the handler stays subscribed while its connection lives
/// and is unsubscribed when the connection is destroyed, so an object that keeps its
/// connections as members never hears of a signal after it is gone.
///
/// Move-only: moving hands the subscription over and leaves the source empty; moving into a
/// connection ends the subscription it held. An empty connection (made by default, moved
/// from, disconnected or released) does nothing. A connection may outlive its signal; it is
/// then simply no longer connected.
class Connection {
public:
    /// An empty connection.
    Connection() = default;
    /// Takes over `other`'s subscription; `other` is left empty.
    Connection(Connection&& other) noexcept;
    /// Ends this connection's subscription and takes over `other`'s.
    Connection& operator=(Connection&& other) noexcept;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    /// Ends the subscription.
    ~Connection();

    /// Ends the subscription now, also in the middle of a run of its signal (the handler is
    /// not called again); later calls do nothing.
    void Disconnect();
    /// Leaves the handler subscribed for the rest of its signal's life and empties this
    /// connection; for handlers owned by the same object as the signal.
    void Release();
    /// True while the handler is subscribed: neither disconnected nor released, not removed by
    /// the signal itself, and the signal still exists.
    bool Connected() const;

private:
    template <class... Args> friend class Signal;
    Connection(std::weak_ptr<detail::SignalSlots> slots, std::uint64_t id)
        : slots_(std::move(slots)), id_(id) {}

    std::weak_ptr<detail::SignalSlots> slots_;
    std::uint64_t id_ = 0;
};

} // namespace eng
