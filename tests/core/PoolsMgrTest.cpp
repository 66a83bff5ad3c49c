/*
 * Checks the object pools behind the message records: Get lends an instance, Reset clears it and
 * queues it for reuse, and ClearAll destroys the idle ones. Pools own what they construct, so a
 * lent pointer stays valid until its return, and afterwards for as long as the pool keeps it.
 * Tests watch this through the pool's counters and the counters in Item. The edge cases are a
 * double return, a null, a foreign instance, a type without a pool and a full queue.
 */
#include "core/PoolsMgr.h"

#include "engine/Log.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace mivo {
namespace {

// Pools are process-wide, so every test pools a type of its own, starts from an empty queue
// and counts from where the pool stood.
template <int Tag> struct Item : IPool {
    int value = 0;
    int resets = 0;
    // Each Tag gets its own counter. It is never set back, so tests compare against a value read
    // beforehand.
    inline static int disposed = 0;
    void Reset() override {
        value = 0;
        ++resets;
    }
    void Dispose() override { ++disposed; }
};

// Collects engine warnings for as long as it lives. The listener captures this, so the object has
// to stay where it was built, and the destructor must remove the listener before seen disappears.
struct Warnings {
    Warnings() {
        handle = eng::LogStream::AddListener(
            [this](std::string_view message, std::string_view, eng::LogKind kind) {
                // The message is a view, so its text is copied into a string to outlast the
                // callback.
                if (kind == eng::LogKind::Warning)
                    seen.emplace_back(message);
            });
    }
    ~Warnings() { eng::LogStream::RemoveListener(handle); }
    int handle;
    std::vector<std::string> seen;
};

TEST(PoolsMgr, ConstructsOnEmptyPoolAndHandsTheReturnedInstanceOutAgain) {
    using T = Item<1>;
    // An empty queue forces the next Get to construct. CreateCount is read afterwards as a
    // baseline.
    PoolsMgr::Pool<T>().ClearAll();
    const int created = PoolsMgr::Pool<T>().CreateCount;
    T* first = PoolsMgr::Get<T>();
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->Reseted_);
    EXPECT_EQ(PoolsMgr::Pool<T>().CreateCount, created + 1);

    first->value = 42;
    PoolsMgr::Reset(first);
    EXPECT_TRUE(first->Reseted_);
    EXPECT_EQ(first->value, 0) << "Reset clears the instance";

    T* again = PoolsMgr::Get<T>();
    EXPECT_EQ(again, first);
    EXPECT_FALSE(again->Reseted_);
    EXPECT_EQ(PoolsMgr::Pool<T>().CreateCount, created + 1) << "reuse constructs nothing";
    PoolsMgr::Reset(again);
}

TEST(PoolsMgr, QueuesAnInstanceReturnedTwiceOnlyOnce) {
    using T = Item<2>;
    PoolsMgr::Pool<T>().ClearAll();
    T* item = PoolsMgr::Get<T>();
    PoolsMgr::Reset(item);
    PoolsMgr::Reset(item);
    EXPECT_EQ(item->resets, 2) << "the instance is cleared each time";
    // A second entry would let two callers hold the same instance, which the two Gets below rule
    // out.
    EXPECT_EQ(PoolsMgr::Pool<T>().QueueCount(), 1U);

    T* a = PoolsMgr::Get<T>();
    T* b = PoolsMgr::Get<T>();
    EXPECT_EQ(a, item);
    EXPECT_NE(b, item) << "the second Get must not hand out the same instance again";
    PoolsMgr::Reset(a);
    PoolsMgr::Reset(b);
}

TEST(PoolsMgr, HandsBackReturnedInstancesInReturnOrder) {
    using T = Item<3>;
    PoolsMgr::Pool<T>().ClearAll();
    T* a = PoolsMgr::Get<T>();
    T* b = PoolsMgr::Get<T>();
    T* c = PoolsMgr::Get<T>();
    // Returned as b, c, a, unlike the order of creation, so first-in first-out reuse can be told
    // from creation order and from last-in first-out.
    PoolsMgr::Reset(b);
    PoolsMgr::Reset(c);
    PoolsMgr::Reset(a);
    EXPECT_EQ(PoolsMgr::Get<T>(), b);
    EXPECT_EQ(PoolsMgr::Get<T>(), c);
    EXPECT_EQ(PoolsMgr::Get<T>(), a);
}

