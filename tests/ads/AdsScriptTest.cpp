// The ad flows end to end: unlocking a part and removing the watermark for a rewarded video,
// what happens without ads, and leaving the app through the exit dialog's interstitial.
// The scripts are played by the mivo binary. Nothing in the app's own screens opens the exit
// dialog, and the notice lives on the stage outside every window, so those two are played in
// this process, the test acting and looking between parts of a script.

#include "app/ScriptRunner.h"
#include "core/Msg.h"
#include "core/MsgID.h"
#include "engine/KeyValueStore.h"
#include "engine/PngCodec.h"
#include "sdk/AdOverlayStage.h"
#include "tests/support/LiveApp.h"
#include "tests/support/ScriptRun.h"
#include "toolkit/Component.h"
#include "toolkit/Stage.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace mivo {
namespace {

namespace fs = std::filesystem;

std::optional<std::string> StoredText(const fs::path& data, const std::string& key) {
    eng::KeyValueStore* current = eng::KeyValueStore::Current();
    std::optional<std::string> text;
    {
        eng::KeyValueStore store(data / "prefs.sqlite3");
        text = store.GetString(key);
    }
    eng::KeyValueStore::SetCurrent(current);
    return text;
}

using test::LiveApp;

TEST(AdsScript, AWatchedVideoUnlocksALockedPartForGoodOnceItsDialogIsClosed) {
    test::ScriptRun run;
    ASSERT_EQ(run.RunBinary(test::ScriptsDir() / "ads-unlock-instant.mivo"), 0) << run.Out() << run.Err();
    EXPECT_TRUE(fs::exists(run.Shots() / "ads-unlock-dialog.png"));

    // The unlock outlives the run: after a restart, with no ads at all, the part is free.
    const fs::path restart = run.WriteScript("lang English\n"
                                             "ads none\n"
                                             "wait-window MainWnd 10000\n"
                                             "tap MainWnd/_MaleBtn\n"
                                             "wait-window GameWnd\n"
                                             "wait 500\n"
                                             "expect-hidden GameWnd/_Bottom/_List/#6/lock\n"
                                             "expect-visible GameWnd/_Bottom/_List/#7/lock\n"
                                             "tap GameWnd/_Bottom/_List/#6\n"
                                             "wait 100\n"
                                             "expect-window GameWnd\n"
                                             "expect-visible GameWnd/_Bottom/_List/#6/ring\n",
                                             "restart.mivo");
    EXPECT_EQ(run.RunBinary(restart), 0) << run.Out() << run.Err();
}

TEST(AdsScript, AWatchedVideoRemovesTheWatermarkSoThatTheExportIsTheFaceAlone) {
    test::ScriptRun run;
    ASSERT_EQ(run.RunBinary(test::ScriptsDir() / "ads-watermark-instant.mivo"), 0) << run.Out() << run.Err();
    std::vector<fs::path> album;
    for (const auto& entry : fs::directory_iterator(run.Album()))
        album.push_back(entry.path());
    ASSERT_EQ(album.size(), 1u);
    const auto picture = eng::PngCodec::ReadFile(album[0]);
    ASSERT_TRUE(picture.has_value());
    // The face alone, at the size the save window starts with.
    EXPECT_EQ(picture->Width(), 1024);
    EXPECT_EQ(picture->Height(), 1024);
    // The corner is the editor's light blue backdrop, not the frame around it.
    const auto corner = picture->GetPixel(20, 20);
    EXPECT_EQ(corner.a, 255);
    EXPECT_GT(corner.b, corner.r + 20);
}

TEST(AdsScript, WithoutAdsALockedPartStaysLockedAndNothingIsStored) {
    test::ScriptRun run;
    ASSERT_EQ(run.RunBinary(test::ScriptsDir() / "ads-unlock-none.mivo"), 0) << run.Out() << run.Err();
    EXPECT_FALSE(StoredText(run.Data(), "_Unlocks").has_value());
}

TEST(AdsScript, WithoutAdsTappingALockedPartTellsTheUserInTheirLanguage) {
    struct Case {
        const char* lang;
        const char* notice;
    };
    for (const Case& c : {Case{"English", "The ad is not ready yet. Please check your network connection."},
                          Case{"ChineseSimplified", "广告没有准备好,请保证网络通畅"}}) {
        SCOPED_TRACE(c.lang);
        test::ScriptRun run;
        LiveApp app(run);
        ASSERT_EQ(app.Play(std::string("lang ") + c.lang +
                           "\nads none\nwait-window MainWnd 10000\ntap MainWnd/_MaleBtn\n"
                           "wait-window GameWnd\nwait 500\n"),
                  0)
            << app.Err();
        EXPECT_EQ(app.ShownText(c.notice), nullptr) << "no notice before the tap";
        ASSERT_EQ(app.Play("tap GameWnd/_Bottom/_List/#6\n"), 0) << app.Err();
        const auto shown = [&] { return app.ShownText(c.notice) != nullptr; };
        EXPECT_TRUE(app.FramesUntil(shown, 1)) << "the notice shows by the frame after the tap";
        // The notice rises and fades by itself, within four seconds.
        EXPECT_TRUE(app.FramesUntil([&] { return !shown(); }, 250));
        ASSERT_EQ(app.Play("expect-window GameWnd\n"), 0) << app.Err();
    }
}

TEST(AdsScript, ADemoVideoClosedEarlyEarnsNothingAndWatchedToItsEndUnlocksThePart) {
    test::ScriptRun run;
    ASSERT_EQ(run.RunBinary(test::ScriptsDir() / "ads-unlock-demo.mivo"), 0) << run.Out() << run.Err();
    EXPECT_TRUE(fs::exists(run.Shots() / "ads-demo-video-early.png"));
    EXPECT_TRUE(fs::exists(run.Shots() / "ads-demo-video-earned.png"));
}

// The exit dialog, opened as the settings would open it, `afterMs` after the main window came.
int OpenExitDialog(LiveApp& app, const char* ads, int afterMs) {
    const int status = app.Play(std::string("lang English\nads ") + ads +
                                "\nwait-window MainWnd 10000\nwait " + std::to_string(afterMs) + "\n");
    if (status != 0)
        return status;
    Msg::Send(MsgID::OpenExitWnd);
    return app.Play("wait-window ExitWnd 2000\nwait 500\nexpect-text ExitWnd/_BtmPanel/title Do you want to "
                    "quit the game?\n");
}

// The demo network's full-screen ad, when one is on screen.
bool FullScreenAdShown(LiveApp& app) {
    const tk::Element* layer = app.Runtime().Stage().Root().GetChild(sdk::AdOverlayStage::LayerName);
    const tk::Component* overlay = layer != nullptr ? layer->AsComponent() : nullptr;
    const tk::Element* ad =
        overlay != nullptr ? overlay->GetChild(sdk::AdOverlayStage::FullScreenName) : nullptr;
    return ad != nullptr && IsShownToUser(*ad);
}

TEST(AdsScript, ConfirmingExitQuitsOnceTheInterstitialHasCalledBack) {
    struct Case {
        const char* ads;
        int afterMs;
        bool adShown;
    };
    // Within the first 15 s no interstitial passes; the dialog quits all the same.
    for (const Case& c : {Case{"instant", 16000, true}, Case{"demo", 16000, true},
                          Case{"instant", 1000, false}, Case{"none", 16000, false}}) {
        SCOPED_TRACE(std::string(c.ads) + " after " + std::to_string(c.afterMs) + " ms");
        test::ScriptRun run;
        LiveApp app(run);
        ASSERT_EQ(OpenExitDialog(app, c.ads, c.afterMs), 0) << app.Err();
        EXPECT_FALSE(app.Runtime().QuitRequested());
        ASSERT_EQ(app.Play("tap ExitWnd/_BtmPanel/OKBtn\n"), 0) << app.Err();
        // The interstitial reports as soon as it has opened, so the app quits with it on screen.
        bool adSeen = FullScreenAdShown(app);
        for (int frame = 0; frame < 30 && !app.Runtime().QuitRequested(); ++frame) {
            ASSERT_EQ(app.Play("wait 16\n"), 0) << app.Err();
            adSeen = adSeen || FullScreenAdShown(app);
        }
        EXPECT_TRUE(app.Runtime().QuitRequested());
        EXPECT_EQ(adSeen, c.adShown);
        // Nothing more runs once the app has quit.
        EXPECT_EQ(app.Play("expect-window ExitWnd\n"), ScriptFailed);
        EXPECT_NE(app.Err().find("the app quit before this line"), std::string::npos) << app.Err();
    }
}

} // namespace
} // namespace mivo
