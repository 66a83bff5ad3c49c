#include "effects/EffectManager.h"

#include "engine/Log.h"
#include "engine/Resources.h"
#include "tests/support/SteppedEngine.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace mivo {
namespace {

namespace fs = std::filesystem;

// The shipped table has its header rows and no effects, since no window of the app shows one:
// it yields no records and every lookup finds nothing.
TEST(EffectManager, TheShippedTableHasNoEffects) {
    eng::LogStream::SetQuiet(true);
    test::SteppedEngine engine;
    ASSERT_TRUE(eng::Resources::LoadText("cfg/effects").has_value());
    EXPECT_TRUE(EffectManager::GetDatas().empty());
    EXPECT_EQ(EffectManager::GetSingleData(1), nullptr);
    EXPECT_EQ(EffectManager::GetSingleData(std::string_view("通用-喷彩带-左")), std::nullopt);
    EXPECT_FALSE(EffectManager::Exsit(""));
}

TEST(EffectManager, LooksUpRowsByIdNameAndResource) {
    eng::LogStream::SetQuiet(true);
    test::SteppedEngine engine;
    const fs::path previousRoot = eng::Resources::Root();
    const fs::path assets = engine.Dir().Root() / "assets";
    fs::create_directories(assets / "cfg");
    fs::create_directories(assets / "Effect");
    std::ofstream(assets / "cfg" / "effects.txt") << "编号\t名称\t路径\n"
                                                     "ID\tName\tURL\n"
                                                     "1\t通用-喷彩带-左\tEffect/caidai_left\n"
                                                     "2\t通用-喷彩带-右\tEffect/caidai_right\n"
                                                     "3\t通用-喷彩带-左\tEffect/caidai_other\n";
    std::ofstream(assets / "Effect" / "caidai_left.json") << "{}";
    eng::Resources::SetRoot(assets);

    EXPECT_EQ(EffectManager::GetDatas().size(), 3u);
    ASSERT_NE(EffectManager::GetSingleData(2), nullptr);
    EXPECT_EQ(EffectManager::GetSingleData(2)->URL, "Effect/caidai_right");
    EXPECT_EQ(EffectManager::GetSingleData(9), nullptr);

    // By name: the first row with it, loaded from the resources; a row whose resource is
    // missing and a name no row has both give nothing.
    EXPECT_EQ(EffectManager::GetSingleData(std::string_view("通用-喷彩带-左")),
              std::optional<fs::path>(assets / "Effect" / "caidai_left.json"));
    EXPECT_EQ(EffectManager::GetSingleData(std::string_view("通用-喷彩带-右")), std::nullopt);
    EXPECT_EQ(EffectManager::GetSingleData(std::string_view("没有这个特效")), std::nullopt);

    EXPECT_TRUE(EffectManager::Exsit("Effect/caidai_other"));
    EXPECT_FALSE(EffectManager::Exsit("Effect/nothing"));
    eng::Resources::SetRoot(previousRoot);
}

} // namespace
} // namespace mivo