TEST(PoolsMgr, IgnoresNull) {
    Warnings warnings;
    PoolsMgr::Reset(nullptr);
    EXPECT_TRUE(warnings.seen.empty());
}

TEST(PoolsMgr, LogsAndLeavesAloneAnInstanceWhoseTypeHasNoPool) {
    Warnings warnings;
    // Must remain the sole use of Item<4>: any Pool or Get call for it would create the pool whose
    // absence is tested.
    Item<4> stray;
    stray.value = 7;
    PoolsMgr::Reset(&stray);
    ASSERT_EQ(warnings.seen.size(), 1U);
    EXPECT_EQ(warnings.seen[0].rfind("pools not have type list ", 0), 0U) << warnings.seen[0];
    EXPECT_NE(warnings.seen[0].find("Item<4>"), std::string::npos) << "names the type: " << warnings.seen[0];
    // The value survives because an instance with no pool is not cleared, unlike the outsider in
    // the next test, whose type does have one.
    EXPECT_EQ(stray.value, 7);
    EXPECT_FALSE(stray.Reseted_);
    EXPECT_EQ(PoolsMgr::inst().Find(typeid(Item<4>)), nullptr) << "returning creates no pool";
}

TEST(PoolsMgr, NeverQueuesAnInstanceItDidNotConstruct) {
    using T = Item<5>;
    PoolsMgr::Pool<T>().ClearAll();
    // Makes sure the pool exists and owns an instance, so the outsider is turned away for its
    // origin and not for its type.
    T* pooled = PoolsMgr::Get<T>();
    T outsider;
    outsider.value = 3;
    PoolsMgr::Reset(&outsider);
    EXPECT_EQ(outsider.value, 0) << "it is still cleared";
    EXPECT_EQ(PoolsMgr::Pool<T>().QueueCount(), 0U);
    EXPECT_NE(PoolsMgr::Get<T>(), &outsider);
    PoolsMgr::Reset(pooled);
}

TEST(PoolsMgr, DisposesWhatAFullPoolCannotKeep) {
    using T = Item<6>;
    auto& pool = PoolsMgr::Pool<T>();
    pool.ClearAll();
    // The limit counts idle instances, not lent ones: two can be out at once, but only the first
    // to return is kept.
    PoolsMgr::SetMaxCount<T>(1);
    const int disposed = T::disposed;
    const std::size_t owned = pool.OwnedCount();
    T* a = PoolsMgr::Get<T>();
    T* b = PoolsMgr::Get<T>();
    EXPECT_EQ(pool.OwnedCount(), owned + 2);
    PoolsMgr::Reset(a);
    PoolsMgr::Reset(b); // destroyed: the pool holds one idle instance already
    EXPECT_EQ(T::disposed, disposed + 1);
    EXPECT_EQ(pool.QueueCount(), 1U);
    // Two were added and b was destroyed on return, which leaves one more than at the start.
    EXPECT_EQ(pool.OwnedCount(), owned + 1);
    T* again = PoolsMgr::Get<T>();
    EXPECT_EQ(again, a);
    PoolsMgr::Reset(again);
}

TEST(PoolsMgr, ClearAllDestroysOnlyIdleInstances) {
    using T = Item<7>;
    auto& pool = PoolsMgr::Pool<T>();
    pool.ClearAll();
    const int disposed = T::disposed;
    T* lent = PoolsMgr::Get<T>();
    T* idle = PoolsMgr::Get<T>();
    // Taken while both are lent, so it counts them both; clearing must lower it by exactly the
    // idle one.
    const std::size_t owned = pool.OwnedCount();
    PoolsMgr::Reset(idle);
    pool.ClearAll();
    EXPECT_EQ(T::disposed, disposed + 1);
    EXPECT_EQ(pool.QueueCount(), 0U);
    EXPECT_EQ(pool.OwnedCount(), owned - 1);
    lent->value = 1; // still alive and owned by the pool
    PoolsMgr::Reset(lent);
    // The queue was emptied while lent was out, so its later return makes it the next instance
    // handed out.
    T* again = PoolsMgr::Get<T>();
    EXPECT_EQ(again, lent);
    PoolsMgr::Reset(again);
}

} // namespace
} // namespace mivo
