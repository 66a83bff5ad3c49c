/*
 * Feeds query strings to ParseFaceQuery and checks that it returns either a complete FaceQuery or
 * a FieldError naming the parameter at fault. Most tests use the seeded kind through one helper
 * with fixed limits; the described kind, which takes a format but no seed, is called directly. The
 * last test passes parsed queries on to CanonicalQuery, which has to give equal text for equal
 * pictures however the query was spelt.
 */
#include "app/FaceQuery.h"

#include "app/FaceSeeds.h"

#include <gtest/gtest.h>

namespace mivo {
namespace {

// The two numbers are the size used when the query names none, 256, and the largest size accepted,
// 1024. The expectations below depend on both.
std::variant<FaceQuery, FieldError> Seeded(std::string_view query) {
    return ParseFaceQuery(query, QueryKind::Seeded, FaceFormat::Png, 256, 1024);
}

TEST(FaceQuery, ReadsEveryParameterOfASeededAddress) {
    const auto parsed = Seeded("seed=7&size=512&sex=f&transparent=1");
    ASSERT_TRUE(std::holds_alternative<FaceQuery>(parsed)) << std::get<FieldError>(parsed).message;
    const FaceQuery& query = std::get<FaceQuery>(parsed);
    EXPECT_EQ(query.seed, 7u);
    EXPECT_EQ(query.sex, SexChoice::Female);
    EXPECT_EQ(query.picture, (FacePicture{512, FaceFormat::Png, true}));

    const auto defaults = std::get<FaceQuery>(Seeded("seed=7"));
    EXPECT_EQ(defaults.sex, SexChoice::Any);
    EXPECT_EQ(defaults.picture, (FacePicture{256, FaceFormat::Png, false}));
}

TEST(FaceQuery, TakesAnyTextAsASeedAsBrowsersEncodeIt) {
    // "%C3%A9" is the UTF-8 form of é and "+" stands for a blank, so the seed text is "Année Li".
    // It is decoded before ParseSeed sees it.
    const auto named = std::get<FaceQuery>(Seeded("seed=Ann%C3%A9e+Li"));
    EXPECT_EQ(named.seed, *ParseSeed("Année Li"));
    EXPECT_NE(named.seed, std::get<FaceQuery>(Seeded("seed=Annee+Li")).seed);
    // A number is its own seed, whatever its leading zeros.
    EXPECT_EQ(std::get<FaceQuery>(Seeded("seed=007")).seed, 7u);
    // This is 2^64 - 1, the largest number a 64-bit seed can hold.
    EXPECT_EQ(std::get<FaceQuery>(Seeded("seed=18446744073709551615")).seed, 18446744073709551615u);
}

TEST(FaceQuery, NamesTheParameterAtFault) {
    struct Case {
        std::string_view query;
        std::string_view field;
        std::string_view says;
    };
    // Sizes 15 and 1025 sit one step outside the range 16 to 1024. "2e2" and "-300" are refused as
    // not being whole numbers, before any range counts. A repeated parameter is an error rather
    // than the last one winning.
    const Case cases[] = {
        {"", "seed", "seed is required"},
        {"size=64", "seed", "seed is required"},
        {"seed=", "seed", "seed must be"},
        {"seed=7&size=99999", "size", "from 16 to 1024"},
        {"seed=7&size=15", "size", "from 16 to 1024"},
        {"seed=7&size=1025", "size", "from 16 to 1024"},
        {"seed=7&size=2e2", "size", "whole number"},
        {"seed=7&size=-300", "size", "whole number"},
        {"seed=7&size=", "size", "whole number"},
        {"seed=7&sex=x", "sex", "m, f or any"},
        {"seed=7&transparent=maybe", "transparent", "1, true, 0 or false"},
        {"seed=7&seed=8", "seed", "more than once"},
        {"seed=7&format=svg", "format", "unknown parameter"},
        {"seed=7&colour=red", "colour", "takes seed, sex, size, transparent"},
        {"seed=%zz", "seed", "broken percent escape"},
        {"seed=7%", "seed", "broken percent escape"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        const auto parsed = Seeded(c.query);
        ASSERT_TRUE(std::holds_alternative<FieldError>(parsed));
        EXPECT_EQ(std::get<FieldError>(parsed).field, c.field);
        EXPECT_NE(std::get<FieldError>(parsed).message.find(c.says), std::string::npos)
            << std::get<FieldError>(parsed).message;
    }
}

TEST(FaceQuery, ADescribedFaceTakesItsFormatButNoSeed) {
    const auto svg = ParseFaceQuery("format=svg&size=64", QueryKind::Described, FaceFormat::Png, 256, 1024);
    ASSERT_TRUE(std::holds_alternative<FaceQuery>(svg));
    EXPECT_EQ(std::get<FaceQuery>(svg).picture, (FacePicture{64, FaceFormat::Svg, false}));
    EXPECT_TRUE(std::holds_alternative<FaceQuery>(
        ParseFaceQuery("", QueryKind::Described, FaceFormat::Png, 256, 1024)));
    // The same "seed=7" that the seeded kind requires is an error here, and the error names the
    // seed.
    const auto seeded = ParseFaceQuery("seed=7", QueryKind::Described, FaceFormat::Png, 256, 1024);
    ASSERT_TRUE(std::holds_alternative<FieldError>(seeded));
    EXPECT_EQ(std::get<FieldError>(seeded).field, "seed");
}

TEST(FaceQuery, TwoQueriesShareACanonicalFormExactlyWhenTheyAskForOnePicture) {
    // std::get throws when the query was refused, so a spelling that no longer parses fails the
    // test instead of comparing errors.
    const auto canonical = [](std::string_view query) {
        return CanonicalQuery(std::get<FaceQuery>(Seeded(query)));
    };
    // The order of parameters, an empty part between two "&", leading zeros and a default written
    // out must all vanish in the canonical form.
    EXPECT_EQ(canonical("seed=7&size=256"), canonical("size=256&&seed=007&transparent=0"));
    EXPECT_EQ(canonical("seed=7"), canonical("seed=7&sex=any&size=256"));
    EXPECT_NE(canonical("seed=7"), canonical("seed=8"));
    EXPECT_NE(canonical("seed=7"), canonical("seed=7&size=257"));
    EXPECT_NE(canonical("seed=7"), canonical("seed=7&sex=m"));
    // A bare "transparent" without a value parses and counts as switched on, so it differs from
    // the default.
    EXPECT_NE(canonical("seed=7"), canonical("seed=7&transparent"));
}

} // namespace
} // namespace mivo
