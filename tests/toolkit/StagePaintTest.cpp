/*
 * Paints the stage into a painter that records operations instead of drawing, then checks which
 * ones came out, in what order and with what transform, clip, opacity and style. Elements hand
 * their inherited state down the tree, so most tests set something on a parent and read it from a
 * child's operation. Several tests cover the rule that lets the stage skip whatever lies beneath a
 * window with an opaque full-screen backdrop. Painting reads the tree as it stands, so a test
 * changes an element and simply paints again.
 */
#include "tests/support/ImageCompare.h"
#include "tests/toolkit/ToolkitFixture.h"
#include "toolkit/Image.h"
#include "toolkit/List.h"
#include "toolkit/Loader.h"
#include "toolkit/PictureCache.h"
#include "toolkit/ProgressBar.h"
#include "toolkit/Shape.h"
#include "toolkit/TextField.h"

#include <functional>
#include <gtest/gtest.h>

namespace mivo::test {
namespace {

using tk::Component;
using tk::Rect;
using tk::Vec2;

// The name doubles as the key under which the recording painter reports and finds the picture, so
// names must be unique within a test.
std::shared_ptr<const tk::Picture> Picture(const char* name, Vec2 size = {100, 100}) {
    return std::make_shared<StubPicture>(size, name);
}

class StagePaintTest : public ToolkitTest {
protected:
    StagePaintTest() {
        window = stage.Root().AddChild(std::make_unique<Component>());
        window->SetSize({750, 1624});
    }
    tk::Image* AddImage(Component& parent, const char* name, Vec2 position, Vec2 size = {100, 100}) {
        auto* image = parent.AddChild(std::make_unique<tk::Image>());
        image->SetName(name);
        image->SetPicture(Picture(name, size));
        image->SetPosition(position);
        image->SetSize(size);
        return image;
    }
    // The default mask selects layer 5, where elements land unless a layer is set on them. The
    // depth must be back at 0 after each paint, which every test going through here checks as
    // well. It is an EXPECT because gtest's fatal assertions can't be used in a function that
    // returns a value.
    RecordingPainter Paint(std::uint32_t mask = 1u << 5) {
        RecordingPainter painter;
        stage.Paint(painter, mask);
        EXPECT_EQ(painter.Depth(), 0);
        return painter;
    }
    Component* window;
};

TEST_F(StagePaintTest, PaintsInTreeOrderWithTheComposedTransformAndOpacity) {
    auto* panel = window->AddChild(std::make_unique<Component>());
    panel->SetPosition({100, 200});
    panel->SetSize({200, 200});
    // Scaling keeps the pivot in place. The panel's centre stays at (200, 300), so at twice the
    // size it starts at (0, 100), and the front image at local (100, 100) lands at (200, 300) with
    // a size of 200.
    panel->SetPivot({0.5f, 0.5f});
    panel->SetScale({2, 2});
    panel->SetAlpha(0.5f);
    AddImage(*panel, "back", {0, 0});
    auto* front = AddImage(*panel, "front", {100, 100});
    front->SetAlpha(0.5f);
    front->SetFlip(tk::Flip::Horizontal);
    AddImage(*window, "hidden", {0, 0})->SetVisible(false);

    const auto painter = Paint();

    EXPECT_EQ(painter.Pictures(), (std::vector<std::string>{"back", "front"}));
    const PaintOp* op = painter.Find("front");
    EXPECT_EQ(op->StageBounds(), (Rect{200, 300, 200, 200}));
    // Opacity multiplies down the tree: 0.5 of the panel times 0.5 of the image.
    EXPECT_FLOAT_EQ(op->opacity, 0.25f);
    EXPECT_TRUE(op->flipX);
    EXPECT_FALSE(op->flipY);
}

TEST_F(StagePaintTest, AWindowWhoseBackdropCoversTheScreenHidesTheWindowsBeneathIt) {
    AddImage(*window, "beneath", {10, 10});
    auto* top = stage.Root().AddChild(std::make_unique<Component>());
    top->SetSize(stage.Size());
    auto* backdrop = top->AddChild(std::make_unique<tk::Shape>());
    // One unit wider on each side than the screen, so covering more than the screen counts as
    // covering it.
    backdrop->SetSize(stage.Size() + Vec2{2, 2});
    backdrop->SetPosition({-1, -1});
    AddImage(*top, "above", {20, 20});
    EXPECT_EQ(Paint().Pictures(), (std::vector<std::string>{"above"}));

    struct Case {
        const char* what;
        std::function<void()> change, undo;
    };
    // Each case breaks one condition for hiding and then restores it. The undo must be complete,
    // since the cases share one tree and the next one starts from the hidden state.
    const Case cases[] = {
        {"a window fading in", [&] { top->SetAlpha(0.5f); }, [&] { top->SetAlpha(1); }},
        {"a see-through backdrop",
         [&] {
             backdrop->SetFillColor({1, 1, 1, 0.9f});
         },
         [&] {
             backdrop->SetFillColor({1, 1, 1, 1});
         }},
        {"a rounded backdrop",
         [&] {
             backdrop->SetKind(tk::ShapeKind::RoundRect);
             backdrop->SetCornerRadius(20);
         },
         [&] { backdrop->SetKind(tk::ShapeKind::Rect); }},
        {"a backdrop short of the screen",
         [&] {
             // The image beneath is still fully behind the backdrop, yet it is painted: what
             // counts is covering the whole screen, not covering each element.
             backdrop->SetSize(stage.Size() - Vec2{0, 40});
         },
         [&] {
             backdrop->SetSize(stage.Size() + Vec2{2, 2});
         }},
        {"a backdrop the camera does not draw", [&] { backdrop->SetRenderLayer(4); },
         [&] { backdrop->SetRenderLayer(tk::InheritLayer); }},
        {"a turned window", [&] { top->SetRotation(5); }, [&] { top->SetRotation(0); }},
        {"a backdrop cut to a small box",
         [&] {
             // The backdrop keeps its full size, but the clip leaves only 100 by 100 of it
             // visible.
             top->SetClipChildren(true);
             top->SetSize({100, 100});
         },
         [&] {
             top->SetClipChildren(false);
             top->SetSize(stage.Size());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        EXPECT_EQ(Paint().Pictures(), (std::vector<std::string>{"beneath", "above"}));
        c.undo();
        EXPECT_EQ(Paint().Pictures(), (std::vector<std::string>{"above"}));
    }
}

TEST_F(StagePaintTest, WindowsInATranslucentLayerAllShowThroughOneAnother) {
    auto* layer = stage.Root().AddChild(std::make_unique<Component>());
    layer->SetSize(stage.Size());
    // The backdrop inherits this opacity although its own window is fully opaque, so hiding has to
    // go by the composed value.
    layer->SetAlpha(0.5f);
    AddImage(*layer, "beneath", {10, 10});
    auto* top = layer->AddChild(std::make_unique<Component>());
    top->SetSize(stage.Size());
    top->AddChild(std::make_unique<tk::Shape>())->SetSize(stage.Size());
    // Only pictures are listed here, so the backdrop shape never shows up in the result. Once the
    // layer is opaque the list is therefore empty.
    EXPECT_EQ(Paint().Pictures(), (std::vector<std::string>{"beneath"}));
    layer->SetAlpha(1);
    EXPECT_TRUE(Paint().Pictures().empty());
}

TEST_F(StagePaintTest, APictureShownOnceToBeOpaqueHidesWhatLiesBeneathIt) {
    AddImage(*window, "beneath", {10, 10});
    auto* top = stage.Root().AddChild(std::make_unique<Component>());
    top->SetSize(stage.Size());
    auto* backdrop = top->AddChild(std::make_unique<tk::Image>());
    const auto opaque = tk::LoadPictureFile(FixturePath("render/opaque.svg").string());
    const auto holed = tk::LoadPictureFile(FixturePath("render/part.svg").string());
    ASSERT_TRUE(opaque && holed);
    backdrop->SetPicture(opaque);
    backdrop->SetSize(stage.Size());
    EXPECT_EQ(Paint().Pictures().size(), 2u) << "nothing is known of the picture before its first raster";
    tk::PictureCache cache;
    // Rasterising is what reveals whether a picture is opaque. The result is remembered with the
    // picture, not just in this cache, since Paint is never given the cache.
    cache.Raster(dynamic_cast<const tk::RasterPicture&>(*opaque), 600, 600, false, false);
    // Rasterised as well, so that the last check meets a picture known to have holes rather than
    // one not yet examined.
    cache.Raster(dynamic_cast<const tk::RasterPicture&>(*holed), 600, 600, false, false);
    EXPECT_EQ(Paint().Pictures().size(), 1u);
    backdrop->SetPicture(holed); // rounded corners let the window beneath show
    EXPECT_EQ(Paint().Pictures().size(), 2u);
}

TEST_F(StagePaintTest, OnlyLayersInTheMaskArePaintedAndLayersAreInherited) {
    auto* area = window->AddChild(std::make_unique<Component>());
    AddImage(*area, "face", {0, 0});
    AddImage(*window, "frame", {0, 0});
    // Called after the image was added, as it sets the layer on the children present in the area.
    area->SetRenderLayerDeep(4);

    EXPECT_EQ(Paint(1u << 5).Pictures(), std::vector<std::string>{"frame"});
    EXPECT_EQ(Paint(1u << 4).Pictures(), std::vector<std::string>{"face"});
    // With both layers in the mask the order is that of the tree, not that of the layer numbers.
    EXPECT_EQ(Paint((1u << 4) | (1u << 5)).Pictures(), (std::vector<std::string>{"face", "frame"}));
    area->SetRenderLayerDeep(5);
    EXPECT_EQ(Paint(1u << 4).Pictures(), std::vector<std::string>{});
}

TEST_F(StagePaintTest, ListsAndClippingComponentsClipTheirChildren) {
    auto* clip = window->AddChild(std::make_unique<Component>());
    clip->SetPosition({50, 60});
    clip->SetSize({300, 100});
    clip->SetClipChildren(true);
    AddImage(*clip, "inside", {10, 10});
    auto* list = window->AddChild(std::make_unique<tk::List>());
    list->SetPosition({0, 500});
    // No clipping is requested for the list; it clips by itself. Both expected clips are in stage
    // units, so they include the positions of clip and list.
    list->SetSize({100, 100});
    AddImage(*list, "cell", {0, 0});

    const auto painter = Paint();

    const PaintOp* inside = painter.Find("inside");
    ASSERT_TRUE(inside->clipped);
    EXPECT_EQ(inside->clip, (Rect{50, 60, 300, 100}));
    ASSERT_TRUE(painter.Find("cell")->clipped);
    EXPECT_EQ(painter.Find("cell")->clip, (Rect{0, 500, 100, 100}));
}

TEST_F(StagePaintTest, TextIsPaintedAsWrittenWithTheDefaultFontWhenItNamesNone) {
    stage.SetDefaultFont("DOSIS-SEMIBOLD");
    auto* text = window->AddChild(std::make_unique<tk::TextField>());
    text->SetSize({300, 40});
    // Only the tags count as markup; the less-than sign and the ampersand are ordinary characters
    // and must survive unescaped.
    text->SetText("[color=#FF0000]3[/color] < 5 & 6");
    auto* named = window->AddChild(std::make_unique<tk::TextField>());
    tk::TextStyle style;
    style.font = "Noto Sans CJK SC";
    named->SetStyle(style);
    named->SetText("中文");

    const auto painter = Paint();

    const PaintOp* op = painter.Find("[color=#FF0000]3[/color] < 5 & 6");
    ASSERT_NE(op, nullptr) << "the painter gets the markup and renders it";
    EXPECT_EQ(op->style.font, "DOSIS-SEMIBOLD");
    EXPECT_EQ(op->rect, (Rect{0, 0, 300, 40}));
    EXPECT_EQ(painter.Find("中文")->style.font, "Noto Sans CJK SC");
    // The shown text has the tags removed, while the painter received the string with them.
    EXPECT_EQ(text->ShownText(), "3 < 5 & 6");
}

TEST_F(StagePaintTest, GrayedElementsAndTheirChildrenAreDesaturated) {
    auto* panel = window->AddChild(std::make_unique<Component>());
    AddImage(*panel, "inner", {0, 0});
    AddImage(*window, "outer", {0, 0});
    panel->SetGrayed(true);

    const auto painter = Paint();

    EXPECT_TRUE(painter.Find("inner")->grayed);
    EXPECT_FALSE(painter.Find("outer")->grayed);
}

TEST_F(StagePaintTest, LoadersFitTheirPictureAndShapesAndBarsPaintThemselves) {
    auto* loader = window->AddChild(std::make_unique<tk::Loader>());
    loader->SetSize({200, 100});
    loader->SetPicture(Picture("thumb", {50, 50}));
    // By default the picture is scaled to fit and centred: 50 by 50 in 200 by 100 allows a factor
    // of 2, giving 100 by 100 with (200 - 100) / 2 = 50 left over at each side.
    EXPECT_EQ(loader->ContentRect(), (Rect{50, 0, 100, 100}));
    loader->SetFill(tk::LoaderFill::Stretch);
    EXPECT_EQ(loader->ContentRect(), (Rect{0, 0, 200, 100}));
    loader->SetFill(tk::LoaderFill::None);
    // Without a fill mode the picture keeps its own size and is centred: (200 - 50) / 2 = 75 and
    // (100 - 50) / 2 = 25.
    EXPECT_EQ(loader->ContentRect(), (Rect{75, 25, 50, 50}));

    auto* shape = window->AddChild(std::make_unique<tk::Shape>());
    shape->SetSize({10, 10});
    shape->SetFillColor({1, 0, 0, 1});
    shape->SetLine({0, 0, 1, 1}, 2);
    auto* bar = window->AddChild(std::make_unique<tk::ProgressBar>());
    bar->SetSize({100, 10});
    bar->SetMax(4);
    bar->SetValue(1);

    const auto painter = Paint();
    std::vector<PaintOp::Kind> kinds;
    std::vector<float> widths;
    for (const auto& op : painter.Ops()) {
        kinds.push_back(op.kind);
        widths.push_back(op.rect.width);
    }
    using K = PaintOp::Kind;
    // One picture for the loader, fill then outline for the shape, and background then filled part
    // for the bar. Index 4 is thus the filled part, 100 * 1 / 4 = 25 wide; another element or
    // operation would shift it.
    EXPECT_EQ(kinds, (std::vector<K>{K::Picture, K::FillRect, K::StrokeRect, K::FillRect, K::FillRect}));
    EXPECT_FLOAT_EQ(widths[4], 25);

    // A value beyond the maximum is kept, and fills the bar once.
    bar->SetValue(6);
    EXPECT_DOUBLE_EQ(bar->Value(), 6);
    const auto over = Paint();
    // The bar is the last child, so its filled part is the last operation. 6 of 4 would give 150,
    // but the width stops at the bar's 100.
    EXPECT_FLOAT_EQ(over.Ops().back().rect.width, 100);
}

TEST_F(StagePaintTest, AnimatedProgressReachesItsValueAndCallsBack) {
    auto* bar = window->AddChild(std::make_unique<tk::ProgressBar>());
    bar->SetMax(100);
    bool done = false;
    bar->AnimateValue(100, 3).OnComplete([&] { done = true; });
    // Halfway through 3 s the value is 100 * 1.504 / 3, about 50.1, so progress is linear.
    Frames(94); // 1.504 s
    EXPECT_NEAR(bar->Value(), 50, 1);
    EXPECT_FALSE(done);
    // The total is now 188 frames, or 3.008 s, just past the end: the value must be exactly the
    // target, with no overshoot, and the callback must have run.
    Frames(94);
    EXPECT_DOUBLE_EQ(bar->Value(), 100);
    EXPECT_TRUE(done);
}

} // namespace
} // namespace mivo::test
