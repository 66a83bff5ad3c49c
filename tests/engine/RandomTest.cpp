/*
 * Checks the engine's random numbers, which come from one generator state shared by all callers:
 * each test seeds it first, so its draws repeat from run to run. Integer ranges leave out their
 * upper end, while float ranges may reach both bounds.
 */
#include "engine/Random.h"

#include <gtest/gtest.h>
#include <set>
#include <vector>

TEST(Random, TheSameSeedGivesTheSameNumbers) {
    std::vector<int> first;
    std::vector<int> second;
    first.reserve(20);
    second.reserve(20);
    eng::Random::InitState(7);
    for (int i = 0; i < 20; ++i)
        first.push_back(eng::Random::Range(0, 1000));
    eng::Random::InitState(7);
    for (int i = 0; i < 20; ++i)
        second.push_back(eng::Random::Range(0, 1000));
    EXPECT_EQ(first, second);
}

TEST(Random, WholeNumbersCoverTheRangeWithoutItsEnd) {
    eng::Random::InitState(1);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int v = eng::Random::Range(45, 66);
        ASSERT_GE(v, 45);
        ASSERT_LT(v, 66);
        seen.insert(v);
    }
    // 66 - 45 leaves 21 possible values, 45 to 65. The 2000 draws must hit them all, so a range
    // cut short at either end fails here.
    EXPECT_EQ(seen.size(), 21u);
    EXPECT_EQ(eng::Random::Range(3, 3), 3);
    // A reversed integer range gives its first bound instead of failing.
    EXPECT_EQ(eng::Random::Range(5, 2), 5);
}

TEST(Random, FloatsStayWithinTheirBoundsInEitherOrder) {
    eng::Random::InitState(2);
    for (int i = 0; i < 2000; ++i) {
        const float v = eng::Random::Range(-200.0f, 200.0f);
        ASSERT_GE(v, -200.0f);
        ASSERT_LE(v, 200.0f);
        const float w = eng::Random::Range(1.0f, -1.0f);
        ASSERT_GE(w, -1.0f);
        ASSERT_LE(w, 1.0f);
        const float u = eng::Random::Value();
        ASSERT_GE(u, 0.0f);
        ASSERT_LE(u, 1.0f);
    }
    EXPECT_EQ(eng::Random::Range(2.5f, 2.5f), 2.5f);
}
