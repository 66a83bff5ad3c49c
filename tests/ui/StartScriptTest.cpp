// The start-up scripts played by the mivo binary, as a user would see the app start.

#include "tests/support/ScriptRun.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace mivo {
namespace {

TEST(StartScript, FirstStartShowsSplashLoadingAndMainWindowInEnglish) {
    test::ScriptRun run;
    ASSERT_EQ(run.RunBinary(test::ScriptsDir() / "start.mivo"), 0) << run.Out() << run.Err();
    EXPECT_TRUE(std::filesystem::exists(run.Shots() / "start-main.png"));
}

TEST(StartScript, ALaterStartOffersTheHistory) {
    test::ScriptRun run;
    ASSERT_EQ(run.RunBinary(test::ScriptsDir() / "start.mivo"), 0) << run.Out() << run.Err();
    EXPECT_EQ(run.RunBinary(test::ScriptsDir() / "start-again.mivo"), 0) << run.Out() << run.Err();
}

TEST(StartScript, FirstStartInSimplifiedChineseOnASixteenByNineScreen) {
    test::ScriptRun run;
    ASSERT_EQ(run.RunBinary(test::ScriptsDir() / "start-zh.mivo"), 0) << run.Out() << run.Err();
    EXPECT_TRUE(std::filesystem::exists(run.Shots() / "start-main-zh.png"));
}

} // namespace
} // namespace mivo
