/*
 * Exercises the life of a window through small windows built from a package written by the test
 * itself. Opening builds a component, wires its shared children and plays an in animation; closing
 * covers it with an occluder, plays the matching out animation and then destroys it. The tests
 * step time by hand and read the counters of TestWindow to see which callbacks ran and how often.
 * The animations last 0.3 s, so a wait of 400 ms lets one finish, while a few 16 ms frames stop in
 * the middle of it.
 */
#include "core/MsgResults.h"
#include "tests/ui/WindowTestSupport.h"
#include "toolkit/Button.h"
#include "toolkit/Transition.h"
#include "ui/UITransition.h"

#include <gtest/gtest.h>

namespace mivo {
namespace {

using test::TestWindow;

// Four ways a window can come and go, and the shared children the base wires.
constexpr std::string_view TestPackage = R"({"components": {
  "Plain": {"size": [750, 1624]},
  "Both": {"size": [750, 1624], "transitions": [
    {"name": "up_in", "tracks": [{"target": "", "property": "alpha", "keys": [{"time": 0, "value": 0}, {"time": 0.3, "value": 1}]}]},
    {"name": "left_in", "tracks": [{"target": "", "property": "alpha", "keys": [{"time": 0, "value": 0}, {"time": 0.3, "value": 1}]}]},
    {"name": "down_out", "tracks": [{"target": "", "property": "alpha", "keys": [{"time": 0, "value": 1}, {"time": 0.3, "value": 0}]}]},
    {"name": "right_out", "tracks": [{"target": "", "property": "alpha", "keys": [{"time": 0, "value": 1}, {"time": 0.3, "value": 0}]}]}]},
  "LeftOnly": {"size": [750, 1624], "transitions": [
    {"name": "left_in", "tracks": [{"target": "", "property": "alpha", "keys": [{"time": 0, "value": 0}, {"time": 0.3, "value": 1}]}]},
    {"name": "right_out", "tracks": [{"target": "", "property": "alpha", "keys": [{"time": 0, "value": 1}, {"time": 0.3, "value": 0}]}]}]},
  "Shared": {"size": [750, 1624], "children": [
    {"kind": "loader", "name": "_BgIcon", "size": [750, 1624]},
    {"kind": "button", "name": "_CoinBtn", "xy": [500, 40], "size": [200, 80], "children": [
      {"kind": "image", "name": "icon", "xy": [0, 10], "size": [60, 60], "pivot": [0.5, 0.5]},
      {"kind": "text", "name": "title", "xy": [70, 0], "size": [130, 80]}]},
    {"kind": "component", "name": "_BtmPanel", "xy": [0, 1000], "size": [750, 624], "children": [
      {"kind": "shape", "name": "_Blank", "size": [750, 300], "fill": "#00000000"},
      {"kind": "text", "name": "title", "xy": [100, 320], "size": [550, 80]},
      {"kind": "button", "name": "_CloseBtn", "xy": [600, 320], "size": [100, 100]}]}],
   "transitions": [
    {"name": "up_in", "tracks": [{"target": "", "property": "alpha", "keys": [{"time": 0, "value": 0}, {"time": 0.3, "value": 1}]}]},
    {"name": "down_out", "tracks": [{"target": "", "property": "alpha", "keys": [{"time": 0, "value": 1}, {"time": 0.3, "value": 0}]}]}]}
}})";

class UIBaseTest : public test::WindowTest {
protected:
    UIBaseTest() {
        WritePackage("TestPkg", TestPackage);
        // The answer reads coins at the moment of each request, so a window sees the value the
        // fixture holds when it opens.
        recorder->Answer(MsgID::GetCoin, [this] { return MsgRstInt::Get(coins); });
    }

