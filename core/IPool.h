#pragma once

#include <cstddef>
#include <typeindex>
#include <typeinfo>

namespace mivo {

class PoolBase;

/// An object that lives in a pool of idle instances instead of being destroyed (messages,
/// results, floating texts, flyers). The pool that constructed an instance owns it for good;
/// whoever holds it borrows it until it goes back with PoolsMgr::Reset.
class IPool {
public:
    IPool() = default;
    IPool(const IPool&) = delete;
    IPool& operator=(const IPool&) = delete;
    virtual ~IPool() = default;

    /// The concrete type of the instance: the key of its pool.
    virtual std::type_index PoolType_() const { return typeid(*this); }
    /// Returns the instance to a neutral state for reuse.
    virtual void Reset() = 0;
    /// Releases what the instance holds for good; called when its pool is full and the
    /// instance is about to be destroyed.
    virtual void Dispose() {}

    /// True while the instance lies idle in its pool.
    bool Reseted_ = false;

private:
    friend class PoolBase;
    friend class PoolsMgr;
    PoolBase* pool_ = nullptr; // the pool that constructed and owns this instance
    std::size_t slot_ = 0;     // its position in that pool's list of owned instances
};

} // namespace mivo
