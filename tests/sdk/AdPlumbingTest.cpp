/*
 * Checks the small parts that ads are built on: the queue that defers events, the revenue log, the
 * two ways of asking for consent and the holder of the current services. Their shared idea is that
 * results do not arrive inside the call that asked for them but on a later Deliver or Pump.
 * Revenue events are the exception, as they can be read from disk right after logging. The
 * settings and the installed services outlive a single test, so the tests that use them reset
 * them.
 */
#include "engine/Application.h"
#include "engine/Json.h"
#include "engine/Lifetime.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Settings.h"
#include "sdk/AdConsentDesktop.h"
#include "sdk/AdConsentNative.h"
#include "sdk/AdEventQueue.h"
#include "sdk/AdServices.h"
#include "sdk/DemoAdNetwork.h"
#include "sdk/RevenueSinkFile.h"
#include "tests/support/RecordingNative.h"
#include "tests/support/SteppedEngine.h"

#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace sdk {
namespace {

TEST(AdEventQueue, EventsPostedDuringDeliveryWaitForTheNextOne) {
    AdEventQueue queue;
    std::vector<int> ran;
    queue.Post([&] {
        // The inner post happens while the first delivery is running, so it is left for the second
        // one: the first returns 2, the second 1. Without that limit, an event that posts itself
        // again would keep Deliver from ever returning.
        ran.push_back(1);
        queue.Post([&] { ran.push_back(3); });
    });
    queue.Post([&] { ran.push_back(2); });
    EXPECT_EQ(queue.Deliver(), 2u);
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    EXPECT_EQ(queue.Deliver(), 1u);
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
}

TEST(AdEventQueue, ClearingDuringDeliveryCancelsTheRest) {
    AdEventQueue queue;
    std::vector<int> ran;
    queue.Post([&] {
        ran.push_back(1);
        // The second event already belongs to the delivery in progress, and clearing must cancel
        // it there too. Delivering twice shows that it is neither run now nor left over for later.
        queue.Clear();
    });
    queue.Post([&] { ran.push_back(2); });
    queue.Deliver();
    queue.Deliver();
    EXPECT_EQ(ran, (std::vector<int>{1}));
}

TEST(AdEventQueue, GuardedEventOfAGoneOwnerIsDropped) {
    AdEventQueue queue;
    int ran = 0;
    {
        eng::Lifetime owner;
        // Guard ties the callback to its owner, which is gone at the closing brace, before Deliver
        // runs. The total is therefore 10 and not 11: the dead owner's event is skipped while the
        // living owner's still runs.
        queue.Post(owner.Guard([&] { ++ran; }));
    }
    eng::Lifetime alive;
    queue.Post(alive.Guard([&] { ran += 10; }));
    queue.Deliver();
    EXPECT_EQ(ran, 10);
}

TEST(RevenueSinkFile, AppendsOneJsonLinePerEventToTheDataFolder) {
    // The sink takes no path and writes to the data folder in force, so the temporary folder has
    // to be set up before the first event is logged.
    mivo::test::TempDataDir dir;
    RevenueSinkFile sink;
    sink.LogEvent("Ad_Impression_Revenue", {{"value", 0.004}, {"currency", std::string("USD")}});
    sink.LogEvent("Total_Ads_Revenue_001", {{"value", 0.012}, {"currency", std::string("USD")}});
    // The file is read while the sink is still alive, so each line must have reached the disk by
    // the time LogEvent returns, not when the sink is destroyed.
    std::ifstream in(dir.Data() / "analytics.jsonl");
    std::vector<eng::Json> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(eng::Json::parse(line));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["event"], "Ad_Impression_Revenue");
    EXPECT_DOUBLE_EQ(lines[0]["params"]["value"].get<double>(), 0.004);
    EXPECT_EQ(lines[1]["params"]["currency"], "USD");
    EXPECT_EQ(lines[1]["kind"], "revenue");
}