    // Gives null when the window has no component at the moment or the component has no animation
    // of that name. Playing treats both as not playing, so it can be asked about a closed window.
    tk::Transition* Anim(const TestWindow& w, std::string_view name) const {
        return w.Wnd_() != nullptr ? w.Wnd_()->GetTransition(name) : nullptr;
    }
    bool Playing(const TestWindow& w, std::string_view name) const {
        const tk::Transition* t = Anim(w, name);
        return t != nullptr && t->IsPlaying();
    }

    int coins = 100;
};

TEST_F(UIBaseTest, FirstOpenBuildsTheComponentFullScreenAtTheCentreAndRunsOnOpenOnce) {
    TestWindow w("TestPkg", "Plain");
    w.Open();
    ASSERT_TRUE(w.Exist_());
    EXPECT_TRUE(w.IsShow_());
    EXPECT_EQ(w.opens, 1);
    EXPECT_EQ(w.shows, 1);
    EXPECT_EQ(w.openedCount, 1) << "without an open animation the window counts as opened at once";
    // The root lists a window as soon as it opens, and its component sits in the root's container.
    ASSERT_EQ(root->Data_.size(), 1u);
    EXPECT_EQ(root->Data_[0], &w);
    tk::Component& wnd = *w.Wnd_();
    EXPECT_EQ(wnd.Parent(), root->Container());
    EXPECT_FLOAT_EQ(wnd.Width(), stage.Size().x);
    EXPECT_FLOAT_EQ(wnd.Height(), stage.Size().y);
    EXPECT_EQ(wnd.Position(), AppParam::offxy);
    EXPECT_TRUE(wnd.PivotIsAnchor());
    EXPECT_EQ(wnd.Pivot(), (tk::Vec2{0.5f, 0.5f}));
}

TEST_F(UIBaseTest, OpeningAnOpenWindowReplaysItsAnimationAndBringsItUpButKeepsItsComponentAndPlace) {
    TestWindow a("TestPkg", "LeftOnly");
    TestWindow b("TestPkg", "Plain");
    a.Open();
    RunFor(400);
    b.Open();
    tk::Component* first = a.Wnd_();
    EXPECT_EQ(root->TopWindow(), &b);
    EXPECT_EQ(a.openedCount, 1);

    // The window is already open, so no new component is built. The in animation plays again and
    // the shown and opened callbacks run a second time, while opens stays at 1.
    a.Open();
    EXPECT_TRUE(Playing(a, "left_in"));
    EXPECT_EQ(root->TopWindow(), &a);
    RunFor(400);
    EXPECT_EQ(a.openedCount, 2);
    EXPECT_EQ(a.opens, 1) << "children are looked up once per component";
    EXPECT_EQ(a.shows, 2);
    EXPECT_EQ(a.Wnd_(), first);
    // Being on top and the place in the list are separate things: a is the top window again, but a
    // stood first before and still does.
    EXPECT_EQ(root->Data_, (std::vector<IUI*>{&a, &b})) << "the list keeps creation order";
}

TEST_F(UIBaseTest, ClosingBlocksInputAnimatesOutThenDestroysAndTheNextOpenBuildsAFreshComponent) {
    TestWindow w("TestPkg", "Both");
    w.Open();
    RunFor(400);
    // This reference does not keep the component alive. It turns false once the component is
    // disposed, which the check further down relies on.
    tk::Ref<tk::Component> old(w.Wnd_());

    w.Close();
    EXPECT_TRUE(w.IsClosing());
    ASSERT_TRUE(w.Occlude_);
    EXPECT_TRUE(w.Occlude_->Touchable()) << "the occluder catches touches while the window leaves";
    // The occluder has to be the last child, because later children lie on top and are hit first.
    // The hit test below confirms it for a point inside the window.
    EXPECT_EQ(w.Occlude_.Get(), w.Wnd_()->ChildAt(w.Wnd_()->NumChildren() - 1));
    EXPECT_EQ(stage.HitTest({375, 800}), w.Occlude_.Get());
    // Five frames are 80 ms, well inside the 300 ms out animation.
    Frames(5);
    EXPECT_TRUE(w.Exist_()) << "still animating out";
    RunFor(400);
    EXPECT_FALSE(w.Exist_());
    EXPECT_EQ(w.closes, 1);
    EXPECT_TRUE(root->Data_.empty());
    // Exist_ is already false here, but the old component is given one more frame before it is
    // expected to be gone.
    Frames(1);
    EXPECT_FALSE(old) << "the component is disposed";

    w.Open();
    EXPECT_TRUE(w.Exist_());
    EXPECT_EQ(w.opens, 2) << "a fresh component is wired again";
    EXPECT_NE(w.Wnd_(), nullptr);
    EXPECT_FALSE(w.Occlude_) << "the new component starts without an occluder";
}

