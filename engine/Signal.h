#pragma once

#include "engine/Connection.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace eng {

/// A list of handlers that an event calls; each handler stays subscribed while the Connection
/// that Connect returned lives.
///
/// - Order: Emit calls the handlers in the order they were connected.
/// - A handler connected while the signal runs is first called by the next Emit.
/// - A handler disconnected while the signal runs, by itself or by another handler, is not
///   called again, not even later in the same run.
/// - A handler may emit the same signal again; the nested run follows the same rules.
/// - A handler may destroy the signal: the run ends when that handler returns.
/// - A connection may outlive its signal; it is then no longer connected and does nothing.
/// - Neither copyable nor movable: its connections refer to this very signal.
///
/// Nothing is allocated until the first handler is connected, and emitting allocates nothing: a
/// signal may run in every frame.
template <class... Args> class Signal {
public:
    /// What the signal calls.
    using Handler = std::function<void(Args...)>;

    /// A signal without handlers.
    Signal() = default;
    /// Unsubscribes every handler; a run in progress ends after the running handler.
    ~Signal() { DisconnectAll(); }
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

    /// Subscribes `handler` after the ones connected before it; it stays subscribed while the
    /// returned connection lives. An empty handler subscribes nothing.
    [[nodiscard]] Connection Connect(Handler handler) {
        if (!handler)
            return {};
        if (!slots_)
            slots_ = std::make_shared<Slots>();
        const std::uint64_t id = slots_->nextId++;
        slots_->entries.push_back(std::make_unique<Entry>(Entry{id, std::move(handler)}));
        return Connection(slots_, id);
    }

    /// Calls the handlers connected before this call, in connection order.
    void Emit(Args... args) const {
        EmitWhile([] { return true; }, args...);
    }
    /// Like Emit, but asks `keepGoing()` before each handler and stops at the first false.
    template <class KeepGoing> void EmitWhile(KeepGoing&& keepGoing, Args... args) const {
        if (!slots_)
            return;
        // Holding the list keeps it, and the handler running now, alive when a handler
        // destroys the signal.
        const std::shared_ptr<Slots> slots = slots_;
        const Run run(*slots);
        const std::size_t count = slots->entries.size();
        for (std::size_t i = 0; i < count && keepGoing(); ++i) {
            // Entries stay where they are until the run ends, also when a handler connects
            // others or disconnects itself, so the handler is called in place, without a copy.
            const Entry& entry = *slots->entries[i];
            if (entry.id != 0)
                entry.handler(args...);
        }
    }

    /// Unsubscribes every handler; their connections are no longer connected.
    void DisconnectAll() {
        if (!slots_)
            return;
        for (const std::unique_ptr<Entry>& entry : slots_->entries)
            entry->id = 0;
        slots_->Compact();
    }
    /// Number of subscribed handlers.
    std::size_t Count() const {
        if (!slots_)
            return 0;
        return static_cast<std::size_t>(std::count_if(slots_->entries.begin(), slots_->entries.end(), Live));
    }
    /// True when no handler is subscribed.
    bool Empty() const {
        return !slots_ || std::none_of(slots_->entries.begin(), slots_->entries.end(), Live);
    }

private:
    // An unsubscribed entry keeps its place, with id 0, until no run is going through the list.
    // Each entry has an address of its own, so connecting during a run moves no handler.
    struct Entry {
        std::uint64_t id;
        Handler handler;
    };
    static bool Live(const std::unique_ptr<Entry>& entry) { return entry->id != 0; }

    struct Slots final : detail::SignalSlots {
        std::vector<std::unique_ptr<Entry>> entries;
        std::uint64_t nextId = 1;
        int running = 0;

        void Remove(std::uint64_t id) override {
            for (const std::unique_ptr<Entry>& entry : entries)
                if (entry->id == id)
                    entry->id = 0;
            Compact();
        }
        bool Contains(std::uint64_t id) const override {
            return id != 0 && std::any_of(entries.begin(), entries.end(),
                                          [id](const std::unique_ptr<Entry>& e) { return e->id == id; });
        }
        void Compact() {
            if (running == 0)
                std::erase_if(entries, [](const std::unique_ptr<Entry>& e) { return e->id == 0; });
        }
    };
    // Counts a run for as long as it lasts, also when a handler throws.
    class Run {
    public:
        explicit Run(Slots& slots) : slots_(slots) { ++slots_.running; }
        ~Run() {
            --slots_.running;
            slots_.Compact();
        }
        Run(const Run&) = delete;
        Run& operator=(const Run&) = delete;

    private:
        Slots& slots_;
    };

    std::shared_ptr<Slots> slots_;
};

} // namespace eng
