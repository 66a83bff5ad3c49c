/*
 * Keeps each pooled object owned by the pool that built it, while a queue of raw pointers tracks
 * the idle ones. Adopt writes the pool and slot into the instance, Reset clears it and then queues
 * or destroys it, and Destroy uses the slot to erase it without a search. PoolsMgr's lookup by
 * type serves instances that carry no pool pointer.
 */
#include "core/PoolsMgr.h"

#include "engine/Log.h"

#include <cstdlib>
#include <cxxabi.h>

namespace mivo {

PoolBase::PoolBase(std::type_index pooledType) : type(pooledType) {}

PoolBase::~PoolBase() = default;

IPool* PoolBase::Adopt(std::unique_ptr<IPool> item) {
    IPool* raw = item.get();
    raw->pool_ = this;
    raw->slot_ = owned_.size();
    raw->Reseted_ = false;
    owned_.push_back(std::move(item));
    ++CreateCount;
    return raw;
}

void PoolBase::Reset(IPool* item) {
    item->Reset();
    // A repeated return is cleared again but stops here, so the queue never holds one instance
    // twice.
    if (item->Reseted_)
        return;
    // Only instances this pool constructed may be queued: anything else belongs to whoever
    // made it, and queuing it would hand out an object the pool cannot keep alive.
    if (!Owns(item))
        return;
    if (static_cast<int>(queue.size()) >= maxCount) {
        item->Dispose();
        Destroy(item);
        return;
    }
    item->Reseted_ = true;
    queue.push_back(item);
}

void PoolBase::ClearAll() {
    while (!queue.empty()) {
        IPool* item = queue.pop_front();
        item->Dispose();
        Destroy(item);
    }
}

// The item must already be out of the queue, or a dangling pointer would stay there. The last
// element fills the gap: with 5 owned, destroying slot 1 moves slot 4 there and renumbers it.
void PoolBase::Destroy(IPool* item) {
    const std::size_t slot = item->slot_;
    if (slot != owned_.size() - 1) {
        owned_[slot] = std::move(owned_.back());
        owned_[slot]->slot_ = slot;
    }
    owned_.pop_back();
}

PoolsMgr& PoolsMgr::inst() {
    static PoolsMgr* const instance = new PoolsMgr();
    return *instance;
}

void PoolsMgr::ResetValue(IPool* pools) {
    PoolBase* pool = Find(pools->PoolType_());
    if (pool == nullptr) {
        eng::LogWarning("pools not have type list " + TypeName(pools->PoolType_()));
        return;
    }
    pool->Reset(pools);
}

PoolBase* PoolsMgr::Find(std::type_index type) const {
    auto it = dic.find(type);
    return it == dic.end() ? nullptr : it->second.get();
}

std::string PoolsMgr::TypeName(std::type_index type) {
    int status = 0;
    // The demangler allocates its result with malloc, hence the free below; on failure the raw
    // name is used.
    char* readable = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && readable != nullptr ? readable : type.name();
    std::free(readable);
    return name;
}

} // namespace mivo