TEST_F(UIBaseTest, CloseOnAWindowThatIsNotOpenDoesNothing) {
    TestWindow w("TestPkg", "Both");
    w.Close();
    EXPECT_FALSE(w.Exist_());
    EXPECT_EQ(w.closes, 0);
    w.Open();
    // This close comes right after opening, while the in animation is still running, and must
    // still lead to exactly one closing.
    w.Close();
    w.Close(); // already closing
    RunFor(400);
    EXPECT_EQ(w.closes, 1);
    w.Close();
    EXPECT_EQ(w.closes, 1);
}

TEST_F(UIBaseTest, OpeningAWindowThatIsClosingStopsTheCloseAndLetsInputThroughAgain) {
    TestWindow w("TestPkg", "Both");
    w.Open();
    RunFor(400);
    w.Close();
    // Three frames are 48 ms, so the window is caught partly faded out. Reopening must bring its
    // alpha back to 1 and not leave it at the value reached.
    Frames(3);
    w.Open();
    EXPECT_FALSE(w.IsClosing());
    RunFor(600);
    EXPECT_TRUE(w.IsShow_());
    EXPECT_EQ(w.closes, 0);
    EXPECT_FLOAT_EQ(w.Wnd_()->Alpha(), 1);
    // The occluder made by the interrupted close stays in the component and is only made
    // untouchable. If it still caught touches, the reopened window could not be used.
    ASSERT_TRUE(w.Occlude_);
    EXPECT_FALSE(w.Occlude_->Touchable());
    EXPECT_EQ(w.opens, 1);
}

// The pairs are up_in with down_out and left_in with right_out. A window that has only one pair
// must use that one.
TEST_F(UIBaseTest, EveryCloseMatchesTheOpenAnimationItCameInWith) {
    struct Case {
        const char* component;
        bool leftOnly;
    };
    for (const Case& c : {Case{"LeftOnly", true}, Case{"Both", false}}) {
        SCOPED_TRACE(c.component);
        TestWindow w("TestPkg", c.component);
        // When both pairs exist the choice is random, so several rounds are played on one window
        // and each is checked against the animation seen in that round.
        for (int round = 0; round < 8; ++round) {
            w.Open();
            const bool up = Playing(w, "up_in");
            const bool left = Playing(w, "left_in");
            ASSERT_NE(up, left) << "exactly one open animation plays";
            if (c.leftOnly) {
                EXPECT_TRUE(left);
            }
            // RandomNum_ holds the choice made on opening, 1 for left and 0 for up, and the close
            // must go by it.
            EXPECT_EQ(w.Transition()->RandomNum_, left ? 1 : 0);
            RunFor(400);
            w.Close();
            EXPECT_EQ(Playing(w, "down_out"), up);
            EXPECT_EQ(Playing(w, "right_out"), left);
            RunFor(400);
            ASSERT_FALSE(w.Exist_());
        }
    }
}

TEST_F(UIBaseTest, OpenedRunsWhenTheOpenAnimationEnds) {
    TestWindow w("TestPkg", "Both");
    w.Open();
    Frames(5);
    EXPECT_EQ(w.openedCount, 0);
    // Together with the five frames before, 380 ms have passed, more than the 300 ms of the
    // animation. At 80 ms the callback must not have run yet.
    RunFor(300);
    EXPECT_EQ(w.openedCount, 1);
}

