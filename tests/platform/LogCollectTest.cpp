/*
 * Follows an error from the log to the server. LogCollect turns errors and caught exceptions into
 * requests sent through DownloadJson, and the tests decode the targets the loopback server
 * received. They cover which messages are reported, how a report is escaped, the limit of four on
 * their way at once with a count of the rest, and an empty host that turns reporting off. The host
 * setting has to be in place before the collector is added or initialised again.
 */
#include "platform/LogCollect.h"

#include "engine/Application.h"
#include "engine/Log.h"
#include "platform/DownloadJson.h"
#include "tests/engine/LogCapture.h"
#include "tests/platform/LogTestSupport.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/ScopedSetting.h"
#include "tests/support/SteppedEngine.h"

#include <algorithm>
#include <chrono>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace mivo {
namespace {

using namespace std::chrono_literals;
using test::HttpReply;

constexpr std::string_view ErrorRoute = "/php/public/";

class LogCollectTest : public ::testing::Test {
protected:
    // All members, the host setting included, are built before this body runs, so the collector
    // finds the loopback address. DownloadJson is added explicitly because Settle reads its
    // instance even when nothing was sent.
    LogCollectTest() {
        server_.Route(std::string(ErrorRoute), HttpReply{200, "ok"});
        eng::GameObject& main = engine_.GetScene().CreateObject("main");
        main.AddComponent<DownloadJson>();
        main.AddComponent<LogCollect>();
    }

    // Steps frames until no download is open, so that every report has reached the server and its
    // slot is free again.
    void Settle() {
        ASSERT_TRUE(engine_.RunUntil([] { return DownloadJson::inst->Running() == 0; }));
    }
    // The reports the server received, decoded; each target must end with the app's name and
    // version.
    std::vector<std::string> Reports() const {
        // The ending follows the message in the query and is cut off before decoding, which leaves
        // the message alone.
        const std::string tail = std::string(LogCollect::ApkName) + eng::Application::Version();
        std::vector<std::string> reports;
        for (const std::string& target : server_.Targets()) {
            EXPECT_TRUE(target.ends_with(tail)) << target;
            // The 5 is the length of "?log=", so start is the first character of the message.
            const std::size_t start = target.find("?log=") + 5;
            reports.push_back(
                test::PercentDecoded(target.substr(start, target.size() - tail.size() - start)));
        }
        return reports;
    }

