#pragma once

#include "core/IMgr.h"
#include "core/IMsg.h"
#include "core/RingQueue.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

namespace mivo {

class MessagerBase;

/// The bus: every registered messager with a handler for a message's identifier runs it, in
/// registration order; the sender gets the last result. Messages are recycled when their
/// dispatch ends, results at the next update (the bus is the first manager ticked), so a
/// sender reads a result at once and never keeps it.
class MessageCenter final : public IMgr, public ITime {
public:
    MessageCenter();
    ~MessageCenter() override;
    MessageCenter(const MessageCenter&) = delete;
    MessageCenter& operator=(const MessageCenter&) = delete;

    /// The bus of the running app: the most recently constructed one still alive.
    inline static MessageCenter* Inst_ = nullptr;

    void InitMgr() override {}
    /// Unregisters every messager.
    void ResetMgr() override;
    /// Returns every queued result to its pool.
    bool OnUpdate(int tick) override;

    /// Appends a messager to the registration list (duplicates are not prevented).
    void BindMessger(MessagerBase* mgr);
    /// Removes the first registration of a messager.
    void UnBindMessger(MessagerBase* mgr);
    /// The same on the running bus; nothing happens when there is none.
    static void BindMessger_(MessagerBase* mgr);
    static void UnBindMessger_(MessagerBase* mgr);
    /// Removes every registration of a messager that is being destroyed.
    static void Forget_(MessagerBase* mgr);

    /// Dispatches `msg` on the running bus and returns the last handler's result, or null
    /// when no messager handles it. Without a bus the message is recycled and null returned.
    static IMsgRst* SendMessage(IMsg* msg, bool needCbValue);
    /// The dispatch itself. With `needCbValue` false every handler's result is replaced by an
    /// integer 0 result.
    IMsgRst* FindMessager(IMsg* msg, bool needCbValue);

    /// Registered messagers in registration order.
    const std::vector<MessagerBase*>& Messagers() const { return Msgr_; }
    /// Results waiting for the next update.
    std::size_t PendingResults() const { return RecycleData_.size(); }

private:
    using MsgHandler = std::function<IMsgRst*(IMsg*)>;
    // The messagers (by position in Msgr_) that handle one identifier, worked out on the first
    // send after any change of handlers or registrations, so a send need not ask every
    // messager.
    struct Route {
        struct Hit {
            std::size_t index;
            const MsgHandler* handler;
        };
        std::uint64_t generation = ~std::uint64_t{0};
        std::vector<Hit> hits;
    };
    const Route& RouteFor(std::uint16_t id);
    IMsgRst* Run(const MsgHandler& handler, IMsg* msg, bool needCbValue);
    static void Changed();

    std::vector<MessagerBase*> Msgr_;
    RingQueue<IMsgRst*> RecycleData_;
    std::array<Route, 256> lowRoutes_;
    std::unordered_map<std::uint16_t, Route> highRoutes_;
};

} // namespace mivo