// A wrong component name must leave no trace: the window does not exist, its wiring callback is
// not run and the root does not list it. The log has to name the component so that the mistake can
// be found.
TEST_F(UIBaseTest, AMissingComponentOpensNothing) {
    TestWindow w("TestPkg", "NoSuchWnd");
    w.Open();
    EXPECT_FALSE(w.Exist_());
    EXPECT_EQ(w.opens, 0);
    EXPECT_TRUE(root->Data_.empty());
    EXPECT_TRUE(log.Has("NoSuchWnd"));
}

TEST_F(UIBaseTest, WiresTheSharedChildrenWhenPresentAndToleratesTheirAbsence) {
    TestWindow plain("TestPkg", "Plain");
    plain.Open();
    EXPECT_FALSE(plain.CoinBtn_);
    EXPECT_FALSE(plain.CloseBtn_);
    EXPECT_FALSE(plain.TitleLab_);
    // Neither call has a child to write to in this window, and both must simply return.
    plain.SetTitle("历史");
    plain.RefashCoin(7);

    TestWindow shared("TestPkg", "Shared");
    shared.Open();
    ASSERT_TRUE(shared.CoinBtn_);
    EXPECT_EQ(shared.CoinBtn_->Title(), "100");
    EXPECT_EQ(shared.CoinNum(), 100);
    ASSERT_NE(shared.CoinIcon(), nullptr);
    // The icon is 60 by 60, so its local centre is (30, 30). It is converted to global
    // coordinates, the space CoinBtnPos answers in.
    const tk::Vec2 iconCentre = shared.CoinIcon()->LocalToGlobal(shared.CoinIcon()->Size() * 0.5f);
    EXPECT_NEAR(shared.CoinBtnPos().x, iconCentre.x, 0.01);
    EXPECT_NEAR(shared.CoinBtnPos().y, iconCentre.y, 0.01);
    ASSERT_TRUE(shared.CloseBtn_);
    ASSERT_TRUE(shared.TitleLab_);
    // The title is given as a Chinese source text and comes out in the current language, English.
    // In the format version the placeholder {0} is replaced by the first argument.
    shared.SetTitle("历史");
    EXPECT_EQ(shared.TitleLab_->Text(), "History");
    shared.SetTitleFormat("Lv.{0}", {"3"});
    EXPECT_EQ(shared.TitleLab_->Text(), "Lv.3");

    touch.Tap(*shared.CoinBtn_);
    EXPECT_EQ(recorder->Count(MsgID::OpenShop), 1);
}

TEST_F(UIBaseTest, TheCloseButtonClosesAfterAFifthOfASecondAndIgnoresFurtherClicksMeanwhile) {
    TestWindow w("TestPkg", "Shared");
    w.Open();
    RunFor(400);
    touch.Tap(*w.CloseBtn_);
    // The click only starts a delay. The window counts as closing once that delay has run out, so
    // IsClosing is still false after both taps.
    EXPECT_TRUE(w.CloseTwen_.IsActive());
    ASSERT_TRUE(w.Occlude_) << "the occluder is there from the first click";
    EXPECT_TRUE(w.Occlude_->Touchable());
    w.Occlude_->SetTouchable(false); // a second click must reach the button to be ignored
    touch.Tap(*w.CloseBtn_);
    EXPECT_EQ(w.closeClicks, 2);
    EXPECT_FALSE(w.IsClosing());
    RunFor(200);
    EXPECT_TRUE(w.IsClosing());
    EXPECT_FALSE(w.CloseTwen_.IsActive());
    RunFor(400);
    EXPECT_FALSE(w.Exist_());
    EXPECT_EQ(w.closes, 1);
}

