#include "core/MessageCenter.h"

#include "core/MessagerBase.h"
#include "core/MsgResults.h"
#include "data/PoolsMgr.h"
#include "engine/Log.h"

#include <algorithm>

namespace mivo {

namespace {

// Hands the message back to its pool when the dispatch ends, also when a handler throws.
struct RecycleOnExit {
    IMsg* msg;
    ~RecycleOnExit() { PoolsMgr::Reset(msg); }
};

} // namespace

MessageCenter::MessageCenter() {
    Inst_ = this;
}

MessageCenter::~MessageCenter() {
    OnUpdate(0);
    if (Inst_ == this)
        Inst_ = nullptr;
}

void MessageCenter::ResetMgr() {
    Msgr_.clear();
}

bool MessageCenter::OnUpdate(int /*tick*/) {
    while (!RecycleData_.empty())
        PoolsMgr::Reset(RecycleData_.pop_front());
    return true;
}

void MessageCenter::BindMessger(MessagerBase* mgr) {
    Msgr_.push_back(mgr);
}

void MessageCenter::UnBindMessger(MessagerBase* mgr) {
    auto it = std::find(Msgr_.begin(), Msgr_.end(), mgr);
    if (it != Msgr_.end())
        Msgr_.erase(it);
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
    if (Inst_ != nullptr)
        std::erase(Inst_->Msgr_, mgr);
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

IMsgRst* MessageCenter::FindMessager(IMsg* msg, bool needCbValue) {
    RecycleOnExit recycle{msg};
    IMsgRst* current = nullptr;
    const std::uint16_t id = ToValue(msg->ID_);
    // The length is read again before every step: a handler may register messagers (the
    // controller creates a whole group from inside one), and those are asked in this walk.
    for (std::size_t i = 0; i < Msgr_.size(); ++i) {
        const MsgHandler* handler = nullptr;
        if (!Msgr_[i]->TryValue(id, handler))
            continue;
        // The handler runs from a copy because it may rebind or unbind its own messager.
        const MsgHandler call = *handler;
        current = call(msg);
        if (!needCbValue) {
            // The handler's own result still goes back to its pool with the others.
            if (current != nullptr)
                RecycleData_.push_back(current);
            current = MsgRstInt::Get(0);
        }
        if (current != nullptr)
            RecycleData_.push_back(current);
    }
    return current;
}

} // namespace mivo
