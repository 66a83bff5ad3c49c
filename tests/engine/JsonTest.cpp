/*
 * Checks how records become JSON text and how text from outside is read back without trusting its
 * shape. Three small record types nest inside each other, a list of faces with lists of parts, and
 * one macro line each gives them their conversions. Reading has two stages that fail differently:
 * ParseJson returns an empty optional for text that is not JSON or nests too deeply, while get
 * throws when valid JSON does not fit the record. The last tests cover the guards beneath this,
 * the nesting limit and the range check on numbers.
 */
#include "engine/Json.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace records {

// A saved face as the store keeps it. Members are declared out of alphabetical order on
// purpose, so that a writer sorting its keys would be caught.
struct SubInfo {
    std::string Names_;
    float X_ = 0;
    float Y_ = 0;
    // The default matters when reading: a text without this key leaves the value at 1, not 0.
    float Size_ = 1;
};
MIVO_JSON_RECORD(SubInfo, Names_, X_, Y_, Size_)

struct SaveInfo {
    std::vector<SubInfo> Info_;
    std::string Time_;
    double TimeNum_ = 0;
    double OrderNumber_ = 0;
    int Sex_ = 1;
};
// The macro knows only the members listed here, so a new member has to be added to the list to be
// stored.
MIVO_JSON_RECORD(SaveInfo, Info_, Time_, TimeNum_, OrderNumber_, Sex_)

// The list wrapper: one plain member.
struct SaveList {
    std::vector<SaveInfo> target;
};
MIVO_JSON_RECORD(SaveList, target)

} // namespace records

TEST(Json, RecordsRoundTripWithTheirStoredKeysInDeclarationOrder) {
    const records::SaveList list{
        {{{{"hair_3", 0.1f, -12.5f, 1.25f}}, "2024-03-05 01 07 09", 1709600829, 1709600000, 0}}};
    const eng::Json json = list;
    // Whole numbers in double members keep a ".0", while the int member is written as a bare 0.
    // That keeps the kind of number visible in the text.
    EXPECT_EQ(eng::DumpJson(json),
              R"({"target":[{"_Info":[{"_Names":"hair_3","_X":0.1,"_Y":-12.5,"_Size":1.25}],)"
              R"("_Time":"2024-03-05 01 07 09","_TimeNum":1709600829.0,)"
              R"("_OrderNumber":1709600000.0,"_Sex":0}]})");

    const auto back = json.get<records::SaveList>();
    ASSERT_EQ(back.target.size(), 1u);
    const records::SaveInfo& face = back.target[0];
    ASSERT_EQ(face.Info_.size(), 1u);
    EXPECT_EQ(face.Info_[0].Names_, "hair_3");
    EXPECT_EQ(face.Info_[0].X_, 0.1f);
    EXPECT_EQ(face.Info_[0].Y_, -12.5f);
    EXPECT_EQ(face.Info_[0].Size_, 1.25f);
    EXPECT_EQ(face.Time_, "2024-03-05 01 07 09");
    EXPECT_EQ(face.TimeNum_, 1709600829.0);
    EXPECT_EQ(face.OrderNumber_, 1709600000.0);
    EXPECT_EQ(face.Sex_, 0);
}

TEST(Json, KeysMoveATrailingUnderscoreToTheFront) {
    EXPECT_EQ(eng::detail::JsonKey("Names_"), "_Names");
    EXPECT_EQ(eng::detail::JsonKey("target"), "target");
    EXPECT_EQ(eng::detail::JsonKey("keys"), "keys");
    // A lone underscore is both the first and the last character, so moving it changes nothing.
    EXPECT_EQ(eng::detail::JsonKey("_"), "_");
}

TEST(Json, FloatsAreWrittenShortestAndReadBackExactly) {
    // The values cover fractions without an exact binary form, negative zero, many digits, a small
    // exponent and a number close to the largest float.
    for (float value : {0.1f, 1.0f / 3.0f, -0.0f, 123456.789f, 1e-7f, 3.4e38f}) {
        SCOPED_TRACE(value);
        const eng::Json json = records::SubInfo{"p", value};
        const auto text = eng::DumpJson(json);
        const auto parsed = eng::ParseJson(text);
        ASSERT_TRUE(parsed);
        EXPECT_EQ(parsed->get<records::SubInfo>().X_, value) << text;
    }
    // Widened to double, 0.2f is about 0.20000000298. The text must show the shortest digits that
    // still give the same float.
    EXPECT_EQ(eng::DumpJson(eng::Json(records::SubInfo{"p", 0.2f})),
              R"({"_Names":"p","_X":0.2,"_Y":0.0,"_Size":1.0})");
}

TEST(Json, ReadingKeepsDefaultsForMissingMembersAndAcceptsWholeNumbers) {
    // 12 is an integer in the text but goes into a float, and the unknown key is passed over
    // without an error.
    const auto parsed = eng::ParseJson(R"({"_Names":"eye_1","_X":12,"extra":"ignored"})");
    ASSERT_TRUE(parsed);
    const auto sub = parsed->get<records::SubInfo>();
    EXPECT_EQ(sub.Names_, "eye_1");
    EXPECT_EQ(sub.X_, 12.0f);
    EXPECT_EQ(sub.Y_, 0.0f);
    EXPECT_EQ(sub.Size_, 1.0f);
    // The reverse case: 1.0 is accepted for an int because it fits.
    const auto face = eng::ParseJson(R"({"_TimeNum":5,"_Sex":1.0})")->get<records::SaveInfo>();
    EXPECT_EQ(face.TimeNum_, 5.0);
    EXPECT_EQ(face.Sex_, 1);
}