TEST_F(UIBaseTest, TheBackKeyTapsTheTopWindowsCloseButtonAndNothingElse) {
    TestWindow below("TestPkg", "Shared");
    TestWindow top("TestPkg", "Shared");
    TestWindow bare("TestPkg", "Plain"); // no way back
    below.Open();
    top.Open();
    RunFor(400);
    EXPECT_TRUE(root->BackKey());
    // Only 50 ms pass, which is inside the delay of the close button. The second back key is thus
    // refused before the out animation has begun, and it must not fall through to the window
    // below.
    RunFor(50);
    EXPECT_EQ(top.closeClicks, 1) << "as a tap on its close button";
    EXPECT_EQ(below.closeClicks, 0);
    EXPECT_FALSE(root->BackKey()) << "a closing window takes no keys";
    RunFor(700);
    EXPECT_FALSE(top.Exist_());
    EXPECT_TRUE(below.Exist_());
    EXPECT_EQ(top.closeClicks, 1);

    bare.Open();
    RunFor(400);
    // The bare window has no close button, so the key is reported as not handled. It stays open,
    // and the window beneath it gets no click either.
    EXPECT_FALSE(root->BackKey());
    EXPECT_FALSE(root->KeyDown(*KeyChord::Parse("ctrl+z"))) << "the base has no other keys";
    RunFor(400);
    EXPECT_TRUE(bare.Exist_());
    EXPECT_EQ(below.closeClicks, 0);
}

TEST_F(UIBaseTest, AClickOnTheBlankAreaClosesUnlessTheWindowSaysOtherwise) {
    for (bool closeForBlank : {true, false}) {
        SCOPED_TRACE(closeForBlank);
        TestWindow w("TestPkg", "Shared");
        w.closeForBlank = closeForBlank;
        w.Open();
        RunFor(400);
        touch.Tap(*w.Child("_BtmPanel/_Blank"));
        // Long enough for a button-style delay of 200 ms and the 300 ms animation together, so a
        // window still open afterwards was never told to close.
        RunFor(700);
        EXPECT_EQ(w.Exist_(), !closeForBlank);
    }
}

TEST_F(UIBaseTest, CoinChangesPulseTheIconForDropsAndSmallRisesOnly) {
    struct Case {
        int to;
        bool pulses;
    };
    // Every window starts from the 100 coins of the fixture. Rises of 5 and 9 pulse and a rise of
    // 10 does not, so the limit lies just below 10. A drop pulses even at 10, and an unchanged
    // number does not.
    for (const Case& c :
         {Case{105, true}, Case{109, true}, Case{110, false}, Case{90, true}, Case{100, false}}) {
        SCOPED_TRACE(c.to);
        TestWindow w("TestPkg", "Shared");
        w.Open();
        RunFor(400);
        w.RefashCoin(c.to);
        EXPECT_EQ(w.CoinBtn_->Title(), std::to_string(c.to));
        EXPECT_EQ(w.CoinNum(), c.to);
        RunFor(100);
        // The icon is near its largest size, 1.8 times, 100 ms after the change, and back to
        // normal by 250 ms.
        EXPECT_NEAR(w.CoinIcon()->Scale().x, c.pulses ? 1.8f : 1.0f, 0.05f);
        RunFor(150);
        EXPECT_NEAR(w.CoinIcon()->Scale().x, 1.0f, 0.001f);
        w.Close();
        RunFor(400);
    }
}

// The window is destroyed in the middle of its open animation, without Close. It has to leave the
// root's list and dispose of its component by itself.
TEST_F(UIBaseTest, DestroyingAnOpenWindowTakesItOffTheRoot) {
    auto w = std::make_unique<TestWindow>("TestPkg", "Both");
    w->Open();
    tk::Ref<tk::Component> wnd(w->Wnd_());
    w.reset();
    RunFor(400); // the open animation's callback must not reach the destroyed window
    EXPECT_TRUE(root->Data_.empty());
    EXPECT_FALSE(wnd);
}

} // namespace
} // namespace mivo
