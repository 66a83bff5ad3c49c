#include "effects/EffectManager.h"

#include "engine/Log.h"
#include "engine/ParticleAsset.h"
#include "tests/support/SteppedEngine.h"

#include <gtest/gtest.h>
#include <string>

namespace mivo {
namespace {

// Every row of the shipped table names a resource that exists and is a real effect, the light
// forms of the colour bursts included; lookups by id, name and resource answer from it.
TEST(EffectManager, EveryShippedRowNamesAnEffectResourceAndLookupsAnswerFromThem) {
    eng::LogStream::SetQuiet(true);
    test::SteppedEngine engine;
    ASSERT_FALSE(EffectManager::GetDatas().empty());
    for (const Effect& row : EffectManager::GetDatas()) {
        SCOPED_TRACE(row.URL);
        auto asset = EffectManager::GetSingleData(std::string_view(row.Name));
        ASSERT_NE(asset, nullptr);
        EXPECT_FALSE(asset->Emitters().empty());
        ASSERT_NE(EffectManager::GetSingleData(row.ID), nullptr);
        EXPECT_EQ(EffectManager::GetSingleData(row.ID)->URL, row.URL);
    }
    for (const char* colour : {"Huang", "Cheng", "Fen", "Hong", "GuLan", "Lan", "Lv", "ZiBao"}) {
        EXPECT_TRUE(EffectManager::Exsit(std::string("Effect/") + colour)) << colour;
        EXPECT_TRUE(EffectManager::Exsit(std::string("Effect/Min_") + colour)) << colour;
    }
    EXPECT_EQ(EffectManager::GetSingleData(std::string_view("通用-喷彩带-左")),
              eng::ParticleAsset::Load("Effect/caidai_left"));
    EXPECT_EQ(EffectManager::GetSingleData(std::string_view("没有这个特效")), nullptr);
    EXPECT_EQ(EffectManager::GetSingleData(100000), nullptr);
    EXPECT_FALSE(EffectManager::Exsit("Effect/nothing"));
}

} // namespace
} // namespace mivo
