#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace sdk {

/// Ends a signal subscription when destroyed, so a handler never outlives the object that
/// subscribed it. Movable, not copyable; an empty connection does nothing.
class AdConnection {
public:
    AdConnection() = default;
    explicit AdConnection(std::function<void()> disconnect) : disconnect_(std::move(disconnect)) {}
    AdConnection(AdConnection&& other) noexcept : disconnect_(std::exchange(other.disconnect_, {})) {}
    AdConnection& operator=(AdConnection&& other) noexcept {
        if (this != &other) {
            Disconnect();
            disconnect_ = std::exchange(other.disconnect_, {});
        }
        return *this;
    }
    AdConnection(const AdConnection&) = delete;
    AdConnection& operator=(const AdConnection&) = delete;
    ~AdConnection() { Disconnect(); }

    /// Ends the subscription now; later calls do nothing.
    void Disconnect() {
        if (auto fn = std::exchange(disconnect_, {}))
            fn();
    }
    /// True while the subscription is live.
    bool Connected() const { return static_cast<bool>(disconnect_); }

private:
    std::function<void()> disconnect_;
};

/// A list of handlers called in subscription order. A handler removed while the signal is
/// being raised is not called afterwards; one added while it is being raised waits for the
/// next raise. The signal may be destroyed before its connections.
template <class... Args> class AdSignal {
public:
    AdSignal() : slots_(std::make_shared<Slots>()) {}
    AdSignal(const AdSignal&) = delete;
    AdSignal& operator=(const AdSignal&) = delete;

    /// Subscribes a handler; it stays subscribed while the returned connection lives.
    [[nodiscard]] AdConnection Connect(std::function<void(Args...)> handler) {
        const int id = slots_->nextId++;
        slots_->entries.push_back({id, std::make_shared<std::function<void(Args...)>>(std::move(handler))});
        return AdConnection([weak = std::weak_ptr<Slots>(slots_), id] {
            if (auto slots = weak.lock())
                std::erase_if(slots->entries, [id](const Entry& e) { return e.id == id; });
        });
    }

    /// Calls every handler subscribed before this call, in subscription order.
    void Raise(Args... args) const {
        // Holding the list keeps it alive even if a handler destroys the signal's owner.
        const std::shared_ptr<Slots> slots = slots_;
        const auto snapshot = slots->entries;
        for (const auto& entry : snapshot) {
            const bool stillThere = std::any_of(slots->entries.begin(), slots->entries.end(),
                                                [&](const Entry& e) { return e.id == entry.id; });
            if (stillThere && *entry.fn)
                (*entry.fn)(args...);
        }
    }

    /// Number of live subscriptions.
    std::size_t Count() const { return slots_->entries.size(); }

private:
    struct Entry {
        int id;
        std::shared_ptr<std::function<void(Args...)>> fn;
    };
    struct Slots {
        std::vector<Entry> entries;
        int nextId = 1;
    };
    std::shared_ptr<Slots> slots_;
};

} // namespace sdk