    // Declared first and so destroyed last, after the engine and its scene.
    test::LogCapture log_;
    test::SteppedEngine engine_;
    test::LoopbackHttpServer server_;
    // Set before the component is added, as it reads the host then.
    const test::ScopedSetting host_{std::string(LogCollect::HostSetting), server_.Url("/")};
};

// Of five errors three are reported. The second is dropped as a repeat of the first, while the
// third goes out because other messages came between. The warning and the plain line are not
// errors, and the EGL_BAD_ALLOC error is left out.
TEST_F(LogCollectTest, ErrorsAreReportedOnceInARowAndAgainAfterAnotherMessage) {
    eng::LogError("没查到：Start");
    eng::LogError("没查到：Start");
    eng::LogWarning("a warning");
    eng::Log("a plain line");
    eng::LogError("没查到：Start");
    eng::LogError("texture failed: EGL_BAD_ALLOC");
    eng::LogError("tap GameWnd/_List/#3 & more");
    Settle();
    // Requests on their way together arrive in any order.
    std::vector<std::string> reports = Reports();
    // Sorting compares bytes, so the line with "tap" comes before those that start with a Chinese
    // character.
    std::sort(reports.begin(), reports.end());
    EXPECT_EQ(reports, (std::vector<std::string>{
                           "Error: tap GameWnd/_List/#3 & more\nstack trace: ",
                           "Error: 没查到：Start\nstack trace: ",
                           "Error: 没查到：Start\nstack trace: ",
                       }));
    // The "#" and "&" of a message stay inside the one query value.
    int whole = 0;
    // Matches only if the message's own "#" and "&" arrive as %23 and %26 and the one bare "&" is
    // the separator before apkName. Left unescaped, they would end the value early.
    for (const std::string& target : server_.Targets())
        whole += target.find("%2F%233%20%26%20more%0Astack%20trace%3A%20&apkName=") != std::string::npos;
    EXPECT_EQ(whole, 1);
}

TEST_F(LogCollectTest, AnExceptionIsReportedWithTheDeviceAndWhereItWasCaught) {
    // The guard catches the exception and logs it, so the test carries on and the report names the
    // place that was guarded.
    eng::CallGuarded("GameWnd: OnUpdate", [] { throw std::runtime_error("index out of range"); });
    Settle();
    const std::vector<std::string> reports = Reports();
    ASSERT_EQ(reports.size(), 1u);
    const eng::DeviceInfo& device = eng::DeviceInfo::Get();
    const std::string deviceText = "deviceName: " + device.deviceName +
                                   "\ndeviceModel: " + device.deviceModel +
                                   "\noperatingSystem:" + device.operatingSystem +
                                   "\ngraphicsDeviceName: " + device.graphicsDeviceName + "\n";
    // Only the beginning is compared, as the stack frames after "at" differ between builds.
    EXPECT_TRUE(reports[0].starts_with("device: " + deviceText +
                                       "\nException: GameWnd: OnUpdate: index out of range\n"
                                       "stack trace: caught in GameWnd: OnUpdate\n  at "))
        << reports[0];
}

TEST_F(LogCollectTest, AStormOfErrorsKeepsFourReportsOnTheirWayAndCountsTheRest) {
    // No frame is stepped between the errors, so no report can finish and free a slot: four are
    // sent and the other 10 - 4 = 6 are counted.
    for (int i = 0; i < 10; ++i)
        eng::LogError("failure " + std::to_string(i));
    EXPECT_EQ(LogCollect::InFlight(), LogCollect::MaxInFlight);
    EXPECT_EQ(LogCollect::Dropped(), 6);
    Settle();
    EXPECT_EQ(server_.Targets().size(), 4u);
    EXPECT_EQ(LogCollect::InFlight(), 0);
    // The count starts again at zero once it has been logged, so the next storm reports only its
    // own losses.
    EXPECT_EQ(LogCollect::Dropped(), 0);
    int said = 0;
    // The summary is a warning, not an error; as an error it would itself be collected and sent.
    for (const auto& [kind, text] : log_.messages)
        said += kind == eng::LogKind::Warning &&
                text == "6 error reports were not sent: 4 were on their way already";
    EXPECT_EQ(said, 1);

    // Once they are back, errors are reported again.
    eng::LogError("failure 10");
    Settle();
    // Four from the storm and one new report, which shows that the slots were given back.
    EXPECT_EQ(server_.Targets().size(), 5u);
}

TEST_F(LogCollectTest, AnEndpointThatNeverAnswersHoldsOnlyFourReports) {
    test::LoopbackHttpServer silent;
    silent.Route(std::string(ErrorRoute), HttpReply{.neverAnswer = true});
    const test::ScopedSetting host(std::string(LogCollect::HostSetting), silent.Url("/"));
    // Reads the setting again; the fixture's collector still holds the address of the server that
    // answers.
    LogCollect::Initialize(true);
    for (int i = 0; i < 100; ++i) {
        eng::LogError("failure " + std::to_string(i));
        // Frames pass between the errors here, so the limit depends on replies coming back and not
        // on time going by.
        engine_.StepFrames(16ms);
    }
    EXPECT_EQ(DownloadJson::inst->Running(), 4u);
    // 100 errors less the four that hold the slots.
    EXPECT_EQ(LogCollect::Dropped(), 96);
    // No report comes back to make room, so the count is said when collecting ends.
    engine_.GetScene().Clear();
    int said = 0;
    for (const auto& [kind, text] : log_.messages)
        said += text == "96 error reports were not sent: 4 were on their way already";
    EXPECT_EQ(said, 1);
}

TEST_F(LogCollectTest, AnEmptyHostSwitchesReportsOffAndSaysSoOnce) {
    const test::ScopedSetting off(std::string(LogCollect::HostSetting), "");
    // Drops what was logged during setup, so that the count below covers this one initialisation.
    log_.messages.clear();
    LogCollect::Initialize(true);
    eng::LogError("not reported");
    // Nothing was started, so an empty host stops a report before it becomes a request, not after
    // one has failed.
    EXPECT_EQ(DownloadJson::inst->Running(), 0u);
    int said = 0;
    for (const auto& [kind, text] : log_.messages)
        said += text == "error reporting is off: the setting log.errorHost is empty";
    EXPECT_EQ(said, 1);
}

} // namespace
} // namespace mivo
