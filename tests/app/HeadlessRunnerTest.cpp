/*
 * Plays scripts through the headless runner, in this process with Run, RunFile and
 * RunHeadlessScript and as a separate program with RunBinary, and checks the exit status, the
 * output and the files left behind. Status 0 means the script passed, 1 that an expectation failed
 * and 2 that the script could not be read or parsed. A ScriptRun supplies the folders for data,
 * album and shots, so a test can put files there first and look at them afterwards. One test
 * leaves the folders out on purpose, to see which ones the runner makes itself.
 */
#include "app/HeadlessRunner.h"

#include "engine/Application.h"
#include "engine/KeyValueStore.h"
#include "tests/support/ScriptRun.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>

namespace mivo {
namespace {

bool Contains(const std::string& text, std::string_view part) {
    return text.find(part) != std::string::npos;
}

// Creates the missing parent folders first, because opening a stream does not. The temporary
// stream closes at the end of its statement, so the file is complete on return.
void Touch(const std::filesystem::path& file) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << "x";
}

// A share opens the picture's folder and copies its path; a headless run, with a display and
// the desktop's tools at hand, records both and starts neither.
TEST(HeadlessRunner, AHeadlessRunRecordsWhatItWouldDoToTheDesktopAndDoesNone) {
    test::ScriptRun run;
    const std::filesystem::path bin = run.Root() / "bin";
    std::filesystem::create_directories(bin);
    for (const char* tool : {"xdg-open", "xclip", "xsel", "wl-copy"}) {
        const auto file = bin / tool;
        std::ofstream(file) << "#!/bin/sh\ntouch \"$0.ran\"\n";
        // Without the execute permission the tools could not be started at all, and the check for
        // marks would pass without proving anything.
        std::filesystem::permissions(file, std::filesystem::perms::owner_all);
    }
    // Walks from the main window to the save window and taps the share button there. expect-file
    // then wants exactly one share.png in the data folder, so the share must really have happened
    // before the log is judged.
    const auto script = run.WriteScript("size 360x780\nads none\nwait-window MainWnd 15000\n"
                                        "tap MainWnd/_MaleBtn\nwait-window GameWnd\ntap GameWnd/_SaveBtn\n"
                                        "wait-window SaveWnd\ntap SaveWnd/_Bottom/_ShareBtn\nwait 300\n"
                                        "expect-file data:share.png 1\nquit\n");
    const char* path = std::getenv("PATH");
    ASSERT_EQ(run.RunBinary(script, {},
                            {"DISPLAY=:0", "WAYLAND_DISPLAY=wayland-0",
                             "PATH=" + bin.string() + ":" + (path != nullptr ? path : "/usr/bin")}),
              0)
        << run.Err();
    for (const auto& entry : std::filesystem::directory_iterator(bin))
        EXPECT_NE(entry.path().extension(), ".ran") << entry.path().filename() << " was started";
    // The log is read once the program has ended.
    std::ifstream in(run.Data() / "mivo.log");
    std::stringstream log;
    log << in.rdbuf();
    EXPECT_TRUE(Contains(log.str(), "headless run, not done: open file://")) << log.str();
    EXPECT_TRUE(Contains(log.str(), "headless run, not done: clipboard ")) << log.str();
    EXPECT_TRUE(Contains(run.Out(), "open file://")) << run.Out();
}

TEST(HeadlessRunner, AScriptThatDoesNotParseRunsNothingAndSaysWhichLinesAreWrong) {
    test::ScriptRun run;
    run.options.component = "Sample/Gallery";
    EXPECT_EQ(run.Run("shot first.png\nwait\ntap\n", "broken.mivo"), 2);
    EXPECT_TRUE(Contains(run.Err(), "broken.mivo:2: wait expects MS")) << run.Err();
    EXPECT_TRUE(Contains(run.Err(), "broken.mivo:3: tap expects one TARGET")) << run.Err();
    EXPECT_FALSE(std::filesystem::exists(run.Shots() / "first.png"))
        << "nothing runs before the errors are fixed";
}

TEST(HeadlessRunner, AFailedExpectationExitsWithOneAndNamesItsLine) {
    test::ScriptRun run;
    run.options.component = "Sample/Gallery";
    EXPECT_EQ(run.Run("wait 32\nexpect-window Gallery\nexpect-window MainWnd\n", "check.mivo"), 1);
    EXPECT_TRUE(Contains(run.Err(), "check.mivo:3: expect-window MainWnd")) << run.Err();
    EXPECT_TRUE(Contains(run.Err(), "the top window is Gallery")) << run.Err();
    EXPECT_FALSE(Contains(run.Out(), "passed"));

    // The same script without its failing line passes; the 32 ms in the summary are those of its
    // single wait.
    EXPECT_EQ(run.Run("wait 32\nexpect-window Gallery\n", "check.mivo"), 0) << run.Err();
    EXPECT_TRUE(Contains(run.Out(), "check.mivo: passed (32 ms of app time)")) << run.Out();
}

TEST(HeadlessRunner, ExpectFileCountsMatchesInTheDataFolderAndTheAlbum) {
    test::ScriptRun run;
    run.options.component = "Sample/Gallery";
    Touch(run.Data() / "thumbs" / "1.png");
    Touch(run.Data() / "thumbs" / "2.png");
    // A third file in the folder that "*.png" must not count.
    Touch(run.Data() / "thumbs" / "notes.txt");
    Touch(run.Album() / "face 1.png");
    struct Case {
        const char* line;
        int status;
        const char* says;
    };
    // Without a number one match is enough, with a number the count has to be exact, and 0 asks
    // that nothing matches. A slash after "data:" still means the data folder. The last case finds
    // the log that the run itself writes.
    const Case cases[] = {
        {"expect-file data:thumbs/*.png 2", 0, ""},
        {"expect-file data:/thumbs/*.png", 0, ""},
        {"expect-file data:thumbs/*.png 3", 1, "2 files match data:thumbs/*.png, not 3"},
        {"expect-file album:*.png 1", 0, ""},
        {"expect-file album:*.jpg", 1, "no file matches album:*.jpg"},
        {"expect-file album:*.jpg 0", 0, ""},
        {"expect-file data:mivo.log 1", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(run.Run(c.line), c.status) << run.Err();
        EXPECT_TRUE(Contains(run.Err(), c.says)) << run.Err();
    }
}

TEST(HeadlessRunner, ExpectPrefReadsTheStoreByTheValuesType) {
    test::ScriptRun run;
    run.options.component = "Sample/Gallery";
    {
        // The store lives only inside this block, so it is gone before the runs below read the
        // same file.
        eng::KeyValueStore store(run.Data() / "prefs.sqlite3");
        store.SetInt("SoundKey", 1);
        // 0.75 can be held exactly as a float, so comparing it with the text and printing it back
        // bring no rounding into the test.
        store.SetFloat("Volume", 0.75f);
        store.SetString("lge", "German");
        store.SetString("spaced", " a b ");
    }
    struct Case {
        const char* line;
        int status;
        const char* says;
    };
    // The expected word is compared according to the type stored under the key: "one" can never
    // equal the integer 1, and the message says which type and value were found. The quotes in the
    // "spaced" case keep the blanks at both ends, which would otherwise be lost between words.
    const Case cases[] = {
        {"expect-pref SoundKey 1", 0, ""},
        {"expect-pref SoundKey 0", 1, "the store holds the integer 1 under \"SoundKey\""},
        {"expect-pref SoundKey one", 1, "the integer 1"},
        {"expect-pref Volume 0.75", 0, ""},
        {"expect-pref Volume 0.5", 1, "the number 0.75"},
        {"expect-pref lge German", 0, ""},
        {"expect-pref lge English", 1, "the text \"German\""},
        {"expect-pref spaced \" a b \"", 0, ""},
        {"expect-pref missing 1", 1, "the store holds nothing under \"missing\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(run.Run(c.line), c.status) << run.Err();
        EXPECT_TRUE(Contains(run.Err(), c.says)) << run.Err();
    }
}

TEST(HeadlessRunner, WithoutFoldersARunUsesFreshOnesAndKeepsThemOnlyWhenItFailed) {
    // Only the component is set. The folders stay unset, so the runner has to make its own.
    HeadlessOptions options;
    options.component = "Sample/Gallery";
    std::ostringstream out, err;
    const HeadlessResult passed =
        RunHeadlessScript("expect-file data:mivo.log 1\n", "t.mivo", options, out, err);
    EXPECT_EQ(passed.exitCode, 0) << err.str();
    // The application still reports the paths of the run that just ended, which is how the test
    // learns the folder's name. They are copied now because the next run sets others.
    const std::filesystem::path dataUsed = eng::Application::DataPath();
    EXPECT_EQ(dataUsed.filename(), "data");
    EXPECT_EQ(dataUsed.parent_path().filename().string().rfind("mivo-run-", 0), 0u) << dataUsed;
    EXPECT_EQ(eng::Application::AlbumPath(), dataUsed.parent_path() / "album");
    EXPECT_FALSE(std::filesystem::exists(dataUsed.parent_path())) << "a passed run leaves nothing behind";

    std::ostringstream out2, err2;
    const HeadlessResult failed = RunHeadlessScript("expect-window Other\n", "t.mivo", options, out2, err2);
    EXPECT_EQ(failed.exitCode, 1);
    // The parent holds both the data and the album folder, and it is the one the error text names.
    const std::filesystem::path kept = eng::Application::DataPath().parent_path();
    EXPECT_TRUE(Contains(err2.str(), "kept in " + kept.string())) << err2.str();
    EXPECT_TRUE(std::filesystem::exists(kept / "data" / "mivo.log"));
    // A failed run keeps its folder for inspection, so the test has to remove it itself.
    std::filesystem::remove_all(kept);
}

TEST(HeadlessRunner, TheMivoBinaryPlaysScriptsWithTheSameStatuses) {
    test::ScriptRun run;
    const auto good =
        run.WriteScript("size 375x812\nwait 48\nexpect-window Gallery\nshot g.png\n", "good.mivo");
    // Unlike Run, which takes the component from run.options, the separate program gets it as an
    // argument.
    EXPECT_EQ(run.RunBinary(good, {"--component", "Sample/Gallery"}), 0) << run.Err();
    EXPECT_TRUE(Contains(run.Out(), "shot " + (run.Shots() / "g.png").string())) << run.Out();
    EXPECT_TRUE(std::filesystem::exists(run.Shots() / "g.png"));

    const auto failing = run.WriteScript("wait 16\nexpect-visible Gallery/_Nothing\n", "failing.mivo");
    EXPECT_EQ(run.RunBinary(failing, {"--component", "Sample/Gallery"}), 1);
    EXPECT_TRUE(Contains(run.Err(), "failing.mivo:2: expect-visible Gallery/_Nothing")) << run.Err();

    const auto broken = run.WriteScript("wait forever\n", "broken.mivo");
    // No component is given: the parse error ends the program with 2 before anything is opened.
    EXPECT_EQ(run.RunBinary(broken), 2);
    EXPECT_TRUE(Contains(run.Err(), "broken.mivo:1: wait expects a whole number")) << run.Err();
}

TEST(HeadlessRunner, RefusesAScriptThatIsNotAFileOrIsOverOneMegabyte) {
    test::ScriptRun run;
    run.options.component = "Sample/Gallery";
    const std::filesystem::path folder = run.Root() / "a folder";
    std::filesystem::create_directories(folder);
    const std::filesystem::path pipe = run.Root() / "pipe.mivo";
    // Opening a named pipe for reading normally blocks until someone writes to it, so the runner
    // must look at the kind of file first.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    constexpr std::size_t OneMegabyte = std::size_t{1024} * 1024;
    // Comment lines of a kilobyte each, so that a script of any length parses and runs nothing.
    const auto comments = [](std::size_t bytes) {
        std::string text(bytes, '#');
        // Puts a line break at index 1023, 2047 and so on. One megabyte becomes 1024 lines of 1024
        // bytes; with one byte more, the last byte is a line break of its own.
        for (std::size_t i = 1023; i < bytes; i += 1024)
            text[i] = '\n';
        text.back() = '\n';
        return text;
    };
    // Exactly 1048576 bytes are still accepted, and a single byte more is refused, which pins the
    // limit from both sides.
    const auto largest = run.WriteScript(comments(OneMegabyte), "largest.mivo");
    const auto tooLarge = run.WriteScript(comments(OneMegabyte + 1), "too-large.mivo");

    struct Case {
        std::filesystem::path script;
        const char* says;
    };
    // The harmless cases come first: each ASSERT stops the test, so a reader that takes in
    // whatever it is given fails here instead of blocking on the pipe or filling the memory.
    for (const Case& c :
         {Case{folder, "is a folder, not a file"}, Case{tooLarge, "larger than 1 MB"},
          Case{pipe, "is a named pipe, not a file"}, Case{"/dev/zero", "is a device, not a file"}}) {
        SCOPED_TRACE(c.script.string());
        ASSERT_EQ(run.RunFile(c.script), 2);
        EXPECT_TRUE(Contains(run.Err(), "mivo: cannot read the script " + c.script.string() + ": "))
            << run.Err();
        EXPECT_TRUE(Contains(run.Err(), c.says)) << run.Err();
    }
    // The file at the limit passes with 0, so the refusal of its neighbour is about size and not
    // about content.
    EXPECT_EQ(run.RunFile(largest), 0) << run.Err();

    EXPECT_EQ(run.RunBinary("/dev/zero"), 2);
    EXPECT_TRUE(Contains(run.Err(), "is a device, not a file")) << run.Err();
}

} // namespace
} // namespace mivo
