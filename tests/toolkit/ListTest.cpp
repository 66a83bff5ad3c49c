/*
 * Drives a scrolling list of 100 x 100 cells on a test stage and checks which items have cells,
 * where those cells sit, and how scrolling, touch and selection act on them. The fixture writes a
 * small package, points the list at its cell and installs a renderer that records its calls. Along
 * the axis a cell sits at its index times cell size plus gap, less the scroll position, and the
 * expected numbers follow from that.
 */
#include "toolkit/List.h"

#include "tests/toolkit/ToolkitFixture.h"
#include "toolkit/Button.h"

#include <gtest/gtest.h>
#include <map>
#include <set>

namespace mivo::test {
namespace {

using tk::List;
using tk::Vec2;

// Cells are 100 x 100 buttons; the list shows 3.5 cells along its axis.
constexpr std::string_view CellPackage = R"({
  "components": {
    "Cell": { "kind": "button", "size": [100, 100],
              "children": [ { "kind": "text", "name": "title", "size": [100, 100] } ] }
  }
})";

class ListTest : public ToolkitTest {
protected:
    ListTest() {
        WritePackage("Cells", CellPackage);
        tk::Packages::Add((dir.Root() / "UI" / "Cells").string());
        list = stage.Root().AddChild(std::make_unique<List>());
        list->SetName("list");
        list->SetPosition({100, 100});
        list->SetDefaultItem("ui://Cells/Cell");
        // Counts renders per index and collects distinct cell addresses, so a test can tell a
        // reused cell from a new one: reuse raises the count but leaves the set's size alone.
        list->itemRenderer = [this](int index, tk::Component& cell) {
            ++renders[index];
            cell.SetText("item " + std::to_string(index));
            created.insert(&cell);
        };
    }

    void Vertical(int items, bool virtualList = true) {
        list->SetSize({100, 350});
        list->SetVirtual(virtualList);
        list->SetNumItems(items);
    }

    std::vector<int> ShownItems() const {
        std::vector<int> items;
        for (auto* cell : list->Cells())
            items.push_back(list->ItemIndexOf(cell));
        return items;
    }

    List* list;
    std::map<int, int> renders;
    std::set<tk::Component*> created;
};

