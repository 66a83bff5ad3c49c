// The coin windows end to end in the real app, played by the mivo binary: the shop from the main
// window's coin button, twice, as two launches; the free-coins and online-reward windows through
// the script command `send`. The screenshots of all four windows are made in this process, the
// test sending the opening messages between parts of a script.

#include "core/Msg.h"
#include "core/MsgID.h"
#include "tests/support/LiveApp.h"
#include "tests/support/ScriptRun.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace mivo {
namespace {

namespace fs = std::filesystem;
using test::LiveApp;

// Both launches use the same ScriptRun and so the same stored data, which is what makes the second
// one a restart. The coins are stored and survive; the number of videos watched belongs to the
// run, so the offer falls back to 100.
TEST(CoinScript, TheShopsFreeCoinsGrowWithEveryVideoOfARunAndStartAgainAfterARestart) {
    test::ScriptRun run;
    ASSERT_EQ(run.RunBinary(test::ScriptsDir() / "coins-shop-instant.mivo"), 0) << run.Out() << run.Err();
    const fs::path restart = run.WriteScript("lang English\n"
                                             "ads instant\n"
                                             "wait-window MainWnd 10000\n"
                                             "expect-text MainWnd/_CoinBtn 535\n"
                                             "tap MainWnd/_CoinBtn\n"
                                             "wait-window ShopWnd 2000\n"
                                             "wait 500\n"
                                             "expect-text ShopWnd/_BtmPanel/AdsBtn/freeNumLab 100\n",
                                             "restart.mivo");
    EXPECT_EQ(run.RunBinary(restart), 0) << run.Out() << run.Err();
}

// How many lines of the runs' log so far hold `text`.
int LogLines(const test::ScriptRun& run, const std::string& text) {
    std::ifstream log(run.Data() / "mivo.log");
    int lines = 0;
    for (std::string line; std::getline(log, line);)
        lines += line.find(text) != std::string::npos ? 1 : 0;
    return lines;
}

TEST(CoinScript, FreeCoinsForAWatchedVideoLandAsTwoHundredAndFiveAndTheShopShowsThem) {
    test::ScriptRun run;
    ASSERT_EQ(run.RunBinary(test::ScriptsDir() / "coins-send-instant.mivo"), 0) << run.Out() << run.Err();
    EXPECT_EQ(LogLines(run, "showing a rewarded video ad from"), 1);
}

TEST(CoinScript, TheOnlineRewardClosedWithoutTheVideoPaysThirtyAndAsksForOneInterstitial) {
    test::ScriptRun run;
    ASSERT_EQ(run.RunBinary(test::ScriptsDir() / "online-reward-instant.mivo"), 0) << run.Out() << run.Err();
    EXPECT_EQ(LogLines(run, "an interstitial was asked for"), 1);
    EXPECT_EQ(LogLines(run, "showing a rewarded video ad from"), 0);
}

// One language and screen size to show the windows in. The size is written as width x height, the
// form the script's size line takes, and a null shopTitle skips the check of the title.
struct Screen {
    const char* lang;
    const char* size;
    const char* shopTitle;
};

// GoogleTest finds this by its name and argument type; without it a failing case would be printed
// as raw bytes.
void PrintTo(const Screen& screen, std::ostream* os) {
    *os << screen.lang << " at " << screen.size;
}

class CoinWindowsScreen : public ::testing::TestWithParam<Screen> {};

// Shows the four coin windows in turn, each at rest, and writes a shot of each; with
// MIVO_KEEP_SHOTS naming a folder the shots are copied there to be looked at.
TEST_P(CoinWindowsScreen, TheFourCoinWindowsShowTheirTexts) {
    const Screen& c = GetParam();
    // Part of each shot's file name, so the shots of different languages and sizes can share one
    // folder without replacing each other.
    const std::string name = std::string(c.lang) + "-" + c.size;
    test::ScriptRun run;
    LiveApp app(run);
    ASSERT_EQ(app.Play(std::string("lang ") + c.lang + "\nsize " + c.size +
                       "\nads instant\nwait-window MainWnd 10000\n"),
              0)
        << app.Err();
    Msg::Send(MsgID::OpenShop);
    ASSERT_EQ(app.Play("wait-window ShopWnd 2000\nwait 800\nshot shop-" + name + "\n"), 0) << app.Err();
    if (c.shopTitle != nullptr) {
        EXPECT_EQ(app.Play(std::string("expect-text ShopWnd/_BtmPanel/title ") + c.shopTitle + "\n"), 0)
            << app.Err();
    }
    // Left without its offer, the shop offers the free coins.
    ASSERT_EQ(app.Play("tap ShopWnd/_BtmPanel/_CloseBtn\nwait-window FreeCoinsWnd 2000\nwait 800\n"
                       "shot freecoins-" +
                       name + "\ntap FreeCoinsWnd/_BtmPanel/_CloseBtn\nwait 800\n"),
              0)
        << app.Err();
    Msg::Send(MsgID::OpenOnlineRewardWnd);
    ASSERT_EQ(app.Play("wait-window OnlineRewardWnd 2000\nwait 800\nshot online-" + name +
                       "\ntap OnlineRewardWnd/_BtmPanel/_CloseBtn\nwait 3000\n"),
              0)
        << app.Err();
    // The first shot is taken 1.6 s in, while the gifts show what they hold. The tap comes at 4.2
    // s, because a gift tapped before the shuffle has ended is ignored.
    Msg::Send(MsgID::OpenFreeGift);
    ASSERT_EQ(app.Play("wait-window FreeGiftWnd 2000\nwait 1600\nshot gift-peek-" + name +
                       "\nwait 2600\ntap FreeGiftWnd/_BtmPanel/gifts/1\nwait 2500\nshot gift-" + name +
                       "\nexpect-visible FreeGiftWnd/_BtmPanel/_ClaimBtn\n"),
              0)
        << app.Err();
    std::vector<fs::path> shots;
    for (const auto& entry : fs::directory_iterator(run.Shots()))
        shots.push_back(entry.path());
    // The shop, the free coins and the online reward give one shot each, and the gift window gives
    // two.
    EXPECT_EQ(shots.size(), 5u);
    // The folder has to exist already, as copy_file does not create it and throws. Overwriting
    // lets the test be repeated with the same folder.
    if (const char* keep = std::getenv("MIVO_KEEP_SHOTS"))
        for (const fs::path& shot : shots)
            fs::copy_file(shot, fs::path(keep) / shot.filename(), fs::copy_options::overwrite_existing);
}

INSTANTIATE_TEST_SUITE_P(Screens, CoinWindowsScreen,
                         ::testing::Values(Screen{"English", "1080x2340", "Shop"},
                                           Screen{"ChineseSimplified", "1080x2340", "商店！"},
                                           Screen{"Arabic", "1080x2340", "المتجر"},
                                           Screen{"English", "720x1280", "Shop"}),
                         [](const ::testing::TestParamInfo<Screen>& info) {
                             // GoogleTest needs a unique name for each case. English is listed
                             // twice, so the size is part of it, giving for example
                             // English_1080_2340.
                             std::string name = std::string(info.param.lang) + "_" + info.param.size;
                             std::replace(name.begin(), name.end(), 'x', '_');
                             return name;
                         });

} // namespace
} // namespace mivo
