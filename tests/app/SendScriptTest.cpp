/*
 * Checks the send command and its answers at three levels. First ScriptResult is read from
 * hand-made result records and matched against parsed expectations. Then whole scripts send
 * messages to the app within the test process, and the effects are read from the output and the
 * analytics file. Last, the built binary is launched on script files and judged by its exit code,
 * its error text and the requests that reach a local HTTP server.
 */
#include "app/ScriptRunner.h"
#include "core/MsgResults.h"
#include "core/PoolsMgr.h"
#include "data/TimeUtils.h"
#include "engine/Application.h"
#include "engine/Json.h"
#include "engine/Settings.h"
#include "platform/DesktopUtils.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/ScriptRun.h"

#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace mivo {
namespace {

// Goes through the real parser, so the tables below test the word as a script would write it,
// quotes included. The expectation is the second command, hence index 1.
ScriptResultWant Want(const std::string& word) {
    const ParsedScript parsed = ParseScript("send OpenStopWnd\nexpect-result " + word + "\n");
    EXPECT_TRUE(parsed.Ok());
    return parsed.commands.at(1).want;
}

// The word decides how the record is read: a number, true or false, or quoted text. Truth depends
// on the record's type: an integer 2 in a MsgRstInt matches false, as only 1 is true there, while
// the same 2 in a MsgRstLong matches true. Numbers are not rounded, so 2.5 does not match 2, and a
// list matches none of the words tried.
TEST(ScriptResult, ReadsEachResultTypeByTheViewTheExpectationNames) {
    struct Case {
        IMsgRst* result;
        std::vector<std::string> matches;
        std::vector<std::string> misses;
        std::string described;
    };
    const Case cases[] = {
        {nullptr, {"none"}, {"0", "false", "\"\""}, "no result record"},
        {MsgRstInt::Get(1),
         {"1", "1.0", "true", "\"1\""},
         {"none", "2", "false"},
         "the integer 1 (MsgRstInt)"},
        {MsgRstInt::Get(2), {"2", "false"}, {"true"}, "the integer 2 (MsgRstInt)"},
        {MsgRstLong::Get(2), {"2", "true"}, {"false"}, "the integer 2 (MsgRstLong)"},
        {MsgRstBool::Get(true),
         {"true", "1", "\"True\"", "True"},
         {"false", "0"},
         "the bool true (MsgRstBool)"},
        {MsgRstFloat::Get(2.5f), {"2.5", "\"2.5\""}, {"2", "true"}, "the number 2.5 (MsgRstFloat)"},
        {MsgRstStr::Get("5"), {"5", "\"5\"", "false"}, {"5.0", "0"}, "the text \"5\" (MsgRstStr)"},
        {MsgRstListTaskData::Get({}), {}, {"none", "0", "true", "\"\""}, "a list (MsgRstListTaskData)"},
    };
    for (const Case& c : cases) {
        const ScriptResult read = ScriptResult::Read(c.result);
        SCOPED_TRACE(c.described);
        EXPECT_EQ(read.Describe(), c.described);
        for (const std::string& word : c.matches)
            EXPECT_TRUE(read.Matches(Want(word))) << word;
        for (const std::string& word : c.misses)
            EXPECT_FALSE(read.Matches(Want(word))) << word;
        // The records were taken with Get() when the table was built and go back to the pool once
        // all matching is done. The null row has nothing to give back.
        if (c.result != nullptr)
            PoolsMgr::Reset(c.result);
    }
}

// The file holds one JSON value per line. Lines that do not parse and records of another kind are
// skipped, and a missing file gives an empty list, which the callers' size check then reports.
std::vector<eng::Json> AnalyticsEvents(const std::filesystem::path& data) {
    std::vector<eng::Json> events;
    std::ifstream in(data / "analytics.jsonl");
    for (std::string line; std::getline(in, line);)
        if (auto json = eng::ParseJson(line); json && (*json)["kind"] == "event")
            events.push_back(*json);
    return events;
}

TEST(SendScript, SentMessagesReachTheirManagersAndTheirAnswersCanBeExpected) {
    test::ScriptRun run;
    run.options.ads = "instant";
    // The order matters: the sound status is read as 1 before the switch and as 0 after it, and
    // each expect-result judges the send just above it. The wait leaves ShowVideo time to call
    // back, which is looked for in the output below.
    const int status = run.Run("send TalloLog \"Brightness\" \"x\"\n"
                               "expect-result 1\n"
                               "wait-window MainWnd\n"
                               "send GetSoundStatus\n"
                               "expect-result 1\n"
                               "send SwitchSoundStatus 0\n"
                               "send GetSoundStatus\n"
                               "expect-result 0\n"
                               "send ShowVideo\n"
                               "wait 8000\n"
                               "send StartPinlo 1 -1\n"
                               "expect-result none\n"
                               "wait-window GameWnd\n"
                               "send ClosePinlo\n"
                               "wait-window MainWnd\n");
    ASSERT_EQ(status, 0) << run.Out() << run.Err();
    const std::vector<eng::Json> events = AnalyticsEvents(run.Data());
    // TalloLog must be the one source of event records; a second one, say from StartPinlo, would
    // fail here.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["event"], "Brightness");
    EXPECT_EQ(events[0]["label"], "x");
    EXPECT_NE(run.Out().find("send GetSoundStatus: the integer 1 (MsgRstInt)\n"), std::string::npos)
        << run.Out();
    EXPECT_NE(run.Out().find("ShowVideo called back with "), std::string::npos) << run.Out();

    // The sound setting outlasts the first script, so the answer is 0 and the expectation of 2
    // fails with status 1. The new script name shows up in the error text.
    EXPECT_EQ(run.Run("wait-window MainWnd\nsend GetSoundStatus\nexpect-result 2\n", "again.mivo"), 1);
    EXPECT_NE(run.Err().find("again.mivo:3: expect-result 2\n  the result is the integer 0 (MsgRstInt)"),
              std::string::npos)
        << run.Err();
}

TEST(SendScript, TheBinaryAnswersGetSoundStatusWithOneOnAFreshDataFolder) {
    test::ScriptRun run;
    const auto script = run.WriteScript("wait-window MainWnd\nsend GetSoundStatus\nexpect-result 1\n");
    EXPECT_EQ(run.RunBinary(script), 0) << run.Err();
    // A message name that is not known ends with 2, apart from the 1 that a failed expectation
    // gives.
    EXPECT_EQ(run.RunBinary(run.WriteScript("send NoSuchMessage\n", "bad.mivo")), 2);
    EXPECT_NE(run.Err().find("bad.mivo:1: send: unknown message \"NoSuchMessage\""), std::string::npos)
        << run.Err();
}

// Both launches share one ScriptRun and so one data folder, which is why the second must report 2
// launches and not 1 again.
TEST(SendScript, EachLaunchOfTheBinaryCountsOnInTheUsageLog) {
    const std::string device = DesktopUtils().GetDeviceID();
    if (device.empty())
        GTEST_SKIP() << "this machine has no machine id, so the usage log counts nothing";
    test::LoopbackHttpServer server;
    server.Route("/index.php/api/index/index2", test::HttpReply{200, "ok"});
    test::ScriptRun run;
    const auto settings =
        run.WriteScript("{\"log\": {\"usageHost\": \"" + server.Url("/") + "\"}}", "settings.json");
    // The extra seconds keep the app open long enough for its request to go out before the script
    // ends.
    const auto script = run.WriteScript("wait-window MainWnd\nwait 3000\n");

    // The "|" of the record is percent-encoded on the way.
    auto launch = [&](int launches) {
        // Builds the whole request target for a given launch count. The key, country and version
        // are read in this process, so they match only while the binary sees the same values;
        // settings.json changes no more than the host.
        return "/index.php/api/index/index2?log=" + device + "%7C" + std::to_string(launches) + "%7C" +
               TimeUtils::GetToDay() + "%7C" + eng::Settings::GetString("analytics.appKey") + "%7C0%7C" +
               DesktopUtils().GetCountryCode() + "%7C" + eng::Application::Version();
    };
    ASSERT_EQ(run.RunBinary(script, {"--settings", settings.string()}), 0) << run.Err();
    // Waiting for the first request before the second launch fixes the order in which the server
    // lists them.
    ASSERT_TRUE(server.WaitForTargets(1));
    ASSERT_EQ(run.RunBinary(script, {"--settings", settings.string()}), 0) << run.Err();
    ASSERT_TRUE(server.WaitForTargets(2));
    EXPECT_EQ(server.Targets(), (std::vector<std::string>{launch(1), launch(2)}));
}

} // namespace
} // namespace mivo
