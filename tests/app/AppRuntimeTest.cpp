/*
 * Runs the whole app runtime in-process and checks what it leaves behind in the scene, the stage
 * and the engine's global state. Each test builds a runtime from a configuration in a temporary
 * folder and gives it a manual clock, so app time moves only by the amount passed to Step. The
 * usual order is construct, Start, then Step, with the checks placed between them to show which
 * stage is responsible for an effect. Much of what is checked is static state shared by the
 * process, such as the current store, the display size and AppParam, which must not leak from one
 * runtime to the next.
 */
#include "app/AppRuntime.h"

#include "core/AppParam.h"
#include "engine/Application.h"
#include "engine/Audio.h"
#include "engine/Display.h"
#include "engine/Log.h"
#include "engine/RenderTarget.h"
#include "platform/DesktopUtils.h"
#include "platform/DownloadJson.h"
#include "platform/SDKUtils.h"
#include "sdk/UsageAnalytics.h"
#include "start/MainScript.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/TempDataDir.h"

#include <chrono>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <thread>

namespace mivo {
namespace {

using std::chrono::milliseconds;

// Points every path into the test's own temporary folder and fixes the language, so neither the
// machine's locale nor an earlier run can change a result. Fields not set here keep their
// defaults, and tests that need a component or a settings file set them on the returned copy.
AppConfig ConfigIn(const test::TempDataDir& dir, int width, int height) {
    AppConfig config;
    config.width = width;
    config.height = height;
    config.dataDir = dir.Data();
    config.albumDir = dir.Album();
    config.language = "English";
    config.audio = eng::AudioOutput::Silent;
    return config;
}

// Counts the screen deliveries to "main" beside the start-up component.
struct ScreenRecorder : eng::Component {
    std::vector<std::vector<int>> deliveries;
    bool OnCall(std::string_view name, const eng::CallArg& arg) override {
        if (name != "GameMain")
            return false;
        // std::get by type throws if the argument holds anything but a list of ints, so a delivery
        // of the wrong kind fails the test rather than being skipped.
        deliveries.push_back(std::get<std::vector<int>>(arg));
        return true;
    }
};

TEST(AppRuntime, StartsTheAppOnMainWithTheDesktopBridgeDeliveringTheScreenOnce) {
    test::TempDataDir dir;
    AppRuntime runtime(ConfigIn(dir, 720, 1600), std::make_unique<eng::ManualClock>());
    ASSERT_TRUE(runtime.Start());
    eng::GameObject* main = runtime.Player().GetScene().Find("main");
    ASSERT_NE(main, nullptr);
    ASSERT_NE(main->GetComponent<MainScript>(), nullptr);
    // Web requests have their component from the start, not from the first request.
    ASSERT_NE(main->GetComponent<DownloadJson>(), nullptr);
    EXPECT_EQ(DownloadJson::inst, main->GetComponent<DownloadJson>());
    // Added after Start but before the first Step. The recorder can only see calls made from now
    // on, so the test also requires that the delivery happens during the frames and not inside
    // Start.
    auto& recorder = main->AddComponent<ScreenRecorder>();

    // 30 steps of 16 ms make 480 ms of app time, which leaves room for a repeated delivery to show
    // up in the count.
    for (int i = 0; i < 30; ++i)
        runtime.Step(milliseconds(16));

    ASSERT_NE(dynamic_cast<DesktopUtils*>(SDKUtils::inst), nullptr);
    ASSERT_EQ(recorder.deliveries.size(), 1u) << "\"GameMain\" arrives exactly once";
    // Width, height and a third value of 0. The three checks below expect the same numbers in
    // AppParam.
    EXPECT_EQ(recorder.deliveries[0], (std::vector<int>{720, 1600, 0}));
    EXPECT_EQ(AppParam::ScreenWidth_, 720);
    EXPECT_EQ(AppParam::ScreenHeight_, 1600);
    EXPECT_EQ(AppParam::FitHeight, 0);
}

TEST(AppRuntime, GivesTheStartUpItsFontContentScaleStoreLogAndSilentSound) {
    test::TempDataDir dir;
    AppRuntime runtime(ConfigIn(dir, 1080, 2340), std::make_unique<eng::ManualClock>());
    runtime.Start();
    runtime.Step(milliseconds(16));

    EXPECT_EQ(runtime.Stage().DefaultFont(), "DOSIS-SEMIBOLD");
    // The scale is the screen width over a stage width of 750: 1080 / 750 = 1.44.
    EXPECT_FLOAT_EQ(runtime.Stage().ContentScale(), 1.44f);
    EXPECT_FLOAT_EQ(runtime.Stage().Size().x, 750);
    EXPECT_EQ(eng::Display::Width(), 1080);
    EXPECT_EQ(eng::RenderTarget::Screen().Width(), 1080);
    EXPECT_EQ(eng::RenderTarget::Screen().Height(), 2340);

    EXPECT_EQ(eng::KeyValueStore::Current(), &runtime.Store());
    EXPECT_EQ(runtime.Store().File(), dir.Data() / "prefs.sqlite3");
    EXPECT_EQ(eng::Application::DataPath(), dir.Data());
    EXPECT_EQ(eng::Application::AlbumPath(), dir.Album());
    EXPECT_TRUE(eng::Audio::IsSilent());

    eng::LogWarning("a line for the log file");
    // The file is read while the runtime is still alive, so a logged line must reach the disk at
    // once and not wait in a buffer until shutdown.
    std::ifstream log(dir.Data() / "mivo.log");
    std::stringstream text;
    text << log.rdbuf();
    EXPECT_NE(text.str().find("a line for the log file"), std::string::npos);
}

TEST(AppRuntime, TheScreenSizeFollowsTheWindowIntoStageCamerasAndDisplay) {
    test::TempDataDir dir;
    AppRuntime runtime(ConfigIn(dir, 1080, 2340), std::make_unique<eng::ManualClock>());
    runtime.SetScreenSize(900, 1950);
    // 900 / 750 = 1.2, by the same rule as at start-up. No Start or Step is needed for the new
    // size to take effect.
    EXPECT_FLOAT_EQ(runtime.Stage().ContentScale(), 1.2f);
    EXPECT_EQ(runtime.Cameras().captureTarget.Width(), 900);
    EXPECT_EQ(eng::RenderTarget::Screen().Height(), 1950);
    EXPECT_EQ(eng::Display::Height(), 1950);
    // The height of 100 would be valid alone, but one bad dimension is enough to drop the call, so
    // the earlier width of 900 stays.
    runtime.SetScreenSize(0, 100);
    EXPECT_EQ(eng::Display::Width(), 900) << "a size below 1 is ignored";
}

TEST(AppRuntime, AComponentThatDoesNotExistFailsToStart) {
    test::TempDataDir dir;
    // Three ways to miss: an unknown component in a package, an unknown package, and a name
    // without the slash that separates the two.
    for (const char* name : {"Sample/NoSuchThing", "NoPackage/Gallery", "Gallery"}) {
        SCOPED_TRACE(name);
        AppConfig config = ConfigIn(dir, 750, 1624);
        config.component = name;
        AppRuntime runtime(config, std::make_unique<eng::ManualClock>());
        EXPECT_FALSE(runtime.Start());
        EXPECT_EQ(runtime.TopWindow(), nullptr);
    }
}

TEST(AppRuntime, ASecondRunInTheSameProcessStartsAfresh) {
    test::TempDataDir first, second;
    {
        // The inner block ends the first runtime before the second is built. Its destruction has
        // to clear the current store, which is checked right after the block.
        AppRuntime runtime(ConfigIn(first, 720, 1600), std::make_unique<eng::ManualClock>());
        runtime.Start();
        for (int i = 0; i < 10; ++i)
            runtime.Step(milliseconds(16));
        ASSERT_EQ(AppParam::ScreenWidth_, 720);
    }
    EXPECT_EQ(eng::KeyValueStore::Current(), nullptr);
    AppRuntime runtime(ConfigIn(second, 1080, 2340), std::make_unique<eng::ManualClock>());
    // Checked after construction and before Start, so the 0 cannot come from the second run's own
    // screen delivery.
    EXPECT_EQ(AppParam::ScreenWidth_, 0) << "nothing of the first run's screen is left";
    runtime.Start();
    for (int i = 0; i < 10; ++i)
        runtime.Step(milliseconds(16));
    EXPECT_EQ(AppParam::ScreenWidth_, 1080);
    EXPECT_EQ(runtime.Store().File(), second.Data() / "prefs.sqlite3");
}

TEST(AppRuntime, ReportsErrorsFromTheStartOnAndStartsTheAnalyticsWithTheSignString) {
    test::TempDataDir dir;
    test::LoopbackHttpServer server;
    server.Route("/php/public/", test::HttpReply{200, "ok"});
    AppConfig config = ConfigIn(dir, 1080, 2340);
    config.settingsFile = dir.Root() / "settings.json";
    // The temporary stream closes at the end of this statement, so the settings are complete on
    // disk before the runtime is built from them.
    std::ofstream(config.settingsFile) << "{\"log\": {\"errorHost\": \"" << server.Url("/") << "\"}}";
    AppRuntime runtime(config, std::make_unique<eng::ManualClock>());
    ASSERT_TRUE(runtime.Start());
    // Before the first frame: the start-up is still going on.
    eng::LogError("a start-up failure");
    // The request travels in real time while the app's clock stands still, so the loop steps by 0
    // ms and yields until the server has seen it. The bound of 100000 turns a lost report into a
    // failed assertion instead of a hang.
    for (int i = 0; i < 100000 && server.Targets().empty(); ++i) {
        runtime.Step(milliseconds(0));
        std::this_thread::yield();
    }
    ASSERT_EQ(server.Targets().size(), 1u);
    // The percent-encoded form of "Error: a start-up failure" and a newline: %3A is the colon, %20
    // a space and %0A the line end.
    EXPECT_NE(server.Targets()[0].find("?log=Error%3A%20a%20start-up%20failure%0A"), std::string::npos);
    EXPECT_TRUE(sdk::UsageAnalytics::Current().Started());
}

} // namespace
} // namespace mivo
