/*
 * Starts the whole app by adding MainScript to an object named "main" and checks the order of
 * setup, the calls it accepts from outside and what its destruction undoes. Startup runs inside
 * AddComponent, so most results can be read before any frame is stepped. The fixture replaces the
 * StartupHooks with recorders that write to one shared list, which makes the order across
 * different hooks comparable.
 */
#include "start/MainScript.h"

#include "ads/QelUtilsAds.h"
#include "core/AppParam.h"
#include "core/MessageCenter.h"
#include "core/Msg.h"
#include "data/PlayerPrefsMgr.h"
#include "data/TimeMgr.h"
#include "engine/Log.h"
#include "platform/ISDKUtils.h"
#include "start/MainRoot.h"
#include "start/MgrCtrl.h"
#include "start/StartupHooks.h"
#include "tests/support/BusRecorder.h"
#include "tests/support/ScopedOverride.h"
#include "tests/support/SteppedEngine.h"

#include <chrono>
#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace mivo {
namespace {

using namespace std::chrono_literals;

// The order of members matters: steps and main are declared before the overrides whose lambdas use
// them, so the overrides are undone first. Hooks must be in place before a test adds MainScript,
// because they fire during that call.
class MainScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        errors = eng::LogStream::AddListener([this](std::string_view m, std::string_view, eng::LogKind kind) {
            if (kind == eng::LogKind::Error)
                errorLog.emplace_back(m);
        });
    }
    void TearDown() override {
        // The listener captures this fixture, so it has to be removed before the fixture is
        // destroyed. AppParam is static and would carry screen sizes into the next test.
        eng::LogStream::RemoveListener(errors);
        AppParam::Clear();
    }
    // Null both before the script exists and while it exists without a root, which lets a hook
    // tell how far startup has come.
    MainRoot* Root() const { return MainScript::iinst != nullptr ? MainScript::iinst->Root_.get() : nullptr; }

    test::SteppedEngine engine;
    eng::GameObject& main = engine.GetScene().CreateObject("main");
    std::vector<std::string> steps;
    std::vector<std::string> errorLog;
    int errors = 0;
    const test::ScopedOverride<decltype(StartupHooks::MultiTouch)> multiTouch{
        StartupHooks::MultiTouch,
        [this](bool on) { steps.push_back(on ? "multi-touch on" : "multi-touch off"); }};
    const test::ScopedOverride<decltype(StartupHooks::NeverSleep)> neverSleep{
        StartupHooks::NeverSleep, [this] { steps.emplace_back("never sleep"); }};
    const test::ScopedOverride<decltype(StartupHooks::ContentScale)> contentScale{
        StartupHooks::ContentScale, [this](int w, int h) {
            steps.push_back("content scale " + std::to_string(w) + "x" + std::to_string(h));
        }};
    // Notes at the moment of the call whether the root already exists, turning an ordering rule
    // into text that the expected list can compare.
    const test::ScopedOverride<decltype(StartupHooks::AddAutoBrightness)> autoBrightness{
        StartupHooks::AddAutoBrightness, [this](eng::GameObject& go) {
            steps.push_back("auto brightness on " + go.Name() + (Root() ? " after" : " before") +
                            " the root");
        }};
    // Works the same way for the timer: its presence on main shows whether the font was set before
    // the timer was added.
    const test::ScopedOverride<decltype(StartupHooks::DefaultFont)> defaultFont{
        StartupHooks::DefaultFont, [this](std::string_view font) {
            steps.push_back("font " + std::string(font) +
                            (main.GetComponent<TimeMgr>() ? " after" : " before") + " the timer");
        }};
};

TEST_F(MainScriptTest, SetsUpTheScreenAndUiThenBringsTheManagersUp) {
    auto& script = main.AddComponent<MainScript>();
    EXPECT_EQ(MainScript::iinst, &script);
    EXPECT_EQ(steps, (std::vector<std::string>{"multi-touch on", "never sleep", "content scale 750x1624",
                                               "auto brightness on main before the root",
                                               "font DOSIS-SEMIBOLD before the timer"}));
    // Components come back in the order they were added, so the indices check that the timer
    // precedes the preferences manager.
    const auto components = main.Components();
    ASSERT_EQ(components.size(), 3U);
    EXPECT_EQ(components[0], &script);
    EXPECT_NE(dynamic_cast<TimeMgr*>(components[1]), nullptr) << "the timer first";
    EXPECT_NE(dynamic_cast<PlayerPrefsMgr*>(components[2]), nullptr);
    ASSERT_NE(script.Root_, nullptr);
    ASSERT_NE(script.Root_->MgrCtrl_, nullptr);
    // Only the first manager group exists at this point; the second waits for InitMgrCtrl.
    EXPECT_EQ(script.Root_->MgrCtrl_->Managers().size(), 7U);
}

