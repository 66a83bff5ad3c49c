/*
 * Runs the usage log against a local HTTP server and compares what the server received with what
 * the store holds. LogMgr takes the device data from the installed bridge, the day from
 * LogMgr::Today and the address from a setting; the fixture replaces all three, and requests go
 * out through DownloadJson. A test calls Launch, perhaps Away, then Settle, because requests
 * finish while frames run and the server's list is complete only afterwards.
 */
#include "platform/LogMgr.h"

#include "core/MessageCenter.h"
#include "engine/Application.h"
#include "engine/Time.h"
#include "platform/DownloadJson.h"
#include "platform/LogUpdate.h"
#include "platform/SDKUtils.h"
#include "tests/engine/LogCapture.h"
#include "tests/platform/LogTestSupport.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/ScopedOverride.h"
#include "tests/support/ScopedSetting.h"
#include "tests/support/SteppedEngine.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace mivo {
namespace {

using namespace std::chrono_literals;
using test::HttpReply;

constexpr std::string_view UsageRoute = "/index.php/api/index/index2";

class LogMgrTest : public ::testing::Test {
protected:
    LogMgrTest() {
        server_.Route(std::string(UsageRoute), HttpReply{200, "ok"});
        // LogMgr sends through DownloadJson::inst, so this component is added before the first
        // Launch.
        engine_.GetScene().CreateObject("main").AddComponent<DownloadJson>();
    }

    // One launch of the app on the same store: a fresh usage log that counts itself.
    void Launch() {
        // Ends the old manager first; the assignment alone would build the new one while the old
        // was still alive.
        mgr_.reset();
        mgr_ = std::make_unique<LogMgr>();
        mgr_->InitMgr();
    }
    // The app loses the focus for `away` of real time and gets it back.
    void Away(std::chrono::seconds away) {
        engine_.GetPlayer().SetFocus(false);
        // The engine's clock is moved forward, so the test does not wait.
        engine_.GetClock().Advance(away);
        engine_.GetPlayer().SetFocus(true);
    }
    // Every request made so far has reached the server and come back.
    void Settle() {
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(engine_.RunUntil([] { return DownloadJson::inst->Running() == 0; }));
    }
    // The records the server received, as their "log" values.
    std::vector<std::string> Received() const {
        std::vector<std::string> records;
        for (const std::string& target : server_.Targets())
            records.push_back(test::PercentDecoded(target.substr(target.find("?log=") + 5)));
        return records;
    }
    std::string Record(int launches, const std::string& day) const {
        // Seven fields joined by '|'. The key is the middle part of the sign string from
        // FixedBridge; the other two parts of that string do not appear.
        return "dev-1|" + std::to_string(launches) + "|" + day + "|k0123456789abcdef012345|0|US|" +
               eng::Application::Version();
    }
    std::string Stored() { return engine_.Store().GetString(LogMgr::Key_).value_or(""); }

    // Members are destroyed in reverse order: mgr_ goes first, while the bus, the overrides, the
    // server and the engine still exist. host_ must follow server_, whose address it needs, and
    // sdk_ must follow bridge_.
    test::SteppedEngine engine_;
    test::LoopbackHttpServer server_;
    test::FixedBridge bridge_;
    const test::ScopedOverride<ISDKUtils*> sdk_{SDKUtils::inst, &bridge_};
    const test::ScopedSetting host_{std::string(LogMgr::HostSetting), server_.Url("/")};
    std::string today_ = "2026-03-05";
    // The lambda reads today_ on each call, so changing the string changes the day.
    const test::ScopedOverride<std::function<std::string()>> day_{LogMgr::Today, [this] { return today_; }};
    MessageCenter bus_;
    std::unique_ptr<LogMgr> mgr_;
};

TEST_F(LogMgrTest, ALaunchSendsTodaysCountAndStoresTheRecordAsCompactJson) {
    Launch();
    Settle();
    ASSERT_EQ(server_.Targets().size(), 1u);
    // The whole record is one query value, so each '|' travels as %7C.
    EXPECT_EQ(server_.Targets()[0], std::string(UsageRoute) +
                                        "?log=dev-1%7C1%7C2026-03-05%7Ck0123456789abcdef012345%7C0%7CUS%7C" +
                                        eng::Application::Version());
    EXPECT_EQ(Stored(), "{\"device_id\":\"dev-1\",\"launches\":1,\"update_time\":\"2026-03-05\",\"app_key\":"
                        "\"k0123456789abcdef012345\",\"channel\":0,\"country\":\"US\",\"version\":\"" +
                            eng::Application::Version() + "\"}");
    // InitMgr itself attached this component to the main object; the fixture adds only
    // DownloadJson.
    EXPECT_NE(engine_.GetScene().Find("main")->GetComponent<LogUpdate>(), nullptr);

    // The next launch on the same store counts on.
    Launch();
    Settle();
    // The order is certain here because the first request was settled before the second launch.
    EXPECT_EQ(Received(), (std::vector<std::string>{Record(1, today_), Record(2, today_)}));
}

TEST_F(LogMgrTest, OnlyAReturnAfterMoreThanTwentySecondsAwayCounts) {
    struct Case {
        std::chrono::seconds away;
        std::vector<int> launches;
    };
    // Exactly 20 seconds does not count yet, while 30 sends a second record with the count at 2.
    const Case cases[] = {{10s, {1}}, {20s, {1}}, {30s, {1, 2}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.away.count());
        // Without a stored record each case starts again at 1. The server keeps the targets of
        // earlier cases, so only those after `before` are compared.
        engine_.Store().DeleteKey(LogMgr::Key_);
        const std::size_t before = server_.Targets().size();
        Launch();
        Settle();
        Away(c.away);
        Settle();
        std::vector<std::string> wanted;
        for (const int launches : c.launches)
            wanted.push_back(Record(launches, today_));
        const std::vector<std::string> received = Received();
        EXPECT_EQ(
            std::vector<std::string>(received.begin() + static_cast<std::ptrdiff_t>(before), received.end()),
            wanted);
    }
}

TEST_F(LogMgrTest, TheFirstLaunchOfANewDaySendsYesterdaysFinalCountThenTodaysFirst) {
    // The stored day differs from today_, so the 5 is sent as the final count for 2026-03-04 and
    // counting restarts at 1. Afterwards the store holds only the new day.
    LogUnit yesterday{
        "dev-1", 5, "2026-03-04", "k0123456789abcdef012345", 0, "US", eng::Application::Version()};
    engine_.Store().SetString(LogMgr::Key_, yesterday.ToJson());
    Launch();
    Settle();
    // Yesterday's is sent first, but the two are on their way together and may arrive in any order.
    std::vector<std::string> received = Received();
    std::sort(received.begin(), received.end());
    std::vector<std::string> wanted{Record(5, "2026-03-04"), Record(1, "2026-03-05")};
    std::sort(wanted.begin(), wanted.end());
    EXPECT_EQ(received, wanted);
    const auto stored = LogUnit::FromJson(Stored());
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->update_time, "2026-03-05");
    EXPECT_EQ(stored->launches, 1);
}

