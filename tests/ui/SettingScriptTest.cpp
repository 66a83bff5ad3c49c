// The settings as a user reaches them, and the common windows that only messages open, played
// through the mivo binary.

#include "tests/support/ScriptRun.h"

#include <gtest/gtest.h>
#include <string>

namespace mivo {
namespace {

TEST(SettingScript, TheLanguageChosenInTheSettingsHoldsAtOnceAndAfterARestart) {
    test::ScriptRun run;
    ASSERT_EQ(run.RunBinary(test::ScriptsDir() / "settings-language.mivo"), 0) << run.Out() << run.Err();
    EXPECT_EQ(run.RunBinary(test::ScriptsDir() / "settings-language-again.mivo"), 0)
        << run.Out() << run.Err();
}

TEST(SettingScript, FOneOpensTheHelp) {
    test::ScriptRun run;
    const auto script =
        run.WriteScript("ads none\nwait-window MainWnd 10000\nkey F1\nwait-window HelpWnd 1000\n"
                        "expect-text HelpWnd/_BtmPanel/title Help\n"
                        "tap HelpWnd/_BtmPanel/_CloseBtn\nwait-window MainWnd 2000\n");
    EXPECT_EQ(run.RunBinary(script), 0) << run.Out() << run.Err();
}

TEST(SettingScript, TheRatingPromptAndThePauseWindowsAnswerTheirMessages) {
    test::ScriptRun run;
    ASSERT_EQ(run.RunBinary(test::ScriptsDir() / "common-windows.mivo"), 0) << run.Out() << run.Err();
    // The store page is the rating button's, opened once; a headless run only names it.
    EXPECT_NE(run.Out().find("open https://mivo.example/store\n"), std::string::npos) << run.Out();
}

} // namespace
} // namespace mivo
