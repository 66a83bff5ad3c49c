/*
 * Checks how elements are placed, found, layered, disposed and redrawn, on small trees built in
 * code. AddChild takes ownership and returns a plain pointer, which the tests go on using while
 * the tree holds the element. Tables of cases run under a trace, so a failure names the case it
 * belongs to. Redraw checks clear the stage's dirty flag first and then look at what a single
 * change does to it.
 */
#include "tests/toolkit/ToolkitFixture.h"
#include "toolkit/Component.h"
#include "toolkit/Shape.h"

#include <gtest/gtest.h>

namespace mivo::test {
namespace {

using tk::Component;
using tk::Element;
using tk::Vec2;

// Compares each axis on its own, with a tolerance for float rounding in scaled and rotated
// positions.
void ExpectNear(Vec2 actual, Vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3);
    EXPECT_NEAR(actual.y, expected.y, 1e-3);
}

TEST(StageScale, MatchesWidthOrHeightOfTheDesignSize) {
    struct Case {
        int width, height;
        float scale;
        Vec2 size;
    };
    // The design size is 750 x 1624 and the scale is the smaller of the two ratios. For 1080 x
    // 2340 these are 1.44 and about 1.441, so the width decides and the stage is 2340 / 1.44 =
    // 1625 high. For 720 x 1280 they are 0.96 and about 0.788, so the height decides and the stage
    // is 913.5 wide.
    for (const Case& c :
         {Case{1080, 2340, 1.44f, {750, 1625}}, Case{750, 1624, 1.0f, {750, 1624}},
          Case{720, 1280, 1280.0f / 1624, {913.5f, 1624}}, Case{1500, 1624, 1.0f, {1500, 1624}}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        tk::Stage stage;
        stage.SetScreenSize(c.width, c.height);
        EXPECT_NEAR(stage.ContentScale(), c.scale, 1e-4);
        ExpectNear(stage.Size(), c.size);
        ExpectNear(stage.Root().Size(), c.size);
        ExpectNear(stage.StageToScreen(stage.ScreenToStage({100, 200})), {100, 200});
    }
}

// The pivot is a fraction of the size. In Pivot mode the position places the unscaled corner; in
// Anchor mode it places the pivot itself, so the right-edge anchor puts the corner at (200 - 100,
// 300 - 25). Doubling about the centre (250, 325) moves the corner to (250 - 100, 325 - 50) =
// (150, 275). With y pointing down, a turn of 90 takes the right end of the top edge to a point
// below the corner.
TEST(ElementTransform, PlacesScalesAndRotatesAboutThePivot) {
    struct Case {
        const char* what;
        Vec2 pivot;
        tk::PivotMode mode;
        Vec2 scale;
        float rotation;
        Vec2 local;
        Vec2 global;
    };
    // A 100 x 50 box at (200, 300).
    const Case cases[] = {
        {"plain corner", {0, 0}, tk::PivotMode::Pivot, {1, 1}, 0, {0, 0}, {200, 300}},
        {"scaled about the centre keeps the centre",
         {0.5f, 0.5f},
         tk::PivotMode::Pivot,
         {2, 2},
         0,
         {50, 25},
         {250, 325}},
        {"scaled about the centre moves the corner",
         {0.5f, 0.5f},
         tk::PivotMode::Pivot,
         {2, 2},
         0,
         {0, 0},
         {150, 275}},
        {"anchor: the position is the pivot",
         {0.5f, 0.5f},
         tk::PivotMode::Anchor,
         {1, 1},
         0,
         {50, 25},
         {200, 300}},
        {"right-edge anchor", {1, 0.5f}, tk::PivotMode::Anchor, {1, 1}, 0, {0, 0}, {100, 275}},
        {"quarter turn about the corner", {0, 0}, tk::PivotMode::Pivot, {1, 1}, 90, {100, 0}, {200, 400}},
        {"mirrored about the pivot", {0.5f, 0}, tk::PivotMode::Pivot, {-1, 1}, 0, {0, 0}, {300, 300}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Element e;
        e.SetPosition({200, 300});
        e.SetSize({100, 50});
        e.SetPivot(c.pivot, c.mode);
        e.SetScale(c.scale);
        e.SetRotation(c.rotation);
        ExpectNear(e.LocalToGlobal(c.local), c.global);
        // The inverse has to hold for the same cases, including the mirrored one with its negative
        // scale.
        ExpectNear(e.GlobalToLocal(c.global), c.local);
    }
}

TEST(ElementTransform, ChildrenComposeWithTheirParents) {
    Component parent;
    parent.SetPosition({100, 100});
    parent.SetSize({200, 200});
    parent.SetPivot({0.5f, 0.5f});
    parent.SetScale({0.5f, 0.5f});
    auto* child = parent.AddChild(std::make_unique<Element>());
    child->SetPosition({200, 200}); // the parent's far corner

    // The parent's centre is at (200, 200) and stays there. The child is 100 away from it on each
    // axis, halved to 50, which gives 250. The next check stays in the parent's own space, before
    // its scale, and so gives the plain position.
    ExpectNear(child->LocalToGlobal({0, 0}), {250, 250});
    ExpectNear(child->LocalToElement({0, 0}, &parent), {200, 200});
}

TEST(ElementLayers, InheritFromTheParentUnlessSetAndDeepSettingReachesEveryDescendant) {
    tk::Stage stage;
    auto* window = stage.Root().AddChild(std::make_unique<Component>());
    auto* area = window->AddChild(std::make_unique<Component>());
    auto* part = area->AddChild(std::make_unique<Element>());
    auto* own = area->AddChild(std::make_unique<Element>());
    own->SetRenderLayer(7);

    // No element above this one has had a layer set, so this is the default the chain falls back
    // to.
    EXPECT_EQ(part->EffectiveRenderLayer(), 5);
    window->SetRenderLayer(3);
    EXPECT_EQ(part->EffectiveRenderLayer(), 3);
    EXPECT_EQ(own->EffectiveRenderLayer(), 7);
    // Unlike SetRenderLayer, this also overwrites the 7 that one child had set for itself.
    area->SetRenderLayerDeep(4);
    EXPECT_EQ(part->EffectiveRenderLayer(), 4);
    EXPECT_EQ(own->EffectiveRenderLayer(), 4);
    area->SetRenderLayer(99);
    // A layer beyond the range is limited to 31 and not rejected.
    EXPECT_EQ(area->RenderLayer(), 31);
}

TEST(ElementTree, FindsChildrenByNameAndPathAndReorders) {
    Component root;
    auto* bottom = root.AddChild(std::make_unique<Component>());
    bottom->SetName("_Bottom");
    auto* list = bottom->AddChild(std::make_unique<tk::Shape>());
    list->SetName("_List");
    auto* a = root.AddChild(std::make_unique<Element>());
    a->SetName("a");

    EXPECT_EQ(root.GetChild("_Bottom"), bottom);
    EXPECT_EQ(root.GetChild<tk::Shape>("a"), nullptr) << "wrong type";
    EXPECT_EQ(root.GetChildByPath("_Bottom/_List"), list);
    EXPECT_EQ(root.GetChildByPath<tk::Shape>("_Bottom/_List"), list);
    EXPECT_EQ(root.GetChildByPath("_Bottom/missing"), nullptr);
    EXPECT_EQ(root.GetChildByPath("a/b"), nullptr) << "a is no container";

    root.BringToFront(bottom);
    EXPECT_EQ(root.ChildIndex(bottom), 1);
    // An index below the range is taken as 0 and moves the child to the back.
    root.SetChildIndex(bottom, -5);
    EXPECT_EQ(root.ChildIndex(bottom), 0);

    // Ownership passes to the returned pointer, so the element lives on without a parent. The
    // plain pointer stays valid and names the same object after the move into another container.
    auto detached = root.RemoveChild(a);
    ASSERT_TRUE(detached);
    EXPECT_EQ(detached->Parent(), nullptr);
    EXPECT_EQ(root.NumChildren(), 1);
    bottom->AddChild(std::move(detached));
    EXPECT_EQ(bottom->GetChild("a"), a);
}

TEST(ElementTree, ReferencesClearWhenAnElementOrItsAncestorIsDisposed) {
    Component root;
    auto* window = root.AddChild(std::make_unique<Component>());
    auto* button = window->AddChild(std::make_unique<Element>());
    tk::Ref<Element> windowRef(window), buttonRef(button);
    ASSERT_TRUE(buttonRef);

    // Disposing the window also disposes the button inside it, so from here on the plain pointers
    // must not be used; the references report this instead of dangling.
    window->Dispose();

    EXPECT_FALSE(windowRef);
    EXPECT_FALSE(buttonRef);
    EXPECT_TRUE(buttonRef.IsDisposed());
    EXPECT_EQ(root.NumChildren(), 0);
    EXPECT_FALSE(tk::Ref<Element>().IsDisposed()) << "an empty reference never named anything";
}

TEST(ElementDirty, SettersThatChangeTheLookMarkTheStage) {
    tk::Stage stage;
    auto* e = stage.Root().AddChild(std::make_unique<Element>());
    stage.ClearDirty();

    // Setting the value an element already has is no change, and being touchable does not affect
    // what is drawn.
    e->SetPosition(e->Position());
    e->SetTouchable(false);
    EXPECT_FALSE(stage.IsDirty()) << "nothing drawn changed";

    struct Case {
        const char* what;
        std::function<void(Element&)> change;
    };
    // The cases share one element, so several of them change its current value, by a step or by
    // toggling, instead of setting a fixed one that an earlier case might have left. The last one
    // puts the removed element straight back under the root, which keeps it owned and alive.
    const Case cases[] = {
        {"position", [](Element& x) { x.SetX(x.X() + 1); }},
        {"size",
         [](Element& x) {
             x.SetSize({x.Width() + 1, 1});
         }},
        {"scale",
         [](Element& x) {
             x.SetScale({2, 2});
         }},
        {"rotation", [](Element& x) { x.SetRotation(x.Rotation() + 5); }},
        {"alpha", [](Element& x) { x.SetAlpha(x.Alpha() / 2); }},
        {"visible", [](Element& x) { x.SetVisible(!x.Visible()); }},
        {"grayed", [](Element& x) { x.SetGrayed(!x.Grayed()); }},
        {"layer", [](Element& x) { x.SetRenderLayer(x.RenderLayer() == 4 ? 5 : 4); }},
        {"removed", [&stage](Element& x) { stage.Root().AddChild(x.RemoveFromParent()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        stage.ClearDirty();
        c.change(*e);
        EXPECT_TRUE(stage.IsDirty());
    }
}

} // namespace
} // namespace mivo::test