class Answers final : public eng::Component {
public:
    // Returning false for other names tells the caller that the call was not handled. An OkBack
    // whose argument is not a string would make std::get throw.
    bool OnCall(std::string_view name, const eng::CallArg& arg) override {
        if (name != "OkBack")
            return false;
        heard.push_back(std::get<std::string>(arg));
        return true;
    }
    std::vector<std::string> heard;
};

TEST(AdConsentDesktop, AnswersFromTheSettingOnTheNextPump) {
    struct Case {
        const char* setting;
        const char* answer;
    };
    // The first case leaves the setting out, which must give the non-personalized answer. Each
    // case gets its own engine and cleared settings, so the first cannot influence the second.
    for (const Case c : {Case{nullptr, "NON_PERSONALIZED"}, Case{"PERSONALIZED", "PERSONALIZED"}}) {
        mivo::test::SteppedEngine engine;
        eng::Settings::Clear();
        if (c.setting)
            eng::Settings::Set("ads.consent", c.setting);
        // The consent object is given no callback. Its answer travels as an OkBack call to the
        // scene object called "main", so that name is part of the contract.
        auto& answers = engine.GetScene().CreateObject("main").AddComponent<Answers>();
        AdConsentDesktop consent;
        consent.RequestConsentInfoUpdate("pub", true, "https://privacy.example");
        EXPECT_TRUE(answers.heard.empty());
        consent.Pump();
        // The second pump would deliver a repeated answer, if there were one; the list must still
        // hold a single entry.
        consent.Pump();
        EXPECT_EQ(answers.heard, (std::vector<std::string>{c.answer}));
    }
    // Settings are shared by the whole process, so they are cleared for the tests that follow.
    eng::Settings::Clear();
}

TEST(AdConsentNative, AsksTheNativeAdsClassWithTheActivity) {
    mivo::test::RecordingNative native;
    AdConsentNative consent;
    consent.RequestConsentInfoUpdate("pub-1", true, "https://privacy.example");
    const auto calls = native.CallsTo("RequestConsentInfoUpdate");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].target, "QelUtils.AdsUtils");
    ASSERT_EQ(calls[0].args.size(), 4u);
    EXPECT_EQ(std::get<std::string>(calls[0].args[0]), "pub-1");
    // The caller passes three values but the native method receives four, because the activity is
    // inserted after the publisher. The order matters, as the native side takes its arguments by
    // position.
    EXPECT_EQ(std::get<NativeRef>(calls[0].args[1]).handle, mivo::test::RecordingNative::ActivityHandle);
    EXPECT_EQ(std::get<bool>(calls[0].args[2]), true);
    EXPECT_EQ(std::get<std::string>(calls[0].args[3]), "https://privacy.example");
}

TEST(AdConsentNative, WithoutTheNativeClassNothingIsCalled) {
    eng::LogStream::SetQuiet(true);
    mivo::test::RecordingNative native;
    native.RemoveClass("QelUtils.AdsUtils");
    AdConsentNative consent;
    consent.RequestConsentInfoUpdate("pub-1", true, "");
    EXPECT_EQ(native.CountOf("RequestConsentInfoUpdate"), 0);
}

TEST(AdServices, DesktopSetIsInstalledWhenNothingElseWas) {
    // Clears whatever an earlier test installed, so that Current() has to put the desktop set in
    // place itself.
    AdServices::Uninstall();
    AdServices& services = AdServices::Current();
    EXPECT_NE(dynamic_cast<DemoAdNetwork*>(services.network.get()), nullptr);
    EXPECT_TRUE(services.mediation && services.third && services.revenue && services.consent);
    AdServices::Install(std::make_unique<AdServices>());
    // Current() is asked again instead of using the earlier reference, because Install has
    // replaced the set that it referred to.
    EXPECT_EQ(AdServices::Current().network, nullptr);
    // Every member of this set is null, and pumping it must simply do nothing.
    AdServices::Current().Pump();
    AdServices::Uninstall();
    EXPECT_FALSE(AdServices::Installed());
}

} // namespace
} // namespace sdk
