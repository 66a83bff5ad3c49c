// The editor played end to end by its headless script: what the script leaves in the store
// and the data folder.

#include "engine/Json.h"
#include "engine/KeyValueStore.h"
#include "engine/PngCodec.h"
#include "face/FaceManager.h"
#include "face/SaveInfo.h"
#include "tests/support/ScriptRun.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <vector>

namespace mivo {
namespace {

TEST(EditorScript, ANewMaleFaceIsSavedWithTheChosenPlacedPartsAndItsThumbnail) {
    test::ScriptRun run;
    ASSERT_EQ(run.RunFile(test::ScriptsDir() / "editor.mivo"), 0) << run.Err();

    eng::KeyValueStore* current = eng::KeyValueStore::Current();
    std::optional<std::string> stored;
    {
        eng::KeyValueStore store(run.Data() / "prefs.sqlite3");
        stored = store.GetString("_SaveInfos");
    }
    eng::KeyValueStore::SetCurrent(current);
    ASSERT_TRUE(stored);
    const auto json = eng::ParseJson(*stored);
    ASSERT_TRUE(json);
    ASSERT_EQ((*json)["target"].size(), 1u);
    const eng::Json& face = (*json)["target"][0];
    EXPECT_EQ(face["_Sex"], 1);

    std::map<int, SubInfo> byLayer;
    for (const eng::Json& part : face["_Info"]) {
        SubInfo sub;
        ASSERT_TRUE(ReadSubInfo(part, sub));
        const Face* row = FaceManager::GetSingleDataName(sub.Names_);
        ASSERT_NE(row, nullptr) << sub.Names_;
        byLayer[row->FaceLayer_] = sub;
    }
    EXPECT_EQ(byLayer.size(), 11u);
    EXPECT_NE(byLayer[5].Names_, "Face_1") << "a new face shape was chosen";
    EXPECT_NE(byLayer[10].Names_, "Eye_1");
    EXPECT_NE(byLayer[13].Names_, "F.Hair_1") << "undone and redone";
    // The eyes: the finger went 40 UI units up, then 40 left; the editor halves finger moves.
    const Face* eyes = FaceManager::GetSingleDataName(byLayer[10].Names_);
    EXPECT_NEAR(byLayer[10].Y_, eyes->Y_ - 20, 1.5);
    EXPECT_NEAR(byLayer[10].X_, eyes->X_ - 20, 1.5);
    EXPECT_GT(byLayer[10].Size_, 1.15f);
    EXPECT_FLOAT_EQ(byLayer[5].Size_, 1);

    const std::string thumbnail = std::to_string(face["_OrderNumber"].get<long long>()) + ".png";
    const auto png = eng::PngCodec::ReadFile(run.Data() / thumbnail);
    ASSERT_TRUE(png) << thumbnail;
    EXPECT_EQ(png->Width(), 200);
    EXPECT_EQ(png->Height(), 200);
    EXPECT_EQ(png->GetPixel(100, 100).a, 255);
}

// Pixels of the drawing area in a 1080 x 2340 shot: the area is 1080 pixels wide, 1.8 pixels
// per unit, its top 110 UI units (158.4 pixels) down the screen.
eng::Color32 AreaPixel(const eng::Texture& shot, float x, float y) {
    return shot.GetPixel(static_cast<int>(x * 1.8f), static_cast<int>(158.4f + y * 1.8f));
}

bool Near(eng::Color32 a, eng::Color32 b, int tolerance = 6) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

// The skin of the cheek, both ears and the neck of the default male face.
std::vector<eng::Color32> SkinSamples(const eng::Texture& shot) {
    return {AreaPixel(shot, 230, 370), AreaPixel(shot, 133, 326), AreaPixel(shot, 467, 326),
            AreaPixel(shot, 300, 500)};
}

void ExpectOneTone(const eng::Texture& shot, eng::Color32 tone, const char* when) {
    for (const eng::Color32& skin : SkinSamples(shot))
        EXPECT_TRUE(Near(skin, tone))
            << when << ": " << int(skin.r) << "," << int(skin.g) << "," << int(skin.b);
}

TEST(EditorScript, ASkinToneReachesFaceEarsAndNeckIsUndoneByBackAndComesBackWithTheSavedFace) {
    test::ScriptRun run;
    ASSERT_EQ(run.RunFile(test::ScriptsDir() / "colour.mivo"), 0) << run.Err();
    const auto shot = [&run](const char* name) {
        auto png = eng::PngCodec::ReadFile(run.Shots() / name);
        EXPECT_TRUE(png) << name;
        return png.value_or(eng::Texture(1080, 2340));
    };
    const eng::Color32 brown{0xa6, 0x6e, 0x46, 255}; // the eighth skin swatch
    const eng::Color32 fair{0xfa, 0xd3, 0xb5, 255};  // the parts' own tone
    ExpectOneTone(shot("colour-chosen.png"), brown, "chosen");
    ExpectOneTone(shot("colour-undone.png"), fair, "undone");
    ExpectOneTone(shot("colour-reopened.png"), brown, "reopened");
}

} // namespace
} // namespace mivo
