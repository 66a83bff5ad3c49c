#pragma once

#include "core/IMsg.h"
#include "core/MsgID.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace mivo {

/// A bus handler: takes the message, returns a pooled result or null.
using MsgHandler = std::function<IMsgRst*(IMsg*)>;

/// What the bus asks of a messager.
class IMessager {
public:
    virtual ~IMessager() = default;
    virtual void Bind(std::uint16_t id, MsgHandler msg) = 0;
    virtual void Unbind(std::uint16_t id) = 0;
    /// True, and the handler through `fun`, when a handler is bound to `id`.
    virtual bool TryValue(std::uint16_t id, const MsgHandler*& fun) const = 0;
};

/// Base of every manager that answers messages: one handler per identifier. A messager
/// registers itself on the bus when constructed and unregisters when destroyed, so the bus
/// never holds a messager that is gone. A handler may bind, unbind or destroy its own messager
/// while it runs: handlers removed during a dispatch are kept alive until the dispatch ends.
class MessagerBase : public IMessager {
public:
    MessagerBase();
    ~MessagerBase() override;
    MessagerBase(const MessagerBase&) = delete;
    MessagerBase& operator=(const MessagerBase&) = delete;

    /// Stores the handler unless one is bound to `id` already (the first binding wins).
    void Bind(std::uint16_t id, MsgHandler msg) override;
    /// Removes the handler of `id`, if any.
    void Unbind(std::uint16_t id) override;
    /// The handler stays valid until a handler of this messager is bound or removed.
    bool TryValue(std::uint16_t id, const MsgHandler*& fun) const final {
        // The bus asks every messager about every message; the bit set answers most of those
        // questions without touching the handler table.
        if (id < LowIdCount) {
            if (((lowIds_[id >> 6] >> (id & 63)) & 1U) == 0)
                return false;
        } else if (!hasHighIds_) {
            return false;
        }
        return Lookup(id, fun);
    }
    /// Registers this messager on the bus.
    virtual void InitBind();

    void Bind(MsgID id, MsgHandler msg) { Bind(ToValue(id), std::move(msg)); }
    void Unbind(MsgID id) { Unbind(ToValue(id)); }
    /// Removes every handler; the messager stays registered.
    void UnbindAll();
    /// Unregisters this messager from the bus.
    void Destroy();

    /// How many identifiers have a handler.
    std::size_t BoundCount() const { return Data_.size(); }

    /// Changes whenever any messager's handlers or any registration on the bus change; the bus
    /// uses it to know when its routes must be worked out again.
    static std::uint64_t Generation() { return generation_; }

protected:
    enum class Registration : std::uint8_t { AtConstruction, Deferred };
    /// A messager that must not be registered while it is constructed (the manager controller
    /// exists before the bus does) passes Deferred and registers itself later.
    explicit MessagerBase(Registration registration);

private:
    friend class MessageCenter;
    static constexpr std::uint16_t LowIdCount = 256;

    bool Lookup(std::uint16_t id, const MsgHandler*& fun) const;
    void RebuildIndex();
    static void Retire(std::unique_ptr<MsgHandler> handler);
    static void Changed() { ++generation_; }

    // Sorted by identifier. Handlers live behind pointers so that binding more never moves a
    // handler that is running.
    std::vector<std::pair<std::uint16_t, std::unique_ptr<MsgHandler>>> Data_;
    std::array<std::uint64_t, LowIdCount / 64> lowIds_{};
    bool hasHighIds_ = false;

    inline static std::uint64_t generation_ = 0;
    // Nesting depth of dispatches and the handlers removed meanwhile, destroyed when the
    // outermost dispatch ends.
    inline static int dispatchDepth_ = 0;
    inline static std::vector<std::unique_ptr<MsgHandler>> retired_;
};

} // namespace mivo