TEST_F(MainScriptTest, GameMainStoresTheScreenIgnoringTheNotchAndAsksForTheSplash) {
    main.AddComponent<MainScript>();
    // Created after startup, so it records only what GameMain sends.
    test::BusRecorder bus({MsgID::OpenSplash});

    const int answered = engine.GetScene().SendCall("main", "GameMain", std::vector<int>{1080, 2340, 120});

    EXPECT_EQ(answered, 1);
    EXPECT_EQ(AppParam::ScreenWidth_, 1080);
    EXPECT_EQ(AppParam::ScreenHeight_, 2340);
    // The third argument, 120, is accepted but must not reach FitHeight.
    EXPECT_EQ(AppParam::FitHeight, 0);
    // The result is half of a 750-wide layout at the screen's proportions: 750 / 2 = 375, and 2340
    // * 750 / 1080 = 1625, halved to 812.5.
    EXPECT_EQ(AppParam::offxy, (tk::Vec2{375, 812.5f}));
    EXPECT_EQ(bus.Ids(), std::vector<MsgID>{MsgID::OpenSplash});
    EXPECT_EQ(bus.Sent()[0].record, "MsgNil");
}

TEST_F(MainScriptTest, RejectsAMalformedGameMain) {
    main.AddComponent<MainScript>();
    test::BusRecorder bus({MsgID::OpenSplash});
    // Too few numbers, the wrong type and no value at all: each must log one error and change
    // nothing.
    const eng::CallArg bad[] = {eng::CallArg{std::vector<int>{1080, 2340}}, eng::CallArg{std::string("1080")},
                                eng::CallArg{}};
    for (const auto& arg : bad)
        engine.GetScene().SendCall("main", "GameMain", arg);
    EXPECT_EQ(errorLog.size(), 3U);
    EXPECT_EQ(AppParam::ScreenWidth_, 0);
    EXPECT_TRUE(bus.Sent().empty());
}

TEST_F(MainScriptTest, FramesTickTheControllerFromTheStart) {
    main.AddComponent<MainScript>();
    IMsgRst* r = Msg::Send(MsgID::GetTableStatus);
    ASSERT_NE(r, nullptr);
    // No GameMain has been sent, yet a single frame recycles the result, so ticking does not
    // depend on it.
    engine.StepFrames(16ms);
    EXPECT_TRUE(r->Reseted_);
}

TEST_F(MainScriptTest, DestroyingTheSceneTakesTheManagersDown) {
    main.AddComponent<MainScript>();
    engine.StepFrames(16ms);
    engine.GetScene().Clear();
    EXPECT_EQ(MainScript::iinst, nullptr);
    EXPECT_EQ(MessageCenter::Inst_, nullptr);
}

TEST_F(MainScriptTest, ConnectsTheLowerLayersToTheOnesAboveWhileItLives) {
    // These stand for hooks installed earlier. The script must replace them while it lives and
    // bring them back when it goes, so the values chosen differ visibly from its own.
    const test::ScopedOverride<Msg::LocaliseHook> localise{Msg::Localise,
                                                           [](std::string_view) { return std::string("?"); }};
    const test::ScopedOverride<decltype(ISDKUtils::AdRevenueReport)> revenue{ISDKUtils::AdRevenueReport,
                                                                             nullptr};
    main.AddComponent<MainScript>();

    EXPECT_EQ(Msg::Localise("一个没有译文的通知"), "一个没有译文的通知") << "a text without a translation";
    // If the hook was not installed, the next check fails on 0 instead of an empty hook being
    // called here.
    if (ISDKUtils::AdRevenueReport)
        ISDKUtils::AdRevenueReport(0.004, "USD", "ESTIMATED");
    EXPECT_FLOAT_EQ(engine.Store().GetFloat(QelUtilsAds::RevenueCacheKey).value_or(0), 0.004f)
        << "the ads adapter adds it up";

    engine.GetScene().Clear();
    // "?" can come only from the earlier hook, so the script restored it rather than leaving its
    // own or an empty one.
    EXPECT_EQ(Msg::Localise("x"), "?");
    EXPECT_FALSE(ISDKUtils::AdRevenueReport);
}

// Uses no fixture, so this test installs no recorders, and startup plus two frames must manage
// without them.
TEST(MainScriptHooks, StartsWithoutAnyHookInstalled) {
    test::SteppedEngine engine;
    auto& main = engine.GetScene().CreateObject("main");
    main.AddComponent<MainScript>();
    engine.StepFrames(16ms, 2);
    EXPECT_NE(MessageCenter::Inst_, nullptr);
}

} // namespace
} // namespace mivo
