/*
 * Pins how seeds come about: BatchFaceSeed derives one from a batch and an index, and ParseSeed
 * reads one from text. Changing either mapping would give existing seeds other faces, hence the
 * fixed values.
 */
#include "app/FaceSeeds.h"

#include "face/SeededRandom.h"

#include <gtest/gtest.h>
#include <set>

namespace mivo {
namespace {

TEST(FaceSeeds, GiveEveryFaceOfABatchItsOwnSeedAndKeepThemAcrossVersions) {
    // Fixed values: a batch rendered by a later version on another machine names the same faces.
    EXPECT_EQ(BatchFaceSeed(7, 0), 0x64bf61b512ffabe7ULL);
    EXPECT_EQ(BatchFaceSeed(7, 1), 0x7716da39cba275b2ULL);

    std::set<std::uint64_t> seeds;
    for (std::uint64_t batch : {0ULL, 1ULL, 7ULL, 8ULL})
        for (std::uint64_t index = 0; index < 1000; ++index)
            seeds.insert(BatchFaceSeed(batch, index));
    // Four batches of 1000 indices each; the set drops duplicates, so one collision would leave
    // fewer than 4000.
    EXPECT_EQ(seeds.size(), 4000u) << "neighbouring batches share no face";
}

TEST(FaceSeeds, ReadNumbersAsThemselvesAndOtherTextsAsTheirHash) {
    EXPECT_EQ(ParseSeed("7"), 7u);
    EXPECT_EQ(ParseSeed("0"), 0u);
    EXPECT_EQ(ParseSeed("alice"), SeededRandom::Fnv1a("alice"));
    EXPECT_EQ(ParseSeed("-7"), SeededRandom::Fnv1a("-7"));
    // This is 2^64, one more than fits, so it is hashed as text instead of wrapping to 0.
    EXPECT_EQ(ParseSeed("18446744073709551616"), SeededRandom::Fnv1a("18446744073709551616"));
    EXPECT_FALSE(ParseSeed(""));
    EXPECT_FALSE(ParseSeed(std::string(MaxSeedText + 1, 'x')));
    EXPECT_TRUE(ParseSeed(std::string(MaxSeedText, 'x')));
}

} // namespace
} // namespace mivo
