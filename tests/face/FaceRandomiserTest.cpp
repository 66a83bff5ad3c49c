// Random faces: the generator's numbers are fixed by its seed alone, and every face is one the
// editor could have made from the parts the user may use, with one skin tone, one hair colour
// and the eyes in sight.

#include "face/FaceRandomiser.h"

#include "face/FaceColorManager.h"
#include "face/FaceLayerManager.h"
#include "face/FaceManager.h"
#include "face/FaceStyle.h"
#include "face/SeededRandom.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <set>

namespace mivo {
namespace {

// The seeds are fixed, so the counts below come out the same on every run. A change to the
// generator or to the order of its draws can shift them, and the thresholds were met for these
// seeds only.
constexpr int Seeds = 300;

// Leaves out the order number and the times, so two faces count as the same when sex, parts and
// colours agree.
bool SameFace(const SaveInfo& a, const SaveInfo& b) {
    return a.Sex_ == b.Sex_ && a.Info_ == b.Info_ && a.Colors_ == b.Colors_;
}

// The list position of a part in its layer's list for a sex, the "none" cell counted; -1 when
// the list lacks it.
int Position(const Face& part, int sex) {
    const FaceLayer* layer = FaceLayerManager::GetSingleDataForLayer(part.FaceLayer_);
    const std::vector<const Face*> list = FaceManager::GetLayerList(part.FaceLayer_, sex);
    // Compares addresses, not contents: the part must be the table's own row, and a copy of it
    // would give -1.
    const auto found = std::find(list.begin(), list.end(), &part);
    if (layer == nullptr || found == list.end())
        return -1;
    // The list holds parts only. On a layer with CanRemove_ 1 the "none" cell takes position 0, so
    // the first part, at index 0, gets position 1; with CanRemove_ 0 it keeps position 0.
    return static_cast<int>(found - list.begin()) + layer->CanRemove_;
}

const FaceColorRole& Role(const char* name) {
    const FaceColorRole* role = FaceColorRoleManager::GetSingleDataName(name);
    EXPECT_NE(role, nullptr) << name;
    // Static, so the returned reference stays valid after the call. An unknown role is reported
    // above and the caller goes on with an empty row instead of a null pointer.
    static const FaceColorRole none;
    return role != nullptr ? *role : none;
}

TEST(SeededRandom, GivesTheNumbersOfSplitMix64) {
    // The reference implementation's first outputs for the seed 1234567.
    SeededRandom random(1234567);
    EXPECT_EQ(random.Next(), 6457827717110365317ULL);
    EXPECT_EQ(random.Next(), 3203168211198807973ULL);
    EXPECT_EQ(random.Next(), 9817491932198370423ULL);
    // The 64-bit offset basis 0xcbf29ce484222325 XOR 0x61, times the prime 0x100000001b3, modulo
    // 2^64.
    EXPECT_EQ(SeededRandom::Fnv1a("a"), 0xaf63dc4c8601ec8cULL);
}

TEST(SeededRandom, DrawsWholeNumbersInRangeAndChancesAtTheirBounds) {
    SeededRandom random(7);
    std::set<std::uint64_t> seen;
    for (int i = 0; i < 1000; ++i) {
        const std::uint64_t n = random.Below(6);
        ASSERT_LT(n, 6u);
        seen.insert(n);
        EXPECT_FALSE(random.Chance(0));
        EXPECT_TRUE(random.Chance(100));
    }
    EXPECT_EQ(seen.size(), 6u) << "every value of the range comes up";
    // No number lies below 0, yet the call returns 0 just as Below(1) does. A caller that picks
    // from a list must therefore check for an empty one itself.
    EXPECT_EQ(random.Below(0), 0u);
    EXPECT_EQ(random.Below(1), 0u);
    EXPECT_NE(SeededRandom(7, "hair").Next(), SeededRandom(7, "skin").Next());
}

TEST(FaceRandomiser, TheSameSeedGivesTheSameFaceAndOtherSeedsOtherFaces) {
    for (const int sex : {0, 1}) {
        SCOPED_TRACE(sex);
        std::vector<SaveInfo> faces;
        for (std::uint64_t seed = 0; seed < 60; ++seed) {
            const SaveInfo face = Randomise(seed, sex, PartAccess::FreeOnly());
            EXPECT_TRUE(SameFace(face, Randomise(seed, sex, PartAccess::FreeOnly()))) << seed;
            // Each face is compared with all earlier ones, which makes 60 * 59 / 2 = 1770 pairs
            // for each sex.
            for (const SaveInfo& other : faces)
                EXPECT_FALSE(SameFace(face, other)) << "seed " << seed;
            faces.push_back(face);
        }
    }
}

TEST(FaceRandomiser, LetsTheSeedChooseTheSexWhenAskedTo) {
    std::set<int> sexes;
    for (std::uint64_t seed = 0; seed < 40; ++seed) {
        const SaveInfo face = Randomise(seed, AnySex, PartAccess::Every());
        sexes.insert(face.Sex_);
        // Naming the sex that the seed chose must give the same face. Choosing the sex may
        // therefore not use up numbers that the parts and colours are drawn from.
        EXPECT_TRUE(SameFace(face, Randomise(seed, face.Sex_, PartAccess::Every()))) << seed;
    }
    EXPECT_EQ(sexes, (std::set<int>{0, 1}));
    EXPECT_EQ(Randomise(1, 5, PartAccess::FreeOnly()).Sex_, 0) << "any other number is female";
}

TEST(FaceRandomiser, UsesOnlyFreePartsAndTheUnlockedOnes) {
    // A locked hat for both sexes, unlocked: it comes up; no other locked part ever does.
    const FaceLayer* hats = FaceLayerManager::GetSingleDataName("Hat");
    ASSERT_NE(hats, nullptr);
    const std::vector<const Face*> list = FaceManager::GetLayerList(hats->Layer_, 1);
    // The free hats come first in the list, so the last one is locked only if there are more hats
    // than UnlockNum_.
    ASSERT_GT(static_cast<int>(list.size()), hats->UnlockNum_);
    const std::string unlocked = list.back()->Name_;
    const std::map<std::string, int, std::less<>> unlocks{{unlocked, 1}};

    struct Case {
        const char* name;
        PartAccess access;
        bool locked;        // some locked part comes up
        bool unlockedComes; // the unlocked hat comes up
    };
    const Case cases[] = {{"free", PartAccess::FreeOnly(), false, false},
                          {"free and unlocked", PartAccess::FreeAnd(unlocks), false, true},
                          {"every", PartAccess::Every(), true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool lockedSeen = false, unlockedSeen = false;
        // The loop runs over a member of a temporary face. Binding to the member directly keeps
        // the whole face alive until the loop ends; going through a function that returns a
        // reference would not.
        for (std::uint64_t seed = 0; seed < Seeds; ++seed)
            for (const SubInfo& sub : Randomise(seed, 1, c.access).Info_) {
                const Face* part = FaceManager::GetSingleDataName(sub.Names_);
                ASSERT_NE(part, nullptr);
                const FaceLayer* layer = FaceLayerManager::GetSingleDataForLayer(part->FaceLayer_);
                ASSERT_NE(layer, nullptr);
                unlockedSeen |= sub.Names_ == unlocked;
                // IsFree knows nothing of the user's unlocks and still calls the unlocked hat
                // locked, so that hat is left out here. Otherwise the "free and unlocked" case
                // would fail.
                lockedSeen |= sub.Names_ != unlocked && !layer->IsFree(Position(*part, 1));
            }
        EXPECT_EQ(lockedSeen, c.locked);
        EXPECT_EQ(unlockedSeen, c.unlockedComes);
    }
}

TEST(FaceRandomiser, MakesFacesTheEditorCouldHaveMade) {
    for (const int sex : {0, 1}) {
        SCOPED_TRACE(sex);
        std::map<std::string, int> filled; // faces with a part on each layer
        int naturalHair = 0;
        for (std::uint64_t seed = 0; seed < Seeds; ++seed) {
            const SaveInfo face = Randomise(seed, sex, PartAccess::Every());
            ASSERT_EQ(face.Sex_, sex);
            std::set<int> layers;
            for (const SubInfo& sub : face.Info_) {
                const Face* part = FaceManager::GetSingleDataName(sub.Names_);
                ASSERT_NE(part, nullptr) << sub.Names_;
                EXPECT_GE(Position(*part, sex), 0) << sub.Names_ << " is not offered to this sex";
                // insert reports false when the layer is in the set already, which means that an
                // earlier part of this face lies on it.
                EXPECT_TRUE(layers.insert(part->FaceLayer_).second) << "two parts on one layer";
                EXPECT_EQ(sub.X_, part->X_);
                EXPECT_EQ(sub.Y_, part->Y_);
                EXPECT_EQ(sub.Size_, 1.0f);
                EXPECT_FALSE(CoversEyes(sub.Names_)) << sub.Names_;
                ++filled[FaceLayerManager::GetSingleDataForLayer(part->FaceLayer_)->LayerName_];
            }
            for (const auto& [role, color] : face.Colors_.All()) {
                const FaceColorRole& row = Role(role.c_str());
                // A role that follows another takes its colour from there, so a random face may
                // not store one for it.
                EXPECT_TRUE(row.Follow_.empty()) << role << " follows another role";
                // The colour a swatch gives depends on the role as well, so the stored colour is
                // compared with SwatchColor for this row.
                const auto swatches = Swatches(row);
                EXPECT_TRUE(std::any_of(swatches.begin(), swatches.end(),
                                        [&](const FaceColor* s) { return SwatchColor(*s, row) == color; }))
                    << role << " " << color;
            }
            EXPECT_TRUE(face.Colors_.Get("skin")) << "one skin tone for face, ears and neck";
            ASSERT_TRUE(face.Colors_.Get("hair"));
            naturalHair += IsNaturalHairColor(*face.Colors_.Get("hair")) ? 1 : 0;
        }
        for (const FaceLayer& layer : FaceLayerManager::GetDatas()) {
            SCOPED_TRACE(layer.LayerName_);
            // The lookup adds a 0 for a layer that never had a part, which is what the female
            // beard check relies on.
            const int count = filled[layer.LayerName_];
            if (layer.CanRemove_ == 0)
                EXPECT_EQ(count, Seeds) << "a layer that cannot be empty always has a part";
            else if (layer.LayerName_ == "Beard" && sex == 0)
                EXPECT_EQ(count, 0);
            else
                EXPECT_TRUE(count > 0 && count < Seeds) << count;
        }
        // More than 225 of the 300 faces must have natural hair, but not all of them.
        EXPECT_GT(naturalHair, Seeds * 3 / 4);
        EXPECT_LT(naturalHair, Seeds) << "now and then a colourful one";
    }
}

TEST(FaceRandomiser, DrawsSkinFromEveryToneAndEveryPartOfAList) {
    std::set<std::string> skins, hats;
    for (std::uint64_t seed = 0; seed < Seeds; ++seed) {
        const SaveInfo face = Randomise(seed, 0, PartAccess::FreeOnly());
        skins.insert(face.Colors_.Get("skin").value_or(""));
        for (const SubInfo& sub : face.Info_)
            if (sub.Names_.starts_with("Hat_"))
                hats.insert(sub.Names_);
    }
    EXPECT_EQ(skins.size(), Swatches(Role("skin")).size());
    const FaceLayer* hat = FaceLayerManager::GetSingleDataName("Hat");
    ASSERT_NE(hat, nullptr);
    // An empty hat layer adds no entry to Info_, so the set holds real hats only and UnlockNum_
    // must match without counting the none cell.
    EXPECT_EQ(static_cast<int>(hats.size()), hat->UnlockNum_) << "every free hat (the none cell is free too)";
}

TEST(FaceRandomiser, KnowsWhichPartsHideTheEyesAndWhichHairColoursAreNatural) {
    for (const char* name : {"Glasses_3", "Glasses_11"})
        EXPECT_TRUE(CoversEyes(name)) << name;
    // A name missing from the tables counts as not covering the eyes.
    for (const char* name : {"Glasses_1", "Glasses_12", "Face_1", "Eye_1", "No_Such_Part"})
        EXPECT_FALSE(CoversEyes(name)) << name;
    struct Case {
        const char* color;
        bool natural;
    };
    // Strength of colour alone cannot decide. The blond #efc669 has a saturation of 134/239, about
    // 0.56, and is natural, while the pink #f38db4 has only 102/243, about 0.42, and is not. Text
    // that is no "#rrggbb" colour, such as "pink", gives false.
    for (const Case& c :
         {Case{"#2b2327", true}, Case{"#a9a6ab", true}, Case{"#ecebe7", true}, Case{"#8e3424", true},
          Case{"#efc669", true}, Case{"#f2e6c4", true}, Case{"#f38db4", false}, Case{"#5ea6ea", false},
          Case{"#6ccfae", false}, Case{"#a98ce3", false}, Case{"pink", false}}) {
        SCOPED_TRACE(c.color);
        EXPECT_EQ(IsNaturalHairColor(c.color), c.natural);
    }
}

} // namespace
} // namespace mivo
