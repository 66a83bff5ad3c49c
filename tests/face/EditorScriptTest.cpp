// The editor played end to end by its headless script: what the script leaves in the store
// and the data folder.

#include "engine/Json.h"
#include "engine/KeyValueStore.h"
#include "engine/PngCodec.h"
#include "face/FaceManager.h"
#include "face/SaveInfo.h"
#include "tests/support/ScriptRun.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <map>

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

} // namespace
} // namespace mivo
