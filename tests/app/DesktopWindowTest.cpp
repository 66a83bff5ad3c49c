// The real window, on a virtual X server: a script plays in it and its picture is read back
// from the window's renderer.

#include "engine/KeyValueStore.h"
#include "engine/PngCodec.h"
#include "tests/support/ImageCompare.h"
#include "tests/support/ScriptRun.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>

namespace mivo {
namespace {

// Tries the PATH folders in order and returns the first executable match, or an empty string if
// there is none. With PATH set to "/usr/bin:/bin" it tries /usr/bin/xvfb-run and then
// /bin/xvfb-run.
std::string FindOnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    // PATH may be unset, and a string_view must not be built from a null pointer. An empty view
    // skips the loop.
    std::string_view rest = path != nullptr ? path : "";
    while (!rest.empty()) {
        const auto colon = rest.find(':');
        // For the last folder there is no colon, and substr with npos as its length takes all that
        // is left.
        std::string candidate = std::string(rest.substr(0, colon)) + "/" + program;
        if (::access(candidate.c_str(), X_OK) == 0)
            return candidate;
        // Needed to end the loop: npos + 1 wraps round to 0, so remove_prefix would take nothing
        // away and the last folder would be tried for ever.
        if (colon == std::string_view::npos)
            break;
        rest.remove_prefix(colon + 1);
    }
    return {};
}

// Plays one script twice, first in a real window and then headless, and compares the two pictures.
// The window's own picture is checked for size and variety first, so that two blank pictures
// cannot count as a match.
TEST(DesktopWindow, PlaysAScriptInTheWindowAndShowsExactlyWhatTheUICameraDrew) {
    const std::string xvfbRun = FindOnPath("xvfb-run");
    if (xvfbRun.empty())
        GTEST_SKIP() << "xvfb-run is not installed, so no X server can be started for the window";

    test::ScriptRun run;
    const std::string script = "wait 100\nexpect-window Gallery\nshot window.png\nquit\n";
    const auto file = run.WriteScript(script, "window.mivo");
    // libdbus, which SDL's video layer uses, keeps a buffer it never frees.
    const auto suppressions = run.Root() / "lsan.supp";
    std::ofstream(suppressions) << "leak:libdbus-1.so\n";

    std::string out, err;
    // -a lets xvfb-run pick a free display number, so runs side by side do not collide, and -s
    // hands the screen setting to the server. The 800x1000 screen is larger than the 360x780
    // window, which therefore fits whole. The dummy audio driver keeps the test independent of
    // sound hardware.
    const int status = test::RunProgram(
        {xvfbRun, "-a", "-s", "-screen 0 800x1000x24", MIVO_BINARY, "--component", "Sample/Gallery", "--size",
         "360x780", "--script", file.string(), "--shots", run.Shots().string(), "--data-dir",
         run.Data().string(), "--album-dir", run.Album().string()},
        out, err, {"SDL_AUDIODRIVER=dummy", "LSAN_OPTIONS=suppressions=" + suppressions.string()});
    // Only a failure of the X server itself skips the test. With any other non-zero status the run
    // goes on to the assertion below and fails there.
    if (status != 0 && (err.find("Xvfb failed to start") != std::string::npos ||
                        err.find("xauth command not found") != std::string::npos))
        GTEST_SKIP() << "Xvfb could not start here:\n" << err;
    ASSERT_EQ(status, 0) << out << err;
    EXPECT_NE(out.find("window.mivo: passed"), std::string::npos) << out;

    const auto shown = eng::PngCodec::ReadFile(run.Shots() / "window.png");
    ASSERT_TRUE(shown.has_value()) << out << err;
    ASSERT_EQ(shown->Width(), 360);
    ASSERT_EQ(shown->Height(), 780);
    std::set<std::uint32_t> colours;
    // Packs a pixel into one number so that the set counts distinct colours: red 255, green 128,
    // blue 0 becomes 0xFF8000. Alpha is left out.
    for (const eng::Color32& p : shown->GetPixels32())
        colours.insert(static_cast<std::uint32_t>(p.r) << 16 | static_cast<std::uint32_t>(p.g) << 8 | p.b);
    EXPECT_GT(colours.size(), 50u) << "the window shows the gallery, not a blank";

    // The same script headless: the window must show the camera's picture pixel for pixel,
    // channels in their places.
    run.options.component = "Sample/Gallery";
    // The size is given in the script here because there is no --size option, and it has to
    // precede the wait. Size, component and wait equal those of the window run, so both pictures
    // show the same moment of the app.
    ASSERT_EQ(run.Run("size 360x780\nwait 100\nshot headless.png\n"), 0) << run.Err();
    const auto drawn = eng::PngCodec::ReadFile(run.Shots() / "headless.png");
    ASSERT_TRUE(drawn.has_value());
    const test::ImageDifference difference = test::CompareImages(*shown, *drawn);
    EXPECT_TRUE(difference.sameSize);
    // The limit holds for the worst channel of any pixel, so a single pixel off by 3 fails the
    // test. A difference of 1 or 2 is accepted as rounding.
    EXPECT_LE(difference.maxChannel, 2) << "differing pixels: " << difference.differingPixels;
}

TEST(DesktopWindow, ReopensWhereItWasClosedAndKeepsThePlaceForTheNextRun) {
    const std::string xvfbRun = FindOnPath("xvfb-run");
    if (xvfbRun.empty())
        GTEST_SKIP() << "xvfb-run is not installed, so no X server can be started for the window";

    test::ScriptRun run;
    // The store is opened before the app has ever run, so its folder has to be made here.
    std::filesystem::create_directories(run.Data());
    {
        // The block closes the store before the program opens the same database file.
        eng::KeyValueStore store(run.Data() / "prefs.sqlite3");
        // Four different values, so that swapped keys would show. The window ends at 330 across
        // and 690 down, well inside the 800x1000 screen.
        store.SetMany({{"WindowX", 30}, {"WindowY", 40}, {"WindowWidth", 300}, {"WindowHeight", 650}});
    }
    const auto file = run.WriteScript("wait 100\nshot placed.png\nquit\n", "placed.mivo");
    const auto suppressions = run.Root() / "lsan.supp";
    std::ofstream(suppressions) << "leak:libdbus-1.so\n";

    std::string out, err;
    // No --size is passed, so the size can come only from the store or from the default.
    const int status = test::RunProgram(
        {xvfbRun, "-a", "-s", "-screen 0 800x1000x24", MIVO_BINARY, "--component", "Sample/Gallery",
         "--script", file.string(), "--shots", run.Shots().string(), "--data-dir", run.Data().string(),
         "--album-dir", run.Album().string()},
        out, err, {"SDL_AUDIODRIVER=dummy", "LSAN_OPTIONS=suppressions=" + suppressions.string()});
    if (status != 0 && (err.find("Xvfb failed to start") != std::string::npos ||
                        err.find("xauth command not found") != std::string::npos))
        GTEST_SKIP() << "Xvfb could not start here:\n" << err;
    ASSERT_EQ(status, 0) << out << err;

    const auto shown = eng::PngCodec::ReadFile(run.Shots() / "placed.png");
    ASSERT_TRUE(shown.has_value()) << out << err;
    EXPECT_EQ(shown->Width(), 300) << "the remembered size, not the default one";
    EXPECT_EQ(shown->Height(), 650);

    // Closing kept where the window really stood, which is where it was put.
    eng::KeyValueStore store(run.Data() / "prefs.sqlite3");
    // Opened only after the program has ended, so these are the values that the next run would
    // find.
    EXPECT_EQ(store.GetInt("WindowX"), 30);
    EXPECT_EQ(store.GetInt("WindowY"), 40);
    EXPECT_EQ(store.GetInt("WindowWidth"), 300);
    EXPECT_EQ(store.GetInt("WindowHeight"), 650);
}

} // namespace
// Splits the output by severity: standard error may hold only tagged warnings and errors, while
// the ordinary lines must be found in the log file.
TEST(DesktopWindow, TheConsoleShowsWarningsAndErrorsWithOneLineAboutSoundAndTheLogHoldsTheRest) {
    const std::string xvfbRun = FindOnPath("xvfb-run");
    if (xvfbRun.empty())
        GTEST_SKIP() << "xvfb-run is not installed, so no X server can be started for the window";

    test::ScriptRun run;
    // No component is chosen, so the app takes its normal start, and the script ends as soon as
    // MainWnd is up.
    const auto file = run.WriteScript("wait-window MainWnd\nquit\n", "start.mivo");
    const auto suppressions = run.Root() / "lsan.supp";
    // This run uses the real ALSA driver, so its library gets a suppression of its own beside the
    // one for libdbus.
    std::ofstream(suppressions) << "leak:libdbus-1.so\nleak:libasound.so\n";
    std::string out, err;
    // ALSA without a sound card, as on a machine with no sound device: its library complains on
    // standard error at length while SDL looks for a device.
    const int status = test::RunProgram(
        {xvfbRun, "-a", "-s", "-screen 0 800x1000x24", MIVO_BINARY, "--size", "360x780", "--script",
         file.string(), "--data-dir", run.Data().string(), "--album-dir", run.Album().string()},
        out, err, {"SDL_AUDIODRIVER=alsa", "LSAN_OPTIONS=suppressions=" + suppressions.string()});
    if (status != 0 && (err.find("Xvfb failed to start") != std::string::npos ||
                        err.find("xauth command not found") != std::string::npos))
        GTEST_SKIP() << "Xvfb could not start here:\n" << err;
    ASSERT_EQ(status, 0) << out << err;

    int soundLines = 0;
    std::istringstream lines(err);
    for (std::string line; std::getline(lines, line);) {
        SCOPED_TRACE(line);
        // A line that a library writes straight to standard error carries neither tag and fails
        // here, with the line shown by the trace above.
        EXPECT_TRUE(line.find("[warning]") != std::string::npos || line.find("[error]") != std::string::npos);
        // The comparison adds 1 for a line that mentions Audio and 0 otherwise.
        soundLines += line.find("Audio") != std::string::npos;
    }
    // None is also fine: a machine with a working sound device has nothing to report.
    EXPECT_LE(soundLines, 1);
    std::ifstream logFile(run.Data() / "mivo.log");
    // A missing file reads as an empty text, which then fails the two searches below.
    const std::string log{std::istreambuf_iterator<char>(logFile), {}};
    EXPECT_NE(log.find("高度适配:0|0|0"), std::string::npos) << "plain lines go to the log";
    EXPECT_NE(log.find("window 360x780"), std::string::npos);
}

} // namespace mivo
