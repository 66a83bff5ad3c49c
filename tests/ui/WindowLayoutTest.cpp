// How a window designed at 750 units wide is laid out on a wider screen: what stretches, what
// keeps to an edge and what stays centred, and grids that take more columns.

#include "ui/WindowLayout.h"

#include "toolkit/Component.h"
#include "toolkit/List.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace mivo {
namespace {

TEST(WindowLayout, ChildrenFollowTheWidthAsTheySayOrAsTheirPlaceSuggests) {
    struct Case {
        const char* name;
        tk::WidthFollow follow;
        float x, width;         // in the 750-wide design
        float fittedX, fittedW; // on 913 units, then on 1000
        float againX, againW;
    };
    const Case cases[] = {
        {"a box in the middle stays centred", tk::WidthFollow::Auto, 300, 150, 381.5f, 150, 425, 150},
        {"a bar over the whole width stretches", tk::WidthFollow::Auto, 0, 750, 0, 913, 0, 1000},
        {"a button kept to the left", tk::WidthFollow::Left, 22, 80, 22, 80, 22, 80},
        {"a button kept to the right", tk::WidthFollow::Right, 530, 200, 693, 200, 780, 200},
        {"a list stretched between margins", tk::WidthFollow::Stretch, 8, 734, 8, 897, 8, 984},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tk::Component window;
        window.SetSize({750, 1624});
        auto child = std::make_unique<tk::Component>();
        child->SetPosition({c.x, 40});
        child->SetSize({c.width, 80});
        child->SetWidthFollow(c.follow);
        tk::Component* box = window.AddChild(std::move(child));

        FitToScreen(window, {750, 1624}, {913, 1624});
        window.SetSize({913, 1624});
        EXPECT_FLOAT_EQ(box->X(), c.fittedX);
        EXPECT_FLOAT_EQ(box->Width(), c.fittedW);
        // A screen that changes again (a desktop window resized) keeps to the same rules.
        FitToScreen(window, {913, 1624}, {1000, 1624});
        EXPECT_FLOAT_EQ(box->X(), c.againX);
        EXPECT_FLOAT_EQ(box->Width(), c.againW);
        EXPECT_FLOAT_EQ(box->Y(), 40) << "the height is the design's, nothing moves down";
    }
}

TEST(WindowLayout, AGridTakesAsManyColumnsAsFitAndStaysCentred) {
    tk::List grid;
    grid.SetLayout(tk::ListLayout::Grid);
    grid.SetColumnCount(5);
    grid.SetColumnGap(16);
    grid.SetSize({704, 500});
    auto cell = std::make_unique<tk::Component>();
    cell->SetSize({128, 128});
    std::vector<std::unique_ptr<tk::Component>> cells;
    cells.push_back(std::move(cell));
    grid.SetFixedItems(std::move(cells));

    FitGridColumns(grid, 750, 23);
    EXPECT_EQ(grid.ColumnCount(), 5) << "the design's columns";
    EXPECT_FLOAT_EQ(grid.Width(), 704);
    EXPECT_FLOAT_EQ(grid.X(), 23);

    FitGridColumns(grid, 913, 23);
    EXPECT_EQ(grid.ColumnCount(), 6);
    EXPECT_FLOAT_EQ(grid.Width(), 6 * 128 + 5 * 16);
    EXPECT_FLOAT_EQ(grid.X(), (913 - grid.Width()) / 2);
    EXPECT_FLOAT_EQ(grid.Height(), 500);

    FitGridColumns(grid, 600, 23);
    EXPECT_EQ(grid.ColumnCount(), 6) << "never fewer than it has";
}

} // namespace
} // namespace mivo
