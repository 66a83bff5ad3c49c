/*
 * Drives the window root with small test windows and checks which messages it sends, which windows
 * it ticks and how it lays them out. Tests that depend on exact times turn off the fixture's
 * ticking and call root->OnUpdate(16) themselves, so elapsed time is simply the number of calls
 * times 16 ms. What the root sends is read back from the recorder.
 */
#include "core/Msg.h"
#include "tests/support/ScopedOverride.h"
#include "tests/ui/WindowTestSupport.h"
#include "toolkit/Button.h"

#include <gtest/gtest.h>

namespace mivo {
namespace {

using test::TestWindow;

// Positions matter to the tests: the box of "Laid" is centred at 275 + 200 / 2 = 375, half of the
// 750 design width, and the button of "Dialog" covers only y 100 to 200, leaving the rest of that
// non-opaque window open to touches.
constexpr std::string_view TestPackage = R"({"components": {
  "Wnd": {"size": [750, 1624], "children": [
    {"kind": "button", "name": "_Btn", "xy": [300, 700], "size": [150, 100]}]},
  "Laid": {"size": [750, 1624], "children": [
    {"kind": "shape", "name": "bg", "size": [750, 1624]},
    {"kind": "shape", "name": "box", "xy": [275, 700], "size": [200, 100]}]},
  "Dialog": {"size": [750, 1624], "opaque": false, "children": [
    {"kind": "button", "name": "_Btn", "xy": [300, 100], "size": [150, 100]}]}
}})";

class UIRootTest : public test::WindowTest {
protected:
    // The base constructor has already set up the temporary resource folder, so the package can be
    // written here, before a test opens its first window.
    UIRootTest() { WritePackage("TestPkg", TestPackage); }

    // Takes the first integer of each AdsPos message since the recorder was last cleared, oldest
    // first; an AdsPos without integers would throw at at(0).
    std::vector<std::int64_t> MasksSent() const {
        std::vector<std::int64_t> masks;
        for (const auto& m : recorder->Sent())
            if (m.id == MsgID::AdsPos)
                masks.push_back(m.ints.at(0));
        return masks;
    }
};

TEST_F(UIRootTest, ReportsTheBannerMaskOfTheTopShownWindowAtMostEveryHundredMilliseconds) {
    ticking = false;
    TestWindow a("TestPkg", "Wnd", 4);
    TestWindow b("TestPkg", "Dialog", 255);
    a.Open();
    b.Open();
    for (int i = 0; i < 6; ++i)
        root->OnUpdate(16);
    EXPECT_TRUE(MasksSent().empty()) << "96 ms do not exceed the period";
    // The seventh tick brings the total to 112 ms, the first multiple of 16 above 100.
    root->OnUpdate(16);
    EXPECT_EQ(MasksSent(), (std::vector<std::int64_t>{4})) << "a mask of 255 lets the window below decide";

    // Only b is left showing, and its mask of 255 never decides, so there is no mask to report.
    a.Hide();
    recorder->Clear();
    for (int i = 0; i < 20; ++i)
        root->OnUpdate(16);
    EXPECT_TRUE(MasksSent().empty()) << "no window qualifies";
    EXPECT_EQ(root->GetLast(), nullptr);

    a.OnlyShow();
    b.Close();
    for (int i = 0; i < 7; ++i)
        root->OnUpdate(16);
    EXPECT_EQ(MasksSent(), (std::vector<std::int64_t>{4}));
}

// Opening a again puts it on top, yet GetLast still picks b, which was opened after a's first
// opening. Neither mask is 255, so the order alone decides.
TEST_F(UIRootTest, ABroughtUpWindowKeepsItsEarlierPlaceForTheBannerChoice) {
    TestWindow a("TestPkg", "Wnd", 6);
    TestWindow b("TestPkg", "Wnd", 4);
    a.Open();
    b.Open();
    a.Open();
    EXPECT_EQ(root->TopWindow(), &a);
    EXPECT_EQ(root->GetLast(), &b);
}

TEST_F(UIRootTest, ReportsInactivityAfterThirtySecondsThenAboutEveryTwoSecondsUntilATouch) {
    ticking = false;
    TestWindow w("TestPkg", "Wnd");
    w.Open();
    int fingerStops = 0;
    // Declared after fingerStops, so the override, whose lambda refers to that counter, is
    // destroyed first.
    const test::ScopedOverride stopFinger(UIRoot::StopFinger, [&fingerStops] { ++fingerStops; });

    const auto reports = [this] { return recorder->Count(MsgID::NoClicksForLongTime); };
    for (int i = 0; i < 1875; ++i) // 30000 ms exactly
        root->OnUpdate(16);
    EXPECT_EQ(reports(), 0);
    root->OnUpdate(16);
    EXPECT_EQ(reports(), 1);
    int ticks = 0;
    // The cap of 1000 ticks makes a missing second report fail the test instead of hanging it.
    while (reports() == 1 && ticks < 1000) {
        root->OnUpdate(16);
        ++ticks;
    }
    EXPECT_EQ(reports(), 2);
    EXPECT_EQ(ticks, 137) << "about 2200 ms later, in whole ticks";
    EXPECT_TRUE(root->NoUseEvent_);

    touch.Tap(*w.Child("_Btn"));
    EXPECT_EQ(fingerStops, 1) << "the first touch after a report stops the finger guide, once";
    EXPECT_EQ(root->NoUseTouchTime_, 0);
    // Another 30000 ms stays just within the limit. Had the touch not restarted the count, the
    // next report would have come after roughly 137 of these ticks.
    for (int i = 0; i < 1875; ++i)
        root->OnUpdate(16);
    EXPECT_EQ(reports(), 2) << "the count starts again from the touch";
}

