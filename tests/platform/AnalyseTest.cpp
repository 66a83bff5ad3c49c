/*
 * Checks that analytics calls made through AnalyseUtils and the message layer reach the installed
 * usage service with the right names and values. The fixture puts a recorder in place of the
 * service, each call that arrives becomes one text line in a shared vector, and the tests compare
 * those lines in order. The last test leaves the recorder aside, drives the file-backed service
 * directly and reads its JSON lines back from a temporary data directory.
 */
#include "core/MessageCenter.h"
#include "core/Msg.h"
#include "engine/Json.h"
#include "platform/AnalyseMgr.h"
#include "platform/AnalyseUtils.h"
#include "sdk/UsageAnalytics.h"
#include "sdk/UsageAnalyticsFile.h"
#include "tests/support/TempDataDir.h"

#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace mivo {
namespace {

// Writes every call it receives as one line of text.
class RecordingAnalytics final : public sdk::UsageAnalytics {
public:
    // Keeps a reference, not a copy, so the vector has to outlive the recorder.
    explicit RecordingAnalytics(std::vector<std::string>& calls) : calls_(calls) {}

    void Start(std::string_view appKey, std::string_view channel) override {
        started_ = true;
        Add("start " + std::string(appKey) + " " + std::string(channel));
    }
    bool Started() const override { return started_; }
    void Event(std::string_view name, std::string_view label) override {
        Add("event " + std::string(name) + " [" + std::string(label) + "]");
    }
    void Event(std::string_view name, const sdk::AnalyticsAttributes& attributes) override {
        std::string line = "event " + std::string(name);
        // Pairs are written in the order the container yields them, so the expected strings fix
        // that order too: Score comes before BestScore in the closed-window case.
        for (const auto& [key, value] : attributes)
            line += " " + key + "=" + value;
        Add(line);
    }
    void StartLevel(std::string_view level) override { Add("level start " + std::string(level)); }
    void FinishLevel(std::string_view level) override { Add("level finish " + std::string(level)); }
    void FailLevel(std::string_view level) override { Add("level fail " + std::string(level)); }
    void Use(std::string_view item, int amount, double price) override {
        // std::to_string prints a double with six decimals, which is why a price of 0.5 is
        // expected as 0.500000.
        Add("use " + std::string(item) + " " + std::to_string(amount) + " " + std::to_string(price));
    }

private:
    void Add(std::string line) { calls_.push_back(std::move(line)); }
    std::vector<std::string>& calls_;
    bool started_ = false;
};

// Install hands back the service it replaces; the fixture holds it for one test and then puts it
// back. calls_ is declared before saved_, so the vector already exists when the recorder is built
// on it.
class AnalyseTest : public ::testing::Test {
protected:
    AnalyseTest() : saved_(sdk::UsageAnalytics::Install(std::make_unique<RecordingAnalytics>(calls_))) {}
    // The recorder comes back as the discarded result of Install and is destroyed here, while
    // calls_ is still alive.
    ~AnalyseTest() override { sdk::UsageAnalytics::Install(std::move(saved_)); }

    std::vector<std::string> calls_;
    std::unique_ptr<sdk::UsageAnalytics> saved_;
};

TEST_F(AnalyseTest, TheSignStringStartsTheServiceWithItsAppKeyAndChannel) {
    struct Case {
        const char* sign;
        std::vector<std::string> calls;
    };
    // A sign without a second separator still starts the service, with nothing for the channel:
    // "1|k" gives "start k " with its trailing space. The leading 1 appears in none of the
    // expected calls.
    const Case cases[] = {
        {"1|k|c", {"start k c"}},
        {"1|0123456789abcdef01234567|desktop", {"start 0123456789abcdef01234567 desktop"}},
        {"1|k", {"start k "}},
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sign);
        // One recorder serves the whole table and stays started after the first case, so the later
        // cases also show that a new sign starts the service again.
        calls_.clear();
        AnalyseUtils::StartWithSign(c.sign);
        EXPECT_EQ(calls_, c.calls);
    }
}

TEST_F(AnalyseTest, TalloLogLogsItsEventAndLabelAndAnswersOne) {
    MessageCenter bus;
    AnalyseMgr mgr;
    mgr.InitMgr();
    IMsgRst* first = Msg::TalloLog("Brightness", "触发降低屏幕亮度");
    // Asserted and not just expected, because the next line dereferences the pointer.
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->I_(), 1);
    IMsgRst* empty = Msg::TalloLog("OpenStopTime", "");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->I_(), 1);
    EXPECT_EQ(calls_,
              (std::vector<std::string>{"event Brightness [触发降低屏幕亮度]", "event OpenStopTime []"}));
}