TEST_F(ListTest, AVirtualListOnlyKeepsTheCellsInView) {
    Vertical(100);

    EXPECT_EQ(ShownItems(), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(list->NumChildren(), 4);
    EXPECT_EQ(list->CellForItem(2)->Position(), (Vec2{0, 200}));
    EXPECT_EQ(list->CellForItem(2)->Text(), "item 2");
    EXPECT_FLOAT_EQ(list->MaxScroll(), 100 * 100 - 350);
}

TEST_F(ListTest, ScrollingReusesCellsAndRendersOnlyTheNewlyShownItems) {
    Vertical(100);
    renders.clear();

    // The view now spans 250 to 600, which touches items 2 to 5. Items 2 and 3 keep their cells,
    // so only 4 and 5 are rendered, in the cells that 0 and 1 gave up.
    list->SetScrollPosition(250);

    EXPECT_EQ(ShownItems(), (std::vector<int>{2, 3, 4, 5}));
    EXPECT_EQ(renders, (std::map<int, int>{{4, 1}, {5, 1}}));
    EXPECT_EQ(created.size(), 4u) << "no cell beyond the first four was ever made";
    EXPECT_EQ(list->CellForItem(2)->Position(), (Vec2{0, -50}));
}

TEST_F(ListTest, SettingTheItemCountRendersEveryShownCellAgainAndHidesNothingByItself) {
    Vertical(20);
    list->itemRenderer = [](int index, tk::Component& cell) { cell.SetVisible(index < 2); };

    list->SetNumItems(20);

    const auto cells = list->Cells();
    ASSERT_EQ(cells.size(), 4u);
    EXPECT_TRUE(cells[0]->Visible());
    EXPECT_TRUE(cells[1]->Visible());
    EXPECT_FALSE(cells[2]->Visible()) << "the renderer hides surplus cells";
    list->itemRenderer = nullptr;
    list->SetScrollPosition(400);
    for (auto* cell : list->Cells())
        EXPECT_TRUE(cell->Visible()) << "a reused cell starts visible";
}

TEST_F(ListTest, ANonVirtualListKeepsACellPerItem) {
    Vertical(7, false);

    EXPECT_EQ(list->NumChildren(), 7);
    // Seven cells take 700 units and 350 are shown, so the end is at 350. Three cells take 300 and
    // fit, which later brings the position back to 0.
    list->SetScrollPosition(10000);
    EXPECT_FLOAT_EQ(list->ScrollPosition(), 350) << "clamped to the end";
    EXPECT_EQ(list->NumChildren(), 7);
    list->SetNumItems(3);
    EXPECT_EQ(list->NumChildren(), 3);
    EXPECT_FLOAT_EQ(list->ScrollPosition(), 0);
}

TEST_F(ListTest, ALoopingRowRepeatsItsItemsInBothDirections) {
    list->SetLayout(tk::ListLayout::Row);
    list->SetSize({250, 100});
    list->SetLooping(true);
    list->SetNumItems(10);

    EXPECT_EQ(ShownItems(), (std::vector<int>{0, 1, 2}));
    // At -150 the view covers cells -2 to 0, which wrap to items 8, 9 and 0. At 3950 it covers
    // cells 39 to 41, giving 9, 0 and 1.
    list->SetScrollPosition(-150);
    EXPECT_EQ(ShownItems(), (std::vector<int>{8, 9, 0}));
    list->SetScrollPosition(100 * 10 * 3 + 950);
    EXPECT_EQ(ShownItems(), (std::vector<int>{9, 0, 1}));
}

TEST_F(ListTest, StepScrollingAnimatesByWholeCellsAndAddsUpQuickSteps) {
    list->SetLayout(tk::ListLayout::Row);
    list->SetSize({100, 100});
    list->SetColumnGap(10);
    list->SetLooping(true);
    list->SetNumItems(10);

    list->ScrollBySteps(1);
    EXPECT_FLOAT_EQ(list->ScrollPosition(), 0) << "animation starts with the next frame";
    Frames(5);
    EXPECT_GT(list->ScrollPosition(), 0);
    EXPECT_LT(list->ScrollPosition(), 110);
    // The second step arrives while the first still moves, and counts from the first one's target
    // rather than from the current position: two steps of 100 plus a gap of 10 end at 220.
    list->ScrollBySteps(1);
    Frames(30);
    EXPECT_FLOAT_EQ(list->ScrollPosition(), 220);
    EXPECT_FALSE(list->IsScrolling());
    EXPECT_EQ(ShownItems(), (std::vector<int>{2}));
}

TEST_F(ListTest, ScrollToViewMovesAsLittleAsNeeded) {
    Vertical(100);
    struct Case {
        float from;
        int index;
        float to;
    };
    // The view is 350 long. Item 2 lies inside it already, item 5 ends at 600 and is aligned to
    // the far edge (600 - 350 = 250), and item 3 lies before 800 and is aligned to the near edge
    // at 300.
    for (const Case& c :
         {Case{0, 2, 0}, Case{0, 5, 250}, Case{800, 3, 300}, Case{0, 99, 9650}, Case{500, 0, 0}}) {
        SCOPED_TRACE(std::to_string(c.index));
        list->SetScrollPosition(c.from);
        list->ScrollToView(c.index);
        EXPECT_FLOAT_EQ(list->ScrollPosition(), c.to);
    }
}

TEST_F(ListTest, ScrollToViewOnALoopingListTakesTheNearestCopy) {
    list->SetLayout(tk::ListLayout::Row);
    list->SetSize({100, 100});
    list->SetLooping(true);
    list->SetNumItems(10);
    list->SetScrollPosition(2 * 1000 + 800); // showing item 8 of the third round

    // Copies of item 1 start at 2100 and 3100; from 2800 the latter is 300 away and the former
    // 700, so the list goes forward into the next round.
    list->ScrollToView(1);

    EXPECT_FLOAT_EQ(list->ScrollPosition(), 3 * 1000 + 100);
}

TEST_F(ListTest, ClickingACellSelectsItAndReportsTheCellAfterItsOwnListeners) {
    Vertical(10);
    std::vector<std::string> heard;
    Listen(list->CellForItem(2)->onClick, [&](tk::EventContext&) {
        heard.push_back("cell sees selection " + std::to_string(list->SelectedIndex()));
    });
    Listen(list->onClickItem, [&](tk::EventContext& c) {
        heard.push_back("item " + std::to_string(list->ItemIndexOf(c.Item())) + " selection " +
                        std::to_string(list->SelectedIndex()));
    });

    touch.Tap({150, 350});

    EXPECT_EQ(heard, (std::vector<std::string>{"cell sees selection -1", "item 2 selection 2"}));
    EXPECT_TRUE(static_cast<tk::Button*>(list->CellForItem(2))->Selected());
    // Scrolling to 300 takes item 2 out of view and frees its cell, so the selected state must be
    // put back on whichever cell shows the item when it returns.
    list->SetScrollPosition(300);
    list->SetScrollPosition(0);
    EXPECT_TRUE(static_cast<tk::Button*>(list->CellForItem(2))->Selected()) << "kept across reuse";
    EXPECT_FALSE(static_cast<tk::Button*>(list->CellForItem(1))->Selected());
}

TEST_F(ListTest, DraggingScrollsWithoutClickingAndGlidesAfterwards) {
    Vertical(100);
    int clicks = 0;
    Listen(list->onClickItem, [&](tk::EventContext&) { ++clicks; });

    touch.Drag({150, 400}, {150, 200}, 160);

    EXPECT_EQ(clicks, 0);
    const float released = list->ScrollPosition();
    // The first DragThreshold units of the movement do not scroll, hence 200 less that amount,
    // give or take 20.
    EXPECT_NEAR(released, 200 - tk::Stage::DragThreshold, 20);
    EXPECT_TRUE(list->IsScrolling());
    Frames(120);
    EXPECT_FALSE(list->IsScrolling());
    EXPECT_GT(list->ScrollPosition(), released + 50) << "it glided on";

    touch.Tap({150, 150});
    EXPECT_EQ(clicks, 1) << "a still list takes taps again";
}

TEST_F(ListTest, ASidewaysDragDoesNotScrollAVerticalList) {
    Vertical(100);
    int clicks = 0;
    Listen(list->onClickItem, [&](tk::EventContext&) { ++clicks; });

    // The finger moves 80 across and 10 down, with both ends inside item 2's cell, so press and
    // release still make a click.
    touch.Drag({110, 300}, {190, 310}, 100);

    EXPECT_FLOAT_EQ(list->ScrollPosition(), 0);
    EXPECT_EQ(clicks, 1) << "released on the same cell";
}

TEST_F(ListTest, SnappingListsSettleOnACell) {
    list->SetLayout(tk::ListLayout::Row);
    list->SetSize({100, 100});
    list->SetLooping(true);
    list->SetSnapToCells(true);
    list->SetNumItems(10);

    touch.Drag({180, 150}, {110, 150}, 400); // slow, a bit more than half a cell
    Frames(40);

    EXPECT_FLOAT_EQ(list->ScrollPosition(), 100);
}

TEST_F(ListTest, AGridFillsLinesLeftToRight) {
    list->SetLayout(tk::ListLayout::Grid);
    list->SetSize({320, 250});
    list->SetColumnGap(10);
    list->SetLineGap(20);
    list->SetVirtual(true);
    list->SetNumItems(10);

    // Three columns fill 3 * 100 + 2 * 10 = 320 exactly. Lines repeat every 120, so the third
    // starts at 240 and still shows at the bottom of a view 250 high; the tenth item makes a
    // fourth line.
    EXPECT_EQ(ShownItems(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(list->CellForItem(4)->Position(), (Vec2{110, 120}));
    EXPECT_FLOAT_EQ(list->MaxScroll(), 4 * 120 - 20 - 250);
}

TEST_F(ListTest, FixedItemsAreTheCellsInTheirOrderAndKeepTheirCount) {
    list->SetLayout(tk::ListLayout::Row);
    list->SetSize({250, 100});
    std::vector<std::unique_ptr<tk::Component>> tabs;
    for (const char* title : {"face", "hair", "eyes"}) {
        auto tab = tk::Packages::CreateFromUrl("ui://Cells/Cell");
        tab->SetText(title);
        tabs.push_back(std::move(tab));
    }
    list->itemRenderer = nullptr;
    list->SetFixedItems(std::move(tabs));
    list->SetVirtual(true);
    int clicked = -1;
    Listen(list->onClickItem, [&](tk::EventContext& c) { clicked = list->ItemIndexOf(c.Item()); });

    EXPECT_EQ(list->NumItems(), 3);
    EXPECT_EQ(list->NumChildren(), 3) << "declared items all exist";
    EXPECT_EQ(list->CellForItem(2)->Text(), "eyes");
    EXPECT_EQ(list->CellForItem(2)->Position(), (Vec2{200, 0}));
    touch.Tap({150 + 100, 150});
    EXPECT_EQ(clicked, 1);
    EXPECT_EQ(list->SelectedIndex(), 1);

    // Declared items fix the count: the request for 20 is refused with an error that names the
    // list, and the three cells stay.
    list->SetNumItems(20);
    EXPECT_EQ(list->NumItems(), 3);
    EXPECT_TRUE(log.HasError({"\"list\"", "3 declared items"}));
}

TEST_F(ListTest, CellsAreClippedAndAMissingItemIsReportedOnce) {
    Vertical(100);
    EXPECT_TRUE(list->ClipsChildren());

    auto* other = stage.Root().AddChild(std::make_unique<List>());
    other->SetName("broken");
    other->SetSize({100, 300});
    other->SetDefaultItem("ui://Cells/Nope");
    // Both the count and the scrolling need cells that cannot be made, yet the failed item must be
    // logged a single time.
    other->SetNumItems(5);
    other->SetScrollPosition(50);

    EXPECT_EQ(other->NumChildren(), 0);
    EXPECT_TRUE(log.HasError({"\"Cells\"", "\"Nope\""}));
    EXPECT_EQ(log.errors.size(), 1u);
}

} // namespace
} // namespace mivo::test