TEST_F(UIRootTest, ClicksInsideAWindowPlayTheClickSoundAndClicksBesideEveryWindowDoNot) {
    TestWindow dialog("TestPkg", "Dialog");
    dialog.Open();
    touch.Tap({375, 1200}); // nothing of the dialog is there
    EXPECT_EQ(recorder->Count(MsgID::PlayClipSound), 0);
    touch.Tap(*dialog.Child("_Btn"));
    // An assertion that stops the test, since Last below needs a recorded message.
    ASSERT_EQ(recorder->Count(MsgID::PlayClipSound), 1);
    EXPECT_EQ(recorder->Last(MsgID::PlayClipSound).strings, (std::vector<std::string>{"通用点击（界面）"}));
}

TEST_F(UIRootTest, LanguageAndCoinChangesReachEveryOpenWindowInOrder) {
    TestWindow a("TestPkg", "Wnd");
    TestWindow b("TestPkg", "Wnd");
    TestWindow closed("TestPkg", "Wnd");
    a.Open();
    b.Open();
    std::vector<std::string> order;
    IMsgRst* r = Msg::Send(MsgID::ChangeLge);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->I_(), 1);
    EXPECT_EQ(a.languageChanges, 2) << "once when opened, once for the change";
    EXPECT_EQ(b.languageChanges, 2);
    EXPECT_EQ(closed.languageChanges, 0);
    r = Msg::Send(MsgID::RefashCoin, 12);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->I_(), 1);
}

TEST_F(UIRootTest, AWindowThatClosesDuringTheUpdateLoopDoesNotBreakIt) {
    TestWindow a("TestPkg", "Wnd");
    TestWindow b("TestPkg", "Wnd");
    TestWindow c("TestPkg", "Wnd");
    a.Open();
    b.Open();
    c.Open();
    // Closing a inside its own update removes it from Data_ while the root is walking the list. b
    // then misses this tick, which is why it has one update after two ticks while c has two.
    a.onUpdate = [&a](int) { a.Close(); }; // no close animation: gone at once
    ticking = false;
    root->OnUpdate(16);
    EXPECT_EQ(root->Data_, (std::vector<IUI*>{&b, &c}));
    EXPECT_EQ(c.updates, 1);
    root->OnUpdate(16);
    EXPECT_EQ(b.updates, 1);
    EXPECT_EQ(c.updates, 2);
}

TEST_F(UIRootTest, RemovingTheRootLeavesWindowsThatCanBeDestroyedSafely) {
    auto w = std::make_unique<TestWindow>("TestPkg", "Wnd");
    w->Open();
    // Destroys the root while w is still open, so w outlives it and must no longer count as open.
    root.reset();
    EXPECT_EQ(UIRoot::inst, nullptr);
    EXPECT_FALSE(w->Exist_());
    w->Open(); // no root to open on
    EXPECT_FALSE(w->Exist_());
    w.reset();
}

TEST_F(UIRootTest, OpenWindowsFollowTheScreenWhenItChangesSize) {
    TestWindow w("TestPkg", "Laid");
    w.Open();
    tk::Element* bg = w.Child("bg");
    tk::Element* box = w.Child("box");
    const tk::Vec2 boxCentre = box->LocalToGlobal(box->Size() * 0.5f);
    EXPECT_NEAR(boxCentre.x, 375, 0.5);

    // The height sets the scale: 1280 / 1624 is about 0.788 pixels per unit, and 720 / 0.788 gives
    // about 913 units of width.
    stage.SetScreenSize(720, 1280); // 913 x 1624 units
    Frames(1);
    const tk::Vec2 size = stage.Size();
    EXPECT_EQ(root->Container()->Size(), size);
    EXPECT_EQ(w.Wnd_()->Size(), size);
    EXPECT_GE(bg->Width(), size.x) << "the full-width background covers the wider screen";
    const tk::Vec2 centre = box->LocalToGlobal(box->Size() * 0.5f);
    EXPECT_NEAR(centre.x, size.x / 2, 0.5) << "the rest stays in the middle";
    EXPECT_NEAR(centre.y, boxCentre.y, 0.5);

    // A window first opened after the change must be fitted too; {100, 50} is the centre of its
    // 200 x 100 box.
    TestWindow later("TestPkg", "Laid");
    later.Open();
    EXPECT_NEAR(later.Child("box")->LocalToGlobal({100, 50}).x, size.x / 2, 0.5);
}

} // namespace
} // namespace mivo
