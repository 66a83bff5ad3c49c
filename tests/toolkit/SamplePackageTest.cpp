/*
 * Builds one real component from the sample package and drives it as a user would, by touch, wheel
 * and trackpad pinch, or through controllers and transitions, then reads the resulting element
 * state. The fixture's constructor creates the gallery afresh for each test, so scrolling,
 * selection and page changes don't carry over. Input goes in at stage positions taken from the
 * elements themselves, so most checks don't depend on the layout in the package.
 */
#include "tests/toolkit/ToolkitFixture.h"
#include "toolkit/Button.h"
#include "toolkit/Controller.h"
#include "toolkit/ElementPath.h"
#include "toolkit/List.h"
#include "toolkit/PinchGesture.h"
#include "toolkit/ProgressBar.h"
#include "toolkit/Transition.h"

#include <gtest/gtest.h>

namespace mivo::test {
namespace {

using tk::Vec2;

// The sample package of the assets folder shows every kind of element; it must load cleanly.
class SamplePackageTest : public ToolkitTest {
protected:
    SamplePackageTest() {
        stage.SetScreenSize(1080, 2340);
        gallery = stage.Root().AddChild(tk::Packages::Create("Sample", "Gallery"));
    }
    // Owned by the stage tree, which took it through AddChild; the fixture only borrows it.
    tk::Component* gallery;
};

TEST_F(SamplePackageTest, LoadsWithoutProblems) {
    ASSERT_NE(gallery, nullptr);
    // The streamed front() is evaluated only when the check fails, that is when the log has an
    // entry, so an empty log is never read.
    EXPECT_TRUE(log.errors.empty()) << log.errors.front();
    EXPECT_TRUE(log.warnings.empty()) << log.warnings.front();
    for (const char* name :
         {"_OkBtn", "_CheckBtn", "_Tabs", "_Carousel", "_Grid", "bar", "_State", "_Knob", "_Photo"})
        EXPECT_NE(gallery->GetChild(name), nullptr) << name;
    for (const char* name : {"up_in", "down_out", "spin", "blink"})
        EXPECT_NE(gallery->GetTransition(name), nullptr) << name;
}

TEST_F(SamplePackageTest, PathsReachListCellsScrolledIntoView) {
    auto* carousel = gallery->GetChild<tk::List>("_Carousel");
    ASSERT_NE(carousel, nullptr);

    // A negative index counts from the end: with ten items, #-1 is item 9, and #10 is already one
    // past the last.
    tk::Element* last = tk::FindElement(*gallery, "_Carousel/#-1");
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(carousel->ItemIndexOf(last), 9);
    // This lookup has to come before CellForItem(4): resolving the path scrolls item 4 into view,
    // which gives it the cell read below.
    tk::Element* title = tk::FindElement(*gallery, "_Carousel/#4/title");
    ASSERT_NE(carousel->CellForItem(4), nullptr) << "scrolled into view";
    EXPECT_EQ(title, carousel->CellForItem(4)->GetChild("title"));
    EXPECT_EQ(tk::FindElement(*gallery, "_Carousel/#10"), nullptr);
    EXPECT_EQ(tk::FindElement(*gallery, "_Carousel/#x"), nullptr);
    EXPECT_EQ(tk::FindElement(*gallery, "shapes/round"), gallery->GetChildByPath("shapes/round"));
    EXPECT_EQ(tk::FindElement(*gallery, "_Nothing"), nullptr);
}

TEST_F(SamplePackageTest, ButtonsListsAndDraggablesRespondToFingers) {
    auto* check = gallery->GetChild<tk::Button>("_CheckBtn");
    touch.Tap(*check);
    EXPECT_TRUE(check->Selected());
    EXPECT_EQ(check->GetController("button")->SelectedPage(), "selected");
    EXPECT_FALSE(check->GetChild("bg")->Visible());

    // The finger moves up by 150, so the content scrolls forward. The 60 frames let any movement
    // after the release play out, and asking for more than 100 leaves room for the part of the
    // drag that may not scroll.
    auto* grid = gallery->GetChild<tk::List>("_Grid");
    const float before = grid->ScrollPosition();
    touch.Drag(touch.CenterOf(*grid), touch.CenterOf(*grid) - Vec2{0, 150}, 300);
    Frames(60);
    EXPECT_GT(grid->ScrollPosition(), before + 100);

    auto* knob = gallery->GetChild("_Knob");
    const Vec2 start = knob->Position();
    touch.Drag(touch.CenterOf(*knob), touch.CenterOf(*knob) + Vec2{-100, 0}, 200);
    EXPECT_NEAR(knob->X(), start.x - 100, 0.01);
}

TEST_F(SamplePackageTest, DeclaredTabsSelectOneAtATime) {
    auto* tabs = gallery->GetChild<tk::List>("_Tabs");
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->NumItems(), 4);
    EXPECT_EQ(tabs->CellForItem(1)->Text(), "Hair");

