#include "engine/Json.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace records {

// Member names as the saved-face records spell them; declared out of alphabetical order on
// purpose, so that a writer sorting its keys would be caught.
struct SubInfo {
    std::string _Name;
    float _X = 0;
    float _Y = 0;
    int _Layer = -1;
    bool _Flip = false;
};
MIVO_JSON_RECORD(SubInfo, _Name, _X, _Y, _Layer, _Flip)

struct SaveInfo {
    int _Order = 0;
    std::string _Time;
    std::vector<SubInfo> _Subs;
    int _Sex = 1;
};
MIVO_JSON_RECORD(SaveInfo, _Order, _Time, _Subs, _Sex)

} // namespace records

TEST(Json, RecordsRoundTripWithMembersInDeclarationOrder) {
    const records::SaveInfo info{1700000000, "2024-03-05 01 07 09", {{"hair_3", 0.1f, -12.5f, 9, true}}, 2};
    const eng::Json json = info;
    EXPECT_EQ(eng::DumpJson(json),
              R"({"_Order":1700000000,"_Time":"2024-03-05 01 07 09","_Subs":[{"_Name":"hair_3",)"
              R"("_X":0.1,"_Y":-12.5,"_Layer":9,"_Flip":true}],"_Sex":2})");

    const auto back = json.get<records::SaveInfo>();
    EXPECT_EQ(back._Order, info._Order);
    EXPECT_EQ(back._Time, info._Time);
    ASSERT_EQ(back._Subs.size(), 1u);
    EXPECT_EQ(back._Subs[0]._Name, "hair_3");
    EXPECT_EQ(back._Subs[0]._X, 0.1f);
    EXPECT_EQ(back._Subs[0]._Y, -12.5f);
    EXPECT_EQ(back._Subs[0]._Layer, 9);
    EXPECT_TRUE(back._Subs[0]._Flip);
    EXPECT_EQ(back._Sex, 2);
}

TEST(Json, FloatsAreWrittenShortestAndReadBackExactly) {
    for (float value : {0.1f, 1.0f / 3.0f, -0.0f, 123456.789f, 1e-7f, 3.4e38f}) {
        SCOPED_TRACE(value);
        const eng::Json json = records::SubInfo{"p", value};
        const auto text = eng::DumpJson(json);
        const auto parsed = eng::ParseJson(text);
        ASSERT_TRUE(parsed);
        EXPECT_EQ(parsed->get<records::SubInfo>()._X, value) << text;
    }
    EXPECT_EQ(eng::DumpJson(eng::Json(records::SubInfo{"p", 0.2f})),
              R"({"_Name":"p","_X":0.2,"_Y":0.0,"_Layer":-1,"_Flip":false})");
}

TEST(Json, ReadingKeepsDefaultsForMissingMembersAndAcceptsWholeNumbers) {
    const auto parsed = eng::ParseJson(R"({"_Name":"eye_1","_X":12,"_Layer":7.0,"extra":"ignored"})");
    ASSERT_TRUE(parsed);
    const auto sub = parsed->get<records::SubInfo>();
    EXPECT_EQ(sub._Name, "eye_1");
    EXPECT_EQ(sub._X, 12.0f);
    EXPECT_EQ(sub._Y, 0.0f);
    EXPECT_EQ(sub._Layer, 7);
    EXPECT_FALSE(sub._Flip);
}

TEST(Json, AMemberOfTheWrongTypeIsAnErrorTheCallerCatches) {
    for (const char* text : {R"({"_Name":5})", R"({"_X":"far"})", R"([1,2])"}) {
        SCOPED_TRACE(text);
        const auto parsed = eng::ParseJson(text);
        ASSERT_TRUE(parsed);
        EXPECT_THROW(parsed->get<records::SubInfo>(), nlohmann::json::exception);
    }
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
    EXPECT_NE(text.find("bad\xEF\xBF\xBD"), std::string::npos);
}
