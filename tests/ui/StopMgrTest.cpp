// The stop window that covers the dimmed screen, and the network-error window.

#include "ui/StopMgr.h"

#include "core/MsgResults.h"
#include "tests/ui/ShippedWindowTest.h"
#include "ui/NetErrorWindow.h"
#include "ui/StopWindow.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace mivo {
namespace {

// Logs and interstitial requests are only recorded, so no ad is shown and a test can run the
// callback of a request itself.
class StopMgrTest : public test::ShippedWindowTest {
protected:
    StopMgrTest() {
        recorder->Listen(MsgID::TalloLog);
        recorder->Listen(MsgID::ShowInterstitial);
        stop.InitMgr();
    }

    // Picks the open times out of all log messages sent so far. A message counts only if it has
    // exactly two strings and the first is the OpenStopTime key; the second is returned, in
    // sending order.
    std::vector<std::string> StopLogs() const {
        std::vector<std::string> texts;
        for (const test::SentMsg& m : recorder->Sent())
            if (m.id == MsgID::TalloLog && m.strings.size() == 2 && m.strings[0] == "OpenStopTime")
                texts.push_back(m.strings[1]);
        return texts;
    }

    StopMgr stop;
};

TEST_F(StopMgrTest, ClosingLogsTheWholeSecondsItWasOpenThenAsksForAnInterstitial) {
    EXPECT_EQ(Msg::Send(MsgID::OpenStopWnd), nullptr) << "the request has no answer";
    StopWindow* wnd = stop.Wnd_();
    Opened(wnd);
    EXPECT_EQ(wnd->CanShowAdsBanner_(), 6);
    EXPECT_EQ(TextAt(*wnd, "_BtmPanel/title"), "CONTINUE");
    EXPECT_EQ(TextAt(*wnd, "_BtmPanel/_CloseBtn"), "OK");
    EXPECT_EQ(TextAt(*wnd, "_BtmPanel/desc"), "Tap the screen to continue");

    // Opened has already used 30 frames of 16 ms, or 480 ms, so 95220 ms remain to reach 95.7 s.
    // The expected 95 shows that the fraction is dropped; rounding would give 96.
    engine.RunFor(std::chrono::milliseconds(95700 - 30 * 16));
    wnd->Close();
    wnd->Close();
    EXPECT_EQ(StopLogs(), std::vector<std::string>{"离线时间:95"})
        << "a close already under way logs nothing";
    EXPECT_EQ(recorder->Count(MsgID::ShowInterstitial), 0) << "not before the window has gone";
    Frames(30);
    EXPECT_FALSE(wnd->Exist_());
    ASSERT_EQ(recorder->Count(MsgID::ShowInterstitial), 1);
    recorder->Last(MsgID::ShowInterstitial).cbBool(false); // whatever the ad did, nothing follows

    // The same window object comes back, and a tap beside the card closes it too.
    Msg::Send(MsgID::OpenStopWnd);
    EXPECT_EQ(stop.Wnd_(), wnd);
    Opened(wnd);
    touch.Tap({375, 150});
    Frames(40);
    EXPECT_FALSE(wnd->Exist_());
    EXPECT_EQ(StopLogs().size(), 2u);
    EXPECT_EQ(recorder->Count(MsgID::ShowInterstitial), 2);
}

TEST_F(StopMgrTest, TheOkButtonClosesTheWindow) {
    Msg::Send(MsgID::OpenStopWnd);
    Opened(stop.Wnd_());
    TapAt(*stop.Wnd_(), "_BtmPanel/_CloseBtn", 40);
    EXPECT_FALSE(stop.Wnd_()->Exist_());
    // The window was up for about 480 ms plus the short delay of its button, less than one second,
    // so 0 is logged. The entry is written even then.
    EXPECT_EQ(StopLogs(), std::vector<std::string>{"离线时间:0"});
}

TEST_F(StopMgrTest, TheNetworkErrorWindowSaysWhatIsWrongAndItsBackButtonClosesIt) {
    // This window is opened directly, without a manager or a message, and lives on the stack of
    // the test.
    NetErrorWindow wnd;
    wnd.Open();
    Opened(&wnd);
    EXPECT_EQ(TextAt(wnd, "_BtmPanel/title"), "ERROR");
    EXPECT_EQ(TextAt(wnd, "_BtmPanel/_Desc"), "The network seems to be down. Please try again!");
    EXPECT_EQ(TextAt(wnd, "_BtmPanel/_BackBtn"), "Back");
    TapAt(wnd, "_BtmPanel/_BackBtn", 30);
    EXPECT_FALSE(wnd.Exist_());
}

} // namespace
} // namespace mivo
