// The whole app played by scripts in this process: the start flow in two languages and the
// bundled demo that `make run` plays without a display.

#include "engine/PngCodec.h"
#include "engine/Resources.h"
#include "tests/support/ScriptRun.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace mivo {
namespace {

// A new ScriptRun per language starts the app from the splash each time. The button of MainWnd is
// expected while LoadingWnd is still on top, which shows that the main window is built underneath
// before the loading window goes; the later wait-window passes once MainWnd itself is on top.
TEST(StartFlowScript, TheSplashHandsOverToTheMainWindowUnderTheLoadingWindowInTheSystemLanguage) {
    struct Case {
        const char* language;
        const char* male;
        const char* female;
        const char* description;
    };
    const Case cases[] = {
        {"English", "Boy", "Girl", "Choose your gender to start"},
        {"German", "Junge", "Mädchen", "Wähle dein Geschlecht, um zu beginnen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        test::ScriptRun run;
        // The language is set before the first window is awaited. The texts fill the three
        // expect-text lines in the order male, female, description.
        const std::string script = fmt::format("lang {}\n"
                                               "size 720x1560\n"
                                               "wait-window SplashWnd 1000\n"
                                               "wait-window LoadingWnd 10000\n"
                                               "expect-visible LoadingWnd/bar\n"
                                               "expect-visible MainWnd/_MaleBtn\n"
                                               "wait-window MainWnd 6000\n"
                                               "expect-text MainWnd/_MaleBtn {}\n"
                                               "expect-text MainWnd/_FemaleBtn {}\n"
                                               "expect-text MainWnd/_DescLab/title {}\n"
                                               "shot main.png\n",
                                               c.language, c.male, c.female, c.description);
        ASSERT_EQ(run.Run(script, "start.mivo"), 0) << run.Err();
        const auto shot = eng::PngCodec::ReadFile(run.Shots() / "main.png");
        ASSERT_TRUE(shot.has_value());
        EXPECT_EQ(shot->Width(), 720);
        EXPECT_EQ(shot->Height(), 1560);
    }
}

TEST(StartFlowScript, TheBundledDemoPlaysToTheEndAndTakesItsShots) {
    test::ScriptRun run;
    ASSERT_EQ(run.RunFile(eng::Resources::Root() / "scripts" / "demo.mivo"), 0) << run.Err();
    // Has to be kept in step with the number of shots demo.mivo takes.
    EXPECT_EQ(run.ShotFiles().size(), 8u);
    for (const auto& shot : run.ShotFiles())
        EXPECT_TRUE(std::filesystem::exists(shot)) << shot;
    // is_empty throws when the path does not exist, so the album folder itself must be there too.
    EXPECT_FALSE(std::filesystem::is_empty(run.Album())) << "the demo exports its face to the album";
}

} // namespace
} // namespace mivo