// The recorded lines are compared as soon as each operation returns, so an implementation that
// queued its events for later would fail.
TEST_F(AnalyseTest, EveryOperationForwardsItsNamesAndValuesAtOnce) {
    struct Case {
        const char* what;
        std::function<void()> call;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"event with a label",
         [] { AnalyseUtils::Event("InCome", "在线奖励=>5"); },
         {"event InCome [在线奖励=>5]"}},
        {"event with time and score",
         [] { AnalyseUtils::Event("Over", "12", "300"); },
         {"event Over Time=12 Score=300"}},
        {"window closed",
         [] { AnalyseUtils::CloseWndEvent("Close", 7, 9, 100, "Pinlo"); },
         {"event Close Score=7 BestScore=9 coin=100 model=Pinlo"}},
        {"module started", [] { AnalyseUtils::StartModel("Pinlo"); }, {"event StartGame Model=Pinlo"}},
        {"no module", [] { AnalyseUtils::StartModel(""); }, {}},
        {"levels",
         [] {
             AnalyseUtils::StartLevel(3);
             AnalyseUtils::FinishLevel(3);
             // The text argument stays behind: the expected line carries only the level, "level
             // fail 4".
             AnalyseUtils::FailLevel("not sent", 4);
         },
         {"level start 3", "level finish 3", "level fail 4"}},
        {"item use", [] { AnalyseUtils::Use("hint", 2, 0.5); }, {"use hint 2 0.500000"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        calls_.clear();
        c.call();
        EXPECT_EQ(calls_, c.calls);
    }
}

// Returns the parsed objects without their time, which changes from run to run and would spoil a
// comparison with fixed values. The time must be an integer before it is removed. A line that does
// not parse fails the test but the rest is still read, and a missing file gives an empty vector.
std::vector<eng::Json> ReadLines(const std::filesystem::path& file) {
    std::vector<eng::Json> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        auto json = eng::ParseJson(line);
        EXPECT_TRUE(json) << line;
        if (json) {
            EXPECT_TRUE((*json)["time"].is_number_integer()) << line;
            json->erase("time");
            lines.push_back(std::move(*json));
        }
    }
    return lines;
}

TEST(UsageAnalyticsFile, WritesOneLinePerEventOnlyOnceStarted) {
    // Declared before the service, so the directory is still there when the service is destroyed.
    test::TempDataDir dir;
    sdk::UsageAnalyticsFile file;
    // Before Start an event is dropped, and not even an empty file is created.
    file.Event("Brightness", "ignored");
    EXPECT_FALSE(std::filesystem::exists(dir.Data() / "analytics.jsonl"));

    file.Start("0123456789abcdef01234567", "desktop");
    file.Event("Brightness", "触发降低屏幕亮度");
    file.Event("Over", {{"Time", "12"}, {"Score", "300"}});
    file.StartLevel("3");
    file.Use("hint", 2, 0.5);
    EXPECT_EQ(file.AppKey(), "0123456789abcdef01234567");
    const std::vector<eng::Json> lines = ReadLines(dir.Data() / "analytics.jsonl");
    const std::vector<eng::Json> wanted = {
        {{"kind", "start"}, {"channel", "desktop"}},
        {{"kind", "event"}, {"event", "Brightness"}, {"label", "触发降低屏幕亮度"}},
        {{"kind", "event"}, {"event", "Over"}, {"attributes", {{"Time", "12"}, {"Score", "300"}}}},
        {{"kind", "level"}, {"event", "start"}, {"level", "3"}},
        {{"kind", "use"}, {"item", "hint"}, {"amount", 2}, {"price", 0.5}},
    };
    // Comparing whole vectors checks order and count as well, so the event sent before Start would
    // show up here as an extra line.
    EXPECT_EQ(lines, wanted);
    // The app key is the service's, not the file's.
    std::ifstream in(dir.Data() / "analytics.jsonl");
    // Searching the raw text covers every field, including the time that ReadLines takes out.
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    EXPECT_EQ(text.find("0123456789abcdef01234567"), std::string::npos);
}

} // namespace
} // namespace mivo
