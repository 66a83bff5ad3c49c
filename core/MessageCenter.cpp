#include "core/MessageCenter.h"

#include "core/MessagerBase.h"
#include "core/MsgResults.h"
#include "core/PoolsMgr.h"
#include "engine/Log.h"

#include <algorithm>
#include <memory>

namespace mivo {

namespace {

// Counts a dispatch as running while handlers may be removed under it, and hands the message
// back to its pool when the dispatch ends, also when a handler throws.
struct DispatchScope {
    IMsg* msg;
    int& depth;
    std::vector<std::unique_ptr<std::function<IMsgRst*(IMsg*)>>>& retired;
    ~DispatchScope() {
        if (--depth == 0)
            retired.clear();
        PoolsMgr::Reset(msg);
    }
};

} // namespace

MessageCenter::MessageCenter() {
    Inst_ = this;
    Changed();
}

MessageCenter::~MessageCenter() {
    OnUpdate(0);
    if (Inst_ == this)
        Inst_ = nullptr;
}

void MessageCenter::Changed() {
    MessagerBase::Changed();
}

void MessageCenter::ResetMgr() {
    Msgr_.clear();
    Changed();
}

bool MessageCenter::OnUpdate(int /*tick*/) {
    while (!RecycleData_.empty())
        PoolsMgr::Reset(RecycleData_.pop_front());
    return true;
}

void MessageCenter::BindMessger(MessagerBase* mgr) {
    Msgr_.push_back(mgr);
    Changed();
}

void MessageCenter::UnBindMessger(MessagerBase* mgr) {
    auto it = std::find(Msgr_.begin(), Msgr_.end(), mgr);
    if (it != Msgr_.end()) {
        Msgr_.erase(it);
        Changed();
    }
}

void MessageCenter::BindMessger_(MessagerBase* mgr) {
    if (Inst_ == nullptr) {
        eng::LogWarning("MessageCenter: no bus yet, a messager was not registered");
        return;
    }
    Inst_->BindMessger(mgr);
}

void MessageCenter::UnBindMessger_(MessagerBase* mgr) {
    if (Inst_ != nullptr)
        Inst_->UnBindMessger(mgr);
}

void MessageCenter::Forget_(MessagerBase* mgr) {
    if (Inst_ != nullptr && std::erase(Inst_->Msgr_, mgr) > 0)
        Changed();
}

IMsgRst* MessageCenter::SendMessage(IMsg* msg, bool needCbValue) {
    if (msg == nullptr)
        return nullptr;
    if (Inst_ == nullptr) {
        PoolsMgr::Reset(msg);
        return nullptr;
    }
    return Inst_->FindMessager(msg, needCbValue);
}

const MessageCenter::Route& MessageCenter::RouteFor(std::uint16_t id) {
    Route& route = id < lowRoutes_.size() ? lowRoutes_[id] : highRoutes_[id];
    const std::uint64_t now = MessagerBase::Generation();
    if (route.generation != now) {
        route.hits.clear();
        for (std::size_t i = 0; i < Msgr_.size(); ++i) {
            const MsgHandler* handler = nullptr;
            if (Msgr_[i]->TryValue(id, handler))
                route.hits.push_back({i, handler});
        }
        route.generation = now;
    }
    return route;
}

IMsgRst* MessageCenter::Run(const MsgHandler& handler, IMsg* msg, bool needCbValue) {
    IMsgRst* result = handler(msg);
    if (!needCbValue) {
        // The handler's own result still goes back to its pool with the others.
        if (result != nullptr)
            RecycleData_.push_back(result);
        result = MsgRstInt::Get(0);
    }
    if (result != nullptr)
        RecycleData_.push_back(result);
    return result;
}

IMsgRst* MessageCenter::FindMessager(IMsg* msg, bool needCbValue) {
    ++MessagerBase::dispatchDepth_;
    DispatchScope scope{msg, MessagerBase::dispatchDepth_, MessagerBase::retired_};
    const std::uint16_t id = ToValue(msg->ID_);
    IMsgRst* current = nullptr;

    // Every messager with a handler runs in registration order. The route lists them as long as
    // nothing changes; once a handler changes handlers or registrations (the controller creates
    // a whole group of managers from inside one), the walk goes on over the registration list
    // itself, its length read again before every step, so messagers registered meanwhile are
    // asked in this same walk.
    const Route& route = RouteFor(id);
    const std::uint64_t generation = route.generation;
    std::size_t next = 0;
    bool changed = false;
    for (std::size_t h = 0; h < route.hits.size(); ++h) {
        const Route::Hit hit = route.hits[h];
        current = Run(*hit.handler, msg, needCbValue);
        next = hit.index + 1;
        if (MessagerBase::Generation() != generation) {
            changed = true; // the route may be stale, even rebuilt by a nested send
            break;
        }
    }
    if (!changed)
        return current;
    for (std::size_t i = next; i < Msgr_.size(); ++i) {
        const MsgHandler* handler = nullptr;
        if (Msgr_[i]->TryValue(id, handler))
            current = Run(*handler, msg, needCbValue);
    }
    return current;
}

} // namespace mivo