TEST_F(LogMgrTest, WithoutADeviceIdNothingIsCountedOrSent) {
    bridge_.deviceId.clear();
    Launch();
    Away(30s);
    // Settle would not do here, as it cannot tell no request from a finished one. Ten frames give
    // an unwanted request time to show up.
    engine_.StepFrames(16ms, 10);
    EXPECT_EQ(DownloadJson::inst->Running(), 0u);
    EXPECT_TRUE(server_.Targets().empty());
    EXPECT_FALSE(engine_.Store().HasKey(LogMgr::Key_));
}

TEST_F(LogMgrTest, AnEmptyHostSwitchesSendingOffButTheDayIsStillCounted) {
    // Hides the address set by host_ until the end of the test.
    const test::ScopedSetting off(std::string(LogMgr::HostSetting), "");
    Launch();
    EXPECT_EQ(DownloadJson::inst->Running(), 0u);
    EXPECT_EQ(LogUnit::FromJson(Stored())->launches, 1);
}

TEST_F(LogMgrTest, AHostThatIsNotAnHttpAddressSwitchesSendingOffAndSaysSoOnce) {
    // Everything from the last colon on, such as ":8080/". Two of the hosts thus point at the
    // running server, where a request would be seen.
    const std::string port = server_.Url("/").substr(server_.Url("/").rfind(':'));
    const std::string hosts[] = {"ftp://127.0.0.1" + port, "file:///tmp/", "127.0.0.1" + port,
                                 "javascript:alert(1)//"};
    for (const std::string& host : hosts) {
        SCOPED_TRACE(host);
        const test::ScopedSetting bad(std::string(LogMgr::HostSetting), host);
        test::LogCapture log;
        Launch();
        Away(30s);
        engine_.StepFrames(16ms, 10);
        EXPECT_EQ(DownloadJson::inst->Running(), 0u);
        EXPECT_TRUE(server_.Targets().empty());
        const std::string said = "the usage log is off: the setting log.usageHost is not an http or https "
                                 "address: \"" +
                                 host + "\"";
        // The launch and the return after 30 seconds could both complain, yet exactly one line is
        // allowed.
        EXPECT_EQ(log.messages,
                  (std::vector<std::pair<eng::LogKind, std::string>>{{eng::LogKind::Error, said}}));
    }
}

TEST_F(LogMgrTest, AnUnreadableStoredRecordStartsTheDayAgain) {
    // The text breaks off inside the object and has a number as the device id, so no count can be
    // taken from it.
    engine_.Store().SetString(LogMgr::Key_, "{\"device_id\":3");
    Launch();
    Settle();
    EXPECT_EQ(Received(), std::vector<std::string>{Record(1, today_)});
}

TEST_F(LogMgrTest, AnEndpointThatNeverAnswersCostsTheFramesNothingAndIsNotAskedAgain) {
    test::LoopbackHttpServer silent;
    silent.Route(std::string(UsageRoute), HttpReply{.neverAnswer = true});
    const test::ScopedSetting host(std::string(LogMgr::HostSetting), silent.Url("/"));
    Launch();
    // Waits for arrival and not with Settle, since Running would never drop to 0.
    ASSERT_TRUE(engine_.RunUntil([&] { return silent.Targets().size() == 1; }));

    // A minute of frames: every one runs, the request stays open, nothing is sent again.
    const std::int64_t first = eng::Time::frameCount();
    // 3750 frames of 16 ms make 60 seconds.
    engine_.StepFrames(16ms, 3750);
    EXPECT_EQ(eng::Time::frameCount() - first, 3750);
    EXPECT_EQ(DownloadJson::inst->Running(), 1u);
    EXPECT_EQ(silent.Targets().size(), 1u);

    // A return meanwhile is counted and sent on its own request, without waiting for the first.
    Away(30s);
    EXPECT_EQ(DownloadJson::inst->Running(), 2u);
    EXPECT_EQ(LogUnit::FromJson(Stored())->launches, 2);
}

} // namespace
} // namespace mivo
