#pragma once

#include "core/IMsg.h"
#include "core/MsgID.h"

#include <array>
#include <cstdint>
#include <functional>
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
/// never holds a messager that is gone.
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

protected:
    enum class Registration : std::uint8_t { AtConstruction, Deferred };
    /// A messager that must not be registered while it is constructed (the manager controller
    /// exists before the bus does) passes Deferred and registers itself later.
    explicit MessagerBase(Registration registration);

private:
    static constexpr std::uint16_t LowIdCount = 256;

    bool Lookup(std::uint16_t id, const MsgHandler*& fun) const;
    void RebuildIndex();

    // Sorted by identifier.
    std::vector<std::pair<std::uint16_t, MsgHandler>> Data_;
    std::array<std::uint64_t, LowIdCount / 64> lowIds_{};
    bool hasHighIds_ = false;
};

} // namespace mivo
