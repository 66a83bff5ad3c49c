// A face's colours: the value and its stored form, how the colour of a role reaches the parts
// of its layers, and how faces saved with the part names of before open with the same shapes
// and colours.

#include "face/FaceColors.h"

#include "face/FaceAliasManager.h"
#include "face/FaceColorManager.h"
#include "face/FaceManager.h"
#include "face/FaceStyle.h"
#include "face/SaveInfo.h"

#include <gtest/gtest.h>

namespace mivo {
namespace {

// Looks up a role by name for the tests below. EXPECT is used because ASSERT cannot stand in a
// function that returns a value. An unknown name is recorded as a failure and answered with an
// empty role, which is static so that the returned reference stays valid.
const FaceColorRole& Role(const char* name) {
    const FaceColorRole* role = FaceColorRoleManager::GetSingleDataName(name);
    EXPECT_NE(role, nullptr) << name;
    static const FaceColorRole none;
    return role != nullptr ? *role : none;
}

TEST(FaceColors, KeepsColoursInLowerCaseAndRefusesWhatIsNotAColour) {
    struct Case {
        const char* given;
        const char* kept; // nullptr: refused
    };
    // A colour is "#" and exactly six hexadecimal digits. The refused cases lack the "#", have
    // five or eight digits, use the letter g, give a colour word, or are empty.
    for (const Case& c : {Case{"#A66E46", "#a66e46"}, Case{"#a66e46", "#a66e46"}, Case{"a66e46", nullptr},
                          Case{"#a66e4", nullptr}, Case{"#a66e46ff", nullptr}, Case{"#g66e46", nullptr},
                          Case{"red", nullptr}, Case{"", nullptr}}) {
        SCOPED_TRACE(c.given);
        FaceColors colors;
        // Set reports whether it took the colour, and a refused one must leave the role without a
        // value.
        EXPECT_EQ(colors.Set("skin", c.given), c.kept != nullptr);
        EXPECT_EQ(colors.Get("skin"), c.kept ? std::optional<std::string>(c.kept) : std::nullopt);
    }
    FaceColors colors;
    EXPECT_FALSE(colors.Set("", "#ffffff")) << "a colour needs a role";
    colors.Set("hair", "#2b2327");
    colors.Clear("hair");
    // Clear has to remove the role's entry, not blank it, or Empty would still be false.
    EXPECT_TRUE(colors.Empty());
}

TEST(FaceColors, ReadBackWhatTheyWriteAndDropMembersThatAreNoColours) {
    FaceColors colors;
    colors.Set("skin", "#a66e46");
    colors.Set("hair", "#2B2327");
    eng::Json json = colors;
    // Hair was set second and in capitals, yet is written first and in lower case: members come in
    // the order of their role names, and values are stored normalised.
    EXPECT_EQ(eng::DumpJson(json), R"({"hair":"#2b2327","skin":"#a66e46"})");
    FaceColors read;
    bool lossy = false;
    ASSERT_TRUE(ReadFaceColors(json, read, lossy));
    EXPECT_EQ(read, colors);
    EXPECT_FALSE(lossy);

    // Of the three members, hair is a number and eyes is a text that is no colour. Both are
    // dropped, and lossy tells the caller that something was lost although the read succeeded.
    const auto damaged = eng::ParseJson(R"({"skin":"#a66e46","hair":7,"eyes":"blue"})");
    ASSERT_TRUE(damaged);
    // read still holds skin and hair from the first read. Finding one colour afterwards shows that
    // a read replaces the old contents and does not add to them.
    ASSERT_TRUE(ReadFaceColors(*damaged, read, lossy));
    EXPECT_EQ(read.All().size(), 1u);
    EXPECT_EQ(read.Get("skin"), "#a66e46");
    EXPECT_TRUE(lossy);
    lossy = false;
    // A value that is not an object is refused as a whole with false, unlike single bad members.
    EXPECT_FALSE(ReadFaceColors(eng::Json::array(), read, lossy));
}

TEST(SaveInfoColors, AreOptionalMembersAfterTheOthersAndFacesWithoutThemStillRead) {
    SaveInfo face(1);
    face.Colors_.Set("skin", "#7d4e32");
    const eng::Json json = face;
    std::vector<std::string> members;
    for (const auto& [key, value] : json.items())
        members.push_back(key);
    EXPECT_EQ(members.back(), "_Colors");
    SaveInfo read;
    bool lossy = false;
    ASSERT_TRUE(ReadSaveInfo(json, read, lossy));
    EXPECT_EQ(read.Colors_, face.Colors_);

    // read still carries the skin colour of the face before, so Empty below also proves that a
    // face without _Colors clears what was there.
    const auto old = eng::ParseJson(R"({"_Info":[],"_Time":"","_TimeNum":1,"_OrderNumber":2,"_Sex":1})");
    ASSERT_TRUE(ReadSaveInfo(*old, read, lossy));
    EXPECT_TRUE(read.Colors_.Empty());
    // Here _Colors is a text where an object belongs. That costs the colours and sets lossy, but
    // not the face.
    const auto broken = eng::ParseJson(R"({"_Info":[],"_Sex":1,"_Colors":"dark"})");
    ASSERT_TRUE(ReadSaveInfo(*broken, read, lossy)) << "the face outlives colours that cannot be read";
    EXPECT_TRUE(lossy);
}

TEST(FaceStyle, OneSkinSwatchPaintsFaceEarsAndNeckWithItsOwnShade) {
    FaceColors colors;
    ASSERT_TRUE(colors.Set("skin", "#a66e46"));
    const FaceColor* brown = nullptr;
    // The swatch is looked up so that the expected shade comes from the colour table and need not
    // be repeated in the test.
    for (const FaceColor* swatch : Swatches(Role("skin")))
        if (SwatchColor(*swatch, Role("skin")) == "#a66e46")
            brown = swatch;
    ASSERT_NE(brown, nullptr);
    // The comparison is with the whole text, so each of the three layers must get these two rules
    // in this order and nothing else. "!important" lets them win over the ordinary rules in the
    // picture's own style sheet.
    const std::string want =
        ".skin{fill:#a66e46 !important}.skin-shade{fill:" + brown->ColorOf("skin-shade") + " !important}";
    for (const char* layer : {"Face", "Ear", "Body"}) {
        const Face* part = FaceManager::GetSingleDataName(std::string(layer) + "_1");
        ASSERT_NE(part, nullptr) << layer;
        EXPECT_EQ(LayerStyle(colors, part->FaceLayer_), want) << layer;
    }
    const Face* nose = FaceManager::GetSingleDataName("Nose_1");
    ASSERT_NE(nose, nullptr);
    EXPECT_EQ(LayerStyle(colors, nose->FaceLayer_), "") << "noses shade any skin alike";
    EXPECT_EQ(LayerStyle(FaceColors(), FaceManager::GetSingleDataName("Face_1")->FaceLayer_), "")
        << "without a choice the parts keep their own colours";
}

TEST(FaceStyle, BrowsAndBeardsFollowTheHairUntilTheFaceChoosesTheirOwn) {
    FaceColors colors;
    colors.Set("hair", "#efc669");
    const int brows = FaceManager::GetSingleDataName("E.Brow_1")->FaceLayer_;
    const int beards = FaceManager::GetSingleDataName("Beard_1")->FaceLayer_;
    // The front hair's style serves as the reference that brows and beards must equal while they
    // have no colour of their own.
    const std::string blond = LayerStyle(colors, FaceManager::GetSingleDataName("F.Hair_1")->FaceLayer_);
    EXPECT_NE(blond.find(".hair{fill:#efc669 !important}"), std::string::npos) << blond;
    EXPECT_EQ(LayerStyle(colors, brows), blond);
    EXPECT_EQ(LayerStyle(colors, beards), blond);
    colors.Set("brow", "#2b2327");
    // The brow colour is written to the .hair class, because that is the class the brow style
    // restyles. Beards keep following the hair.
    EXPECT_NE(LayerStyle(colors, brows).find(".hair{fill:#2b2327 !important}"), std::string::npos);
    EXPECT_EQ(LayerStyle(colors, beards), blond);
    EXPECT_EQ(Swatches(Role("brow")), Swatches(Role("hair"))) << "brows offer the hair colours";
}

TEST(FaceStyle, AColourNoSwatchHasGetsShadesWorkedOutFromIt) {
    const std::string css = RoleStyle(Role("hair"), "#C08040");
    // #C08040 is 192, 128, 64. The expected shade 157, 105, 52 is 0.82 of each value, and the
    // shine 217, 179, 140 lies 40 percent of the way to white: 192 + 0.4 * 63 gives 217. The shine
    // colours a stroke, the other two a fill.
    EXPECT_EQ(css, ".hair{fill:#c08040 !important}.hair-shade{fill:#9d6934 !important}"
                   ".hair-shine{stroke:#d9b38c !important}");
    EXPECT_EQ(RoleStyle(Role("hair"), "blond"), "");
}

TEST(FaceStyle, ThereAreEnoughSwatchesForEveryRole) {
    for (const FaceColorRole& role : FaceColorRoleManager::GetDatas()) {
        SCOPED_TRACE(role.Role_);
        // Skin needs at least 10 swatches, hair 20 and each other role 16.
        const std::size_t least = role.Role_ == "skin" ? 10 : role.Role_ == "hair" ? 20 : 16;
        EXPECT_GE(Swatches(role).size(), least);
        for (const FaceColor* swatch : Swatches(role))
            EXPECT_TRUE(FaceColors::Normalise(SwatchColor(*swatch, role))) << swatch->Name_;
    }
}

// A part that exists but gives no colour for the role and a name that no part has are answered
// alike, with nullopt.
TEST(FaceStyle, APartsOwnColourIsReadFromItsPicture) {
    EXPECT_EQ(PartColor("Face_1", Role("skin")), "#fad3b5");
    EXPECT_EQ(PartColor("Nose_1", Role("skin")), std::nullopt);
    EXPECT_EQ(PartColor("No_Such_Part", Role("skin")), std::nullopt);
}

// Gives each part the same recognisable placement, so that a test can tell whether an upgrade
// moved it.
SubInfo Part(const char* name) {
    return SubInfo(name, 1, 2, 1);
}

TEST(FaceAliases, AFaceSavedWithOldPartNamesOpensWithTheSameShapesAndColours) {
    // Old names: a tan face shape with porcelain ears and neck, black front hair over black
    // back hair, black brows and blond-arched brows cannot both be, so one face each.
    SaveInfo face(1);
    face.Info_ = {Part("Face_7"),   Part("Ear_2"),    Part("Body_3"), Part("F.Hair_2"),
                  Part("B.Hair_2"), Part("E.Brow_2"), Part("Nose_1")};
    // The upgrade works on the face in place: it renames the parts, keeps their order and
    // placement, and adds the colours that the old names implied.
    FaceAliasManager::Upgrade(face);
    std::vector<std::string> names;
    for (const SubInfo& sub : face.Info_) {
        names.push_back(sub.Names_);
        EXPECT_NE(FaceManager::GetSingleDataName(sub.Names_), nullptr) << sub.Names_;
        EXPECT_EQ(sub.X_, 1) << "the placement stays";
    }
    // The hair and brow names are taken from the alias table by their old names, so the
    // expectation follows the table. Nose_1 keeps its name.
    EXPECT_EQ(names, (std::vector<std::string>{
                         "Face_1", "Ear_1", "Body_1", FaceAliasManager::GetSingleDataOld("F.Hair_2")->Name_,
                         FaceAliasManager::GetSingleDataOld("B.Hair_2")->Name_,
                         FaceAliasManager::GetSingleDataOld("E.Brow_2")->Name_, "Nose_1"}));
    EXPECT_EQ(face.Colors_.Get("skin"), "#dea476") << "the face's tone, over the ears' and the neck's";
    EXPECT_EQ(face.Colors_.Get("hair"), "#2b2327");
    EXPECT_EQ(face.Colors_.Get("brow"), std::nullopt) << "black brows under black hair follow the hair";

    SaveInfo blond(0);
    // The brows stand before the hair here, the reverse of the face above. Their colour differs
    // from the hair's, so it must be stored under brow.
    blond.Info_ = {Part("E.Brow_15"), Part("F.Hair_51")};
    FaceAliasManager::Upgrade(blond);
    EXPECT_EQ(blond.Info_[0].Names_, "E.Brow_1");
    EXPECT_EQ(blond.Colors_.Get("brow"), "#efc669") << "blond brows under other hair keep their colour";
}

TEST(FaceAliases, UnlockedOldPartsUnlockThePartsTheyAreNow) {
    std::map<std::string, int, std::less<>> unlocks{{"Face_7", 1}, {"Hat_9", 1}};
    FaceAliasManager::Upgrade(unlocks);
    EXPECT_EQ(unlocks.count("Face_7"), 1u) << "nothing is taken away";
    EXPECT_EQ(unlocks.count("Face_1"), 1u);
    // Two old entries plus Face_1 make three, so Hat_9 adds no further part.
    EXPECT_EQ(unlocks.size(), 3u);
}

} // namespace
} // namespace mivo
