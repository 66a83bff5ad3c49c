/*
 * Runs ParseCommandLine on argument lists built in memory and checks the options, the exit status
 * and the printed text. The tests go through one helper that adds the program name, collects both
 * streams and returns them beside the result. An exitCode without a value means the options are
 * usable and the program goes on; one with a value means it ends there with that status. The last
 * test starts the built binary instead, to see that the same statuses and texts come out of the
 * real process.
 */
#include "app/CommandLine.h"

#include "tests/support/ScriptRun.h"

#include <gtest/gtest.h>
#include <sstream>

namespace mivo {
namespace {

struct Parsed {
    ParsedCommandLine result;
    std::string out;
    std::string err;
};

Parsed Parse(std::vector<std::string> args) {
    // The parser expects the program name in slot 0, as main gets it. It must go in before the
    // pointers are collected, because inserting moves the strings that c_str() points into.
    args.insert(args.begin(), "mivo");
    std::vector<const char*> argv;
    argv.reserve(args.size());
    for (const std::string& arg : args)
        argv.push_back(arg.c_str());
    std::ostringstream out, err;
    // The parser writes to the streams while this result is being built, so both texts start empty
    // and are copied once it has returned.
    Parsed parsed{ParseCommandLine(static_cast<int>(argv.size()), argv.data(), out, err), "", ""};
    parsed.out = out.str();
    parsed.err = err.str();
    return parsed;
}

TEST(CommandLine, ReadsTheWindowAndHeadlessOptions) {
    test::ScriptRun run;
    // The script has to be on disk: the refusal cases show that a path that does not exist ends
    // the parse with an error.
    const auto script = run.WriteScript("wait 16\n");
    const Parsed window = Parse({"--size", "540x1170", "--data-dir", "/tmp/d", "--album-dir", "/tmp/a",
                                 "--ads", "instant", "--component", "Sample/Gallery"});
    ASSERT_FALSE(window.result.exitCode.has_value()) << window.err;
    const CommandLine& w = window.result.options;
    EXPECT_FALSE(w.headless);
    ASSERT_TRUE(w.size.has_value());
    // The outer parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(*w.size, (std::pair{540, 1170}));
    EXPECT_EQ(w.dataDir, "/tmp/d");
    EXPECT_EQ(w.albumDir, "/tmp/a");
    EXPECT_EQ(w.ads, "instant");
    EXPECT_EQ(w.component, "Sample/Gallery");

    const Parsed headless = Parse({"--headless", "--script", script.string(), "--shots", "/tmp/s"});
    ASSERT_FALSE(headless.result.exitCode.has_value()) << headless.err;
    EXPECT_TRUE(headless.result.options.headless);
    EXPECT_EQ(headless.result.options.script, script);
    EXPECT_EQ(headless.result.options.shotsDir, "/tmp/s");
    EXPECT_FALSE(headless.result.options.size.has_value());
    EXPECT_TRUE(headless.result.options.faceFile.empty());

    // A file without an option is a face file to open, in the window or for a script.
    const Parsed face = Parse({script.string(), "--size", "540x1170"});
    ASSERT_FALSE(face.result.exitCode.has_value()) << face.err;
    EXPECT_EQ(face.result.options.faceFile, script);
}

TEST(CommandLine, RefusesABadCommandLineWithStatusTwoAndSaysWhy) {
    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    // Each case pairs arguments with a part of the expected message. "0x100" has the right shape
    // but a width of 0, so shape alone is not enough. The last case is a face file, given without
    // an option.
    const Case cases[] = {
        {{"--size", "big"}, "--size expects WxH"},
        {{"--size", "0x100"}, "--size expects WxH"},
        {{"--ads", "sometimes"}, "--ads"},
        {{"--headless"}, "--headless needs a script"},
        {{"--script", "/no/such/script.mivo"}, "/no/such/script.mivo"},
        {{"--settings", "/no/such/settings.json"}, "/no/such/settings.json"},
        {{"--shots", "/tmp/x"}, "--shots is where a script's shots go"},
        {{"--component", "Gallery"}, "--component expects Package/Component"},
        {{"--frobnicate"}, "frobnicate"},
        {{"/no/such/face.mivo.json"}, "/no/such/face.mivo.json"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.front());
        const Parsed parsed = Parse(c.args);
        ASSERT_TRUE(parsed.result.exitCode.has_value());
        EXPECT_EQ(*parsed.result.exitCode, ExitUsage);
        EXPECT_NE(parsed.err.find(c.says), std::string::npos) << parsed.err;
        EXPECT_NE(parsed.err.find("mivo --help"), std::string::npos) << parsed.err;
    }
}

TEST(CommandLine, HelpAndVersionPrintAndEndWell) {
    const Parsed help = Parse({"--help"});
    ASSERT_TRUE(help.result.exitCode.has_value());
    EXPECT_EQ(*help.result.exitCode, ExitOk);
    for (const char* option : {"--size", "--data-dir", "--album-dir", "--settings", "--ads", "--headless",
                               "--script", "--shots", "--version"})
        EXPECT_NE(help.out.find(option), std::string::npos) << option;

    const Parsed version = Parse({"--version"});
    ASSERT_TRUE(version.result.exitCode.has_value());
    EXPECT_EQ(*version.result.exitCode, ExitOk);
    // Searching backwards from position 0 can match only at the start, so a result of 0 means the
    // text begins with "mivo ".
    EXPECT_EQ(version.out.rfind("mivo ", 0), 0u) << version.out;
}

TEST(CommandLine, TheBinaryExitsWithTheParsersStatus) {
    std::string out, err;
    EXPECT_EQ(test::RunProgram({MIVO_BINARY, "--version"}, out, err), ExitOk) << err;
    EXPECT_EQ(out.rfind("mivo ", 0), 0u) << out;
    EXPECT_EQ(test::RunProgram({MIVO_BINARY, "--headless"}, out, err), ExitUsage);
    EXPECT_NE(err.find("--headless needs a script"), std::string::npos) << err;
}

} // namespace
} // namespace mivo
