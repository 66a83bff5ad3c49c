#pragma once

#include "core/IPool.h"
#include "core/RingQueue.h"

#include <cstddef>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace mivo {

/// The pool of one type: owns every instance it constructed and keeps the idle ones in a
/// first-in-first-out queue, so that reuse spreads evenly over the instances.
class PoolBase {
public:
    static constexpr int DefaultMaxCount = 30000;

    explicit PoolBase(std::type_index pooledType);
    PoolBase(const PoolBase&) = delete;
    PoolBase& operator=(const PoolBase&) = delete;
    virtual ~PoolBase();

    /// Hands out the oldest idle instance, or a new one when none is idle.
    virtual IPool* Get() = 0;
    /// Takes an instance back: clears it and queues it, unless it is queued already; a full
    /// pool destroys it instead.
    virtual void Reset(IPool* item);
    /// Destroys every idle instance.
    virtual void ClearAll();

    /// Idle instances currently queued.
    std::size_t QueueCount() const { return queue.size(); }
    /// Instances this pool owns, idle or lent out.
    std::size_t OwnedCount() const { return owned_.size(); }
    /// True when this pool constructed `item` and still owns it.
    bool Owns(const IPool* item) const { return item != nullptr && item->pool_ == this; }

    /// The most idle instances kept.
    int maxCount = DefaultMaxCount;
    /// How many instances this pool has constructed.
    int CreateCount = 0;
    /// The pooled type.
    const std::type_index type;

protected:
    /// The oldest idle instance, marked lent out, or null when none is idle.
    IPool* TakeIdle() {
        if (queue.empty())
            return nullptr;
        IPool* item = queue.pop_front();
        item->Reseted_ = false;
        return item;
    }
    /// Takes ownership of a newly constructed instance and counts it.
    IPool* Adopt(std::unique_ptr<IPool> item);

private:
    void Destroy(IPool* item);

    RingQueue<IPool*> queue;
    std::vector<std::unique_ptr<IPool>> owned_;
};

/// The pool of a type that is constructed with its parameterless constructor.
template <class T> class PoolsGeneral final : public PoolBase {
public:
    PoolsGeneral() : PoolBase(typeid(T)) {}

    IPool* Get() override { return GetTyped(); }

    /// Get with the pooled type's own pointer.
    T* GetTyped() {
        IPool* item = TakeIdle();
        if (item == nullptr)
            item = Adopt(std::make_unique<T>());
        return static_cast<T*>(item);
    }
};

/// The registry of pools, one per concrete type, created on first use.
class PoolsMgr {
public:
    /// The registry (never destroyed, so pooled instances outlive every static user).
    static PoolsMgr& inst();

    /// Takes an instance of T from its pool, creating the pool on first use.
    template <class T> static T* Get() { return Pool<T>().GetTyped(); }
    /// Returns an instance to the pool of its type; null is ignored. An instance whose type
    /// has no pool is logged ("pools not have type list ...") and left alone.
    static void Reset(IPool* pools) {
        if (pools == nullptr)
            return;
        // An instance knows the pool that made it, which is the pool of its type; the lookup
        // by type is needed only for instances constructed elsewhere.
        if (pools->pool_ != nullptr)
            pools->pool_->Reset(pools);
        else
            inst().ResetValue(pools);
    }
    /// Sets how many idle instances of T are kept.
    template <class T> static void SetMaxCount(int Count) { Pool<T>().maxCount = Count; }

    /// The pool of T, created on first use (the lookup is done once per type).
    template <class T> static PoolsGeneral<T>& Pool() {
        static PoolsGeneral<T>* const pool = &inst().GetValue<T>();
        return *pool;
    }
    /// The pool of a type, or null when none was created.
    PoolBase* Find(std::type_index type) const;
    /// Readable name of a type for messages.
    static std::string TypeName(std::type_index type);

private:
    PoolsMgr() = default;
    template <class T> PoolsGeneral<T>& GetValue() {
        auto& slot = dic[typeid(T)];
        if (!slot)
            slot = std::make_unique<PoolsGeneral<T>>();
        return static_cast<PoolsGeneral<T>&>(*slot);
    }
    void ResetValue(IPool* pools);

    std::unordered_map<std::type_index, std::unique_ptr<PoolBase>> dic;
};

} // namespace mivo