TEST(Json, AMemberOfTheWrongTypeIsAnErrorTheCallerCatches) {
    // In turn: a number where text belongs, text where a number belongs, and an array in place of
    // the object.
    for (const char* text : {R"({"_Names":5})", R"({"_X":"far"})", R"([1,2])"}) {
        SCOPED_TRACE(text);
        const auto parsed = eng::ParseJson(text);
        // The text itself is valid JSON, so parsing succeeds and the error comes only from get.
        ASSERT_TRUE(parsed);
        EXPECT_THROW(parsed->get<records::SubInfo>(), nlohmann::json::exception);
    }
    // A number its member cannot hold is wrong too: converting it would be undefined.
    EXPECT_THROW(eng::ParseJson(R"({"_X":1e39})")->get<records::SubInfo>(), nlohmann::json::exception);
    // 1e30 is far out of range; the other two miss the limits of a 32-bit int by exactly one. The
    // largest int itself is accepted below.
    for (const char* text : {R"({"_Sex":1e30})", R"({"_Sex":2147483648})", R"({"_Sex":-2147483649})"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(eng::ParseJson(text)->get<records::SaveInfo>(), nlohmann::json::exception);
    }
    EXPECT_EQ(eng::ParseJson(R"({"_Sex":2147483647})")->get<records::SaveInfo>().Sex_, 2147483647);
}

TEST(Json, ParseGivesNothingForTextThatIsNotJson) {
    for (const char* text : {"", "{", "{\"a\":}", "[1,]", "nul"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(eng::ParseJson(text));
    }
}

TEST(Json, DumpReplacesBrokenUtf8InsteadOfThrowing) {
    const eng::Json json = records::SubInfo{std::string("bad\xff", 4)};
    std::string text;
    EXPECT_NO_THROW(text = eng::DumpJson(json));
    // The byte 0xff never occurs in UTF-8. It is replaced by the three bytes of U+FFFD, and the
    // text before it is kept.
    EXPECT_NE(text.find("bad\xEF\xBF\xBD"), std::string::npos);
}

// Nesting is counted over arrays and objects only, never inside strings or comments, and the
// limit holds at its value and refuses one level more.
TEST(Json, TextsNestingDeeperThanTheLimitAreRefusedBeforeTheyAreParsed) {
    // For example, nested(3) gives "[[[]]]".
    const auto nested = [](int levels) {
        return std::string(static_cast<std::size_t>(levels), '[') +
               std::string(static_cast<std::size_t>(levels), ']');
    };
    EXPECT_TRUE(eng::JsonDepthWithin(nested(eng::MaxJsonDepth)));
    EXPECT_FALSE(eng::JsonDepthWithin(nested(eng::MaxJsonDepth + 1)));
    EXPECT_TRUE(eng::ParseJson(nested(eng::MaxJsonDepth)).has_value());
    EXPECT_FALSE(eng::ParseJson(nested(eng::MaxJsonDepth + 1)).has_value());
    const std::string brackets(200, '[');
    // The escaped quote in the middle must not end the string. If it did, the second run of 200
    // brackets would be counted as nesting.
    EXPECT_TRUE(eng::JsonDepthWithin("{\"a\": \"" + brackets + "\\\"" + brackets + "\"}"));
    EXPECT_TRUE(eng::JsonDepthWithin("// " + brackets + "\n/* " + brackets + " */ {}"));
    // An explicit limit replaces the default. The third bracket already exceeds 2, whether or not
    // anything is closed later.
    EXPECT_FALSE(eng::JsonDepthWithin("[[[", 2));
}

// Numbers from outside convert only when they fit: a conversion out of range is undefined.
TEST(Json, NumbersConvertOnlyWithinTheRangeOfTheirType) {
    // Dereferences the result unchecked, so each text passed in has to be valid JSON.
    const auto json = [](const char* text) { return *eng::ParseJson(text); };
    EXPECT_EQ(eng::JsonNumberAs<int>(json("2147483647")), 2147483647);
    // Written as a subtraction because 2147483648 does not fit an int, and the minus sign would be
    // applied only after the literal.
    EXPECT_EQ(eng::JsonNumberAs<int>(json("-2147483648")), -2147483647 - 1);
    EXPECT_EQ(eng::JsonNumberAs<int>(json("2147483648")), std::nullopt);
    EXPECT_EQ(eng::JsonNumberAs<int>(json("-2147483649")), std::nullopt);
    // The fraction is cut off towards zero, so this still fits, while 2147483648.0 does not.
    EXPECT_EQ(eng::JsonNumberAs<int>(json("2147483647.9")), 2147483647);
    EXPECT_EQ(eng::JsonNumberAs<int>(json("2147483648.0")), std::nullopt);
    EXPECT_EQ(eng::JsonNumberAs<int>(json("1e30")), std::nullopt);
    // The largest unsigned 64-bit value: a plain cast would turn it into -1 instead of refusing
    // it.
    EXPECT_EQ(eng::JsonNumberAs<int>(json("18446744073709551615")), std::nullopt);
    EXPECT_EQ(eng::JsonNumberAs<std::uint8_t>(json("-1")), std::nullopt);
    EXPECT_EQ(eng::JsonNumberAs<float>(json("3.4e38")), 3.4e38f);
    // The largest float is about 3.4028e38, so 3.4e38 fits and 3.5e38 does not.
    EXPECT_EQ(eng::JsonNumberAs<float>(json("3.5e38")), std::nullopt);
    EXPECT_EQ(eng::JsonNumberAs<double>(json("1e308")), 1e308);
    // Only JSON numbers count: neither digits in a string nor a boolean is converted.
    EXPECT_EQ(eng::JsonNumberAs<int>(json("\"7\"")), std::nullopt);
    EXPECT_EQ(eng::JsonNumberAs<int>(json("true")), std::nullopt);
}
