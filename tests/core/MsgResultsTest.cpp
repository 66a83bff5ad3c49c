/*
 * Checks how pooled result records answer when read as a 64-bit integer, a 32-bit integer, a bool,
 * a string or a float. A record comes from a static getter, is read through the IMsgRst views and
 * goes back with PoolsMgr::Reset. Pools outlive a single test, so the recycling test empties the
 * string pool first to know which instance the next Get must return. A view that a type lacks has
 * to throw NotImplementedError rather than give a default.
 */
#include "core/MsgResults.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <string>

namespace mivo {
namespace {

struct Views {
    const char* name;
    std::function<IMsgRst*()> make;
    std::int64_t l;
    std::int32_t i;
    bool b;
    std::string s;
    // False for results whose F_ must throw; f is then not compared.
    bool hasF;
    float f;
};

TEST(MsgResults, ReadTheirValueThroughEveryView) {
    // B_ depends on the stored type: int 2 reads false and int 1 true, yet long 2 reads true.
    // Narrowing differs too: long 0x100000005 gives I_ 5, its low 32 bits, while float 1e10 stops
    // at the int32 maximum. Fractions are cut toward zero, so -2.7 gives -2.
    const Views cases[] = {
        {"int 2", [] { return MsgRstInt::Get(2); }, 2, 2, false, "2", true, 2.0f},
        {"int 1", [] { return MsgRstInt::One(); }, 1, 1, true, "1", true, 1.0f},
        {"int -7", [] { return MsgRstInt::Get(-7); }, -7, -7, false, "-7", true, -7.0f},
        {"long 2", [] { return MsgRstLong::Get(2); }, 2, 2, true, "2", true, 2.0f},
        {"long 0", [] { return MsgRstLong::Get(0); }, 0, 0, false, "0", true, 0.0f},
        {"long above 32 bits", [] { return MsgRstLong::Get(0x100000005LL); }, 0x100000005LL, 5, true,
         "4294967301", true, 4294967301.0f},
        {"float 2.7", [] { return MsgRstFloat::Get(2.7f); }, 2, 2, false, "2.7", true, 2.7f},
        {"float -2.7", [] { return MsgRstFloat::Get(-2.7f); }, -2, -2, false, "-2.7", true, -2.7f},
        {"float 1", [] { return MsgRstFloat::One(); }, 1, 1, true, "1", true, 1.0f},
        {"float 1/3", [] { return MsgRstFloat::Get(1.0f / 3.0f); }, 0, 0, false, "0.3333333", true,
         1.0f / 3.0f},
        {"float 1e10", [] { return MsgRstFloat::Get(1e10f); }, 10000000000LL,
         std::numeric_limits<std::int32_t>::max(), false, "1e+10", true, 1e10f},
        {"bool true", [] { return MsgRstBool::Get(true); }, 1, 1, true, "True", false, 0},
        {"bool false", [] { return MsgRstBool::Get(false); }, 0, 0, false, "False", false, 0},
        {"string x", [] { return MsgRstStr::Get("x"); }, 0, 0, false, "x", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        IMsgRst* r = c.make();
        EXPECT_EQ(r->L_(), c.l);
        EXPECT_EQ(r->I_(), c.i);
        EXPECT_EQ(r->B_(), c.b);
        EXPECT_EQ(r->S_(), c.s);
        if (c.hasF) {
            EXPECT_FLOAT_EQ(r->F_(), c.f);
        } else {
            EXPECT_THROW(r->F_(), NotImplementedError);
        }
        PoolsMgr::Reset(r);
    }
}

// Casting a NaN to an integer is undefined in C++, so the views need a defined answer of their
// own, and that answer is zero.
TEST(MsgResults, FloatViewsOfANaNReadZero) {
    auto* r = MsgRstFloat::Get(std::nanf(""));
    EXPECT_EQ(r->I_(), 0);
    EXPECT_EQ(r->L_(), 0);
    EXPECT_FALSE(r->B_());
    PoolsMgr::Reset(r);
}

TEST(MsgResults, TaskListSupportsNoView) {
    auto* r = MsgRstListTaskData::Get({});
    EXPECT_THROW(r->L_(), NotImplementedError);
    EXPECT_THROW(r->I_(), NotImplementedError);
    EXPECT_THROW(r->B_(), NotImplementedError);
    EXPECT_THROW(r->S_(), NotImplementedError);
    EXPECT_THROW(r->F_(), NotImplementedError);
    PoolsMgr::Reset(r);
}

TEST(MsgResults, OneAndZeroAreFreshRecordsEachTime) {
    MsgRstInt* a = MsgRstInt::One();
    MsgRstInt* b = MsgRstInt::One();
    EXPECT_NE(a, b);
    // Were One() a shared constant, the write to a below would also change b.
    a->Result_ = 5;
    EXPECT_EQ(b->I_(), 1);
    MsgRstFloat* z1 = MsgRstFloat::Zero();
    MsgRstFloat* z2 = MsgRstFloat::Zero();
    EXPECT_NE(z1, z2);
    for (IMsgRst* r : std::initializer_list<IMsgRst*>{a, b, z1, z2})
        PoolsMgr::Reset(r);
}

TEST(MsgResults, ARecycledResultIsClearedAndServesTheNextGet) {
    PoolsMgr::Pool<MsgRstStr>().ClearAll();
    MsgRstStr* r = MsgRstStr::Get("hello");
    PoolsMgr::Reset(r);
    // The idle instance is still owned by the pool, so reading r after its return is valid here.
    EXPECT_TRUE(r->Reseted_);
    EXPECT_EQ(r->S_(), "");
    MsgRstStr* again = MsgRstStr::Get("next");
    EXPECT_EQ(again, r);
    EXPECT_EQ(again->S_(), "next");
    PoolsMgr::Reset(again);
}

} // namespace
} // namespace mivo