    // Tab 2 is tapped first so that the tap on tab 1 has a selection to clear.
    touch.Tap(*tabs->CellForItem(2));
    touch.Tap(*tabs->CellForItem(1));

    EXPECT_EQ(tabs->SelectedIndex(), 1);
    EXPECT_TRUE(static_cast<tk::Button*>(tabs->CellForItem(1))->Selected());
    EXPECT_FALSE(static_cast<tk::Button*>(tabs->CellForItem(2))->Selected());
    EXPECT_TRUE(tabs->CellForItem(1)->GetChild("bgSelected")->Visible());
}

TEST_F(SamplePackageTest, PagesAndTransitionsChangeTheGallery) {
    auto* state = gallery->GetChild("_State");
    gallery->GetController("_Model")->SetSelectedIndex(1);
    EXPECT_EQ(state->TextKey(), "替代");
    EXPECT_TRUE(state->Grayed());
    // Going back to page 0 must restore the first text, so a page change has to work in both
    // directions.
    gallery->GetController("_Model")->SetSelectedIndex(0);
    EXPECT_EQ(state->TextKey(), "正常");

    auto* spinner = gallery->GetChild("spinner");
    EXPECT_TRUE(gallery->GetTransition("spin")->IsPlaying()) << "auto-played";
    // A frame is 16 ms, so 63 frames are 1.008 s, or about 181 degrees of the turn, within the
    // tolerance of 5.
    Frames(63); // about 1 s of a 2 s turn
    EXPECT_NEAR(spinner->Rotation(), 180, 5);

    auto* bar = gallery->GetChild<tk::ProgressBar>("bar");
    EXPECT_EQ(bar->GetChild("title")->Text(), "60%");
}

TEST_F(SamplePackageTest, WheelAndTrackpadPinchReachTheElementUnderThePointer) {
    auto* grid = gallery->GetChild<tk::List>("_Grid");
    // The wheel takes screen pixels while CenterOf gives stage units, hence the conversion. The
    // distance is not scaled: 120 in scrolls by 120.
    stage.PushWheel(stage.StageToScreen(touch.CenterOf(*grid)), 120);
    Frames();
    EXPECT_FLOAT_EQ(grid->ScrollPosition(), 120);

    tk::PinchGesture pinch(*gallery->GetChild("star"));
    std::vector<float> deltas;
    pinch.onAction = [&](const tk::PinchEvent& e) { deltas.push_back(e.delta); };
    stage.PushPinch(stage.StageToScreen(touch.CenterOf(*gallery->GetChild("star"))), 0.1f);
    // The second pinch is over the grid, outside the recogniser's host, so just one delta may
    // arrive.
    stage.PushPinch(stage.StageToScreen(touch.CenterOf(*grid)), 0.1f);
    Frames();
    EXPECT_EQ(deltas, std::vector<float>{0.1f});
}

} // namespace
} // namespace mivo::test
