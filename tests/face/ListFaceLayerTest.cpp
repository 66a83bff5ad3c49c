// One layer of the face: list order, selection, how its pictures are placed and mirrored, and
// what drags and pinches on its overlay do within the layer's limits.

#include "face/ListFaceLayer.h"

#include "face/Face.h"
#include "face/FaceManager.h"
#include "tests/face/EditorFixture.h"
#include "toolkit/PinchGesture.h"

#include <cctype>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>

namespace mivo {
namespace {

// A drawing area on the stage at a plain position and scale, with one layer of real parts.
class LayerTest : public ::testing::Test {
protected:
    // The stage tree owns the area and the fixture keeps only a raw pointer to it. The area is 600
    // by 600, so its centre line is at x = 300 in its own coordinates, the number the placement
    // and mirror tests count from.
    LayerTest() {
        auto a = std::make_unique<tk::Component>();
        a->SetSize({600, 600});
        a->SetPosition({75, 200});
        a->SetOpaque(false);
        area = world.stage.Root().AddChild(std::move(a));
    }

    // The layer of `number` with every part of that layer for `sex`, sorted, first selected.
    ListFaceLayer& MakeLayer(int number, int sex = 1) {
        // A face with Sex_ 2 fits both sexes. The first match creates the layer and later ones are
        // added to it, so a second call without layer.reset() would mix two layers' parts in one
        // list.
        for (const Face& face : FaceManager::GetDatas()) {
            if (face.FaceLayer_ != number || (face.Sex_ != 2 && face.Sex_ != sex))
                continue;
            if (!layer)
                layer = std::make_unique<ListFaceLayer>(*area, face);
            else
                layer->AddFiles(face);
        }
        EXPECT_TRUE(layer) << "no parts in layer " << number;
        layer->SortNum();
        // Where the list begins with a none cell, CanRemove_ is 1 and index 0 means nothing is
        // worn, so the first part is at 1. Without that cell the first part is at 0. CanRemove_ is
        // therefore the first part's index in both cases.
        layer->Select_ = layer->CanRemove_;
        layer->ShowBox(true);
        return *layer;
    }

    // Gestures as the editor sets them up for the active tab.
    void EnableGestures(bool scale, bool ud, bool lr) {
        // Clears the earlier touch setup before setting the new one, so a test can call this more
        // than once on one layer. `ud` permits vertical drags and `lr` horizontal ones.
        layer->ClearTouch();
        layer->CanScale(scale);
        layer->CanDir(ud, lr);
        layer->SetTouchable_(true);
    }

    // Touches are given in stage coordinates, so the area's local centre has to be converted
    // first.
    tk::Vec2 AreaCentreOnStage() const { return area->LocalToGlobal({300, 300}); }
    // The box carries the part's offset from its neutral place in the area. The pictures sit
    // inside it, so their own positions are relative to it.
    tk::Vec2 BoxPos() const { return layer->Box_->Position(); }

    // Declared before `layer` so that it is destroyed after it: the layer refers to an area that
    // lives on this world's stage.
    test::EditorWorld world;
    tk::Component* area = nullptr;
    std::unique_ptr<ListFaceLayer> layer;
};

TEST_F(LayerTest, SortsBySortThenIdAndCountsTheNoneCell) {
    ListFaceLayer& hats = MakeLayer(14);
    ASSERT_EQ(hats.CanRemove_, 1);
    // Selection and cell indices count the none cell, while Faces_ and Item() do not. Every index
    // below is off by one between the two.
    EXPECT_EQ(hats.Num_(), static_cast<int>(hats.Faces_.size()) + 1);
    for (std::size_t i = 1; i < hats.Faces_.size(); ++i) {
        const Face* a = hats.Faces_[i - 1];
        const Face* b = hats.Faces_[i];
        // The comparison is strict, so two parts sharing both Sort_ and ID_ would fail here as
        // well.
        EXPECT_TRUE(a->Sort_ < b->Sort_ || (a->Sort_ == b->Sort_ && a->ID_ < b->ID_));
    }
    EXPECT_EQ(hats.GetSmImg(0), "缩略图_空");
    EXPECT_EQ(hats.GetSmImg(1), hats.Faces_[0]->Name_ + "s");
    EXPECT_FALSE(hats.GetName(0));

    hats.Select_ = 0;
    hats.ShowBox(true);
    EXPECT_FALSE(hats.GetName());
    EXPECT_FALSE(hats.Img1_);
    // TrueSelect_() is the index without the none cell: 0 selected less 1 for that cell gives -1,
    // meaning no part.
    EXPECT_EQ(hats.TrueSelect_(), -1);

    // Item(2) is the third part, counted from zero. Selecting it by name gives 2 + 1 = 3, as the
    // none cell comes first.
    const std::string third = hats.Item(2);
    hats.SetSelect(third);
    EXPECT_EQ(hats.Select_, 3);
    hats.SetSelect("Nope_1");
    EXPECT_EQ(hats.Select_, 3) << "an unknown name keeps the selection";
}

TEST_F(LayerTest, SortingPutsEqualSortsInIdOrderWhateverTheirFileOrder) {
    Face a, b, c;
    a.ID_ = 30, a.Sort_ = 10, a.Name_ = "a", a.FaceLayer_ = 5;
    b.ID_ = 20, b.Sort_ = 10, b.Name_ = "b", b.FaceLayer_ = 5;
    c.ID_ = 10, c.Sort_ = 5, c.Name_ = "c", c.FaceLayer_ = 5;
    ListFaceLayer l(*area, a);
    l.AddFiles(b);
    l.AddFiles(c);
    // Added as a, b, c. The lowest Sort_ puts c first with 5; a and b tie at 10, so their ids
    // decide and b (20) precedes a (30).
    l.SortNum();
    EXPECT_EQ(l.Item(0) + l.Item(1) + l.Item(2), "cba");
}

TEST_F(LayerTest, PlacesASinglePartCentredAtItsOffsetAndTheBackgroundOverTheArea) {
    ListFaceLayer& nose = MakeLayer(9);
    const Face& part = *nose.Selected();
    EXPECT_EQ(BoxPos(), tk::Vec2(part.X_, part.Y_));
    const tk::Image& img = *nose.Img1_;
    EXPECT_FALSE(nose.Img2_);
    // Half the size leads from the picture's corner to its centre, and adding the box position
    // turns that into area coordinates. With an offset of zero the centre would be at 300, 300.
    const tk::Vec2 centre = img.Position() + img.Size() * 0.5f + BoxPos();
    EXPECT_NEAR(centre.x, 300 + part.X_, 0.01);
    EXPECT_NEAR(centre.y, 300 + part.Y_, 0.01);
    // MakeLayer adds to a layer that already exists, so the nose has to go before the background
    // is built.
    layer.reset();

    ListFaceLayer& bg = MakeLayer(0);
    EXPECT_EQ(bg.Img1_->Size(), tk::Vec2(600, 600));
    EXPECT_EQ(bg.Img1_->Position(), tk::Vec2(0, 0));
}

TEST_F(LayerTest, MirrorsAPairAboutTheAreasCentreLine) {
    ListFaceLayer& eyes = MakeLayer(10);
    ASSERT_TRUE(eyes.Img2_);
    EXPECT_EQ(eyes.Img2_->GetFlip(), tk::Flip::Horizontal);
    // Picture positions are relative to the box, so boxX is added to each before comparing. Two
    // points mirrored about 300 add up to 600 wherever the box stands.
    for (float boxX : {0.0f, 10.0f, -20.0f, 55.5f}) {
        SCOPED_TRACE(boxX);
        eyes.SetXY_Scale(boxX, 4, 1);
        const float first = eyes.Img1_->X() + boxX;
        const float copy = eyes.Img2_->X() + boxX;
        EXPECT_NEAR(first + copy, 600, 0.001) << "reference points mirror about x = 300";
    }
    // The worked example: box at 10, first reference point at 250 -> copy at 330.
    eyes.Img1_->SetX(250);
    // This call places the copy from the first picture's current x, so it must follow SetX. In the
    // area the first is at 250 + 10 = 260, its mirror at 600 - 260 = 340, and taking the box's 10
    // off again gives 330.
    eyes.SetXY_Scale(10, 0, 1);
    EXPECT_FLOAT_EQ(eyes.Img2_->X(), 330);
    // The pieces meet at the centre line when gathered: the first ends at its reference point.
    EXPECT_EQ(eyes.Img1_->Pivot(), tk::Vec2(1, 0.5f));
    EXPECT_EQ(eyes.Img2_->Pivot(), tk::Vec2(0, 0.5f));
}

TEST_F(LayerTest, ScaleFollowsPlacementAndResetsWithANewSelection) {
    ListFaceLayer& mouth = MakeLayer(7);
    mouth.SetXY_Scale(0, 0, 1.5f);
    EXPECT_FLOAT_EQ(mouth.Scale_, 1.5f);
    EXPECT_EQ(mouth.Img1_->Scale(), tk::Vec2(1.5f, 1.5f));
    mouth.Select_ = 2;
    // Changing Select_ alone leaves the pictures as they are; ShowBox applies the new part and
    // sets the scale back to 1.
    mouth.ShowBox(true);
    EXPECT_FLOAT_EQ(mouth.Scale_, 1);
    EXPECT_EQ(mouth.Img1_->Scale(), tk::Vec2(1, 1));
}

// One drag: the layer, the directions it may move in, and the finger's travel from the area's
// centre. The box follows at half that travel, along one axis only.
struct DragCase {
    const char* what;
    int layer;
    bool ud, lr;
    tk::Vec2 start; // box position before the drag (nullopt-like NaN: the table offset)
    tk::Vec2 finger;
    tk::Vec2 expected; // box position after it; NaN components: the part's table offset
};

class LayerDrag : public LayerTest, public ::testing::WithParamInterface<DragCase> {};

// The travel arrives in a single Move, so the larger axis is judged on the whole of it. A travel
// of -900 up becomes -450; layer 5 takes that as it is, while layer 10 stops at -155.
TEST_P(LayerDrag, MovesTheBoxByHalfTheDominantAxisWithinTheLayersLimits) {
    const DragCase& c = GetParam();
    ListFaceLayer& l = MakeLayer(c.layer);
    const Face& part = *l.Selected();
    EnableGestures(false, c.ud, c.lr);
    l.SetXY_Scale(c.start.x, c.start.y, 1);
    const tk::Vec2 from = AreaCentreOnStage();
    world.touch.Press(from);
    world.touch.Move(from + c.finger);
    world.touch.Release();
    // NaN is unequal even to itself, so the placeholder can only be recognised with isnan.
    const tk::Vec2 want{std::isnan(c.expected.x) ? static_cast<float>(part.X_) : c.expected.x,
                        std::isnan(c.expected.y) ? static_cast<float>(part.Y_) : c.expected.y};
    EXPECT_NEAR(BoxPos().x, want.x, 0.001);
    EXPECT_NEAR(BoxPos().y, want.y, 0.001);
    EXPECT_EQ(l.TouchNull_->Position(), tk::Vec2(0, 0)) << "the overlay is put back after the drag";
}

// Stands for the part's own X_ or Y_, which is looked up when the test runs. Zero could not serve,
// since it is a real position in other rows.
constexpr float Table = std::numeric_limits<float>::quiet_NaN();

// Horizontal needs strictly more travel than vertical: 10 against 4 moves x by 5, but 3 against 3
// moves y by 1.5. With one direction disabled, the other coordinate does not keep its start value:
// y starts at 40 in the horizontal-only row and ends at the part's Y_, while x gains 30 / 2 = 15.
INSTANTIATE_TEST_SUITE_P(
    Cases, LayerDrag,
    ::testing::Values(
        DragCase{"horizontal wins", 5, true, true, {0, 0}, {10, 4}, {5, 0}},
        DragCase{"a tie goes vertical", 5, true, true, {0, 0}, {3, 3}, {0, 1.5f}},
        DragCase{"unbounded layer", 5, true, true, {0, 0}, {0, -900}, {0, -450}},
        DragCase{"eye up to the limit", 10, true, true, {0, 0}, {0, -900}, {0, -155}},
        DragCase{"eye down to the limit", 10, true, true, {0, 0}, {0, 900}, {0, 150}},
        DragCase{"eye right to the limit", 10, true, true, {0, 0}, {900, 0}, {60, 0}},
        DragCase{"brow left to the limit", 11, true, true, {0, 0}, {-900, 0}, {-28, 0}},
        DragCase{"mouth is bounded vertically only", 7, true, true, {0, 0}, {900, 0}, {450, 0}},
        DragCase{"only horizontal: y goes back to the table", 5, false, true, {0, 40}, {30, 10}, {15, Table}},
        DragCase{"only vertical: x goes back to the table", 5, true, false, {40, 0}, {2, 30}, {Table, 15}}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores in these names, and they must be
        // unique within the suite. "a tie goes vertical" becomes "a_tie_goes_vertical".
        std::string name = info.param.what;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

TEST_F(LayerTest, ADragNeedsASelectedPartAndStopsWhileASecondFingerIsDown) {
    ListFaceLayer& hats = MakeLayer(14);
    EnableGestures(false, true, true);
    hats.Select_ = 0;
    hats.ShowBox(true);
    const tk::Vec2 before = BoxPos();
    const tk::Vec2 from = AreaCentreOnStage();
    world.touch.Drag(from, from + tk::Vec2{0, 100}, 100);
    EXPECT_EQ(BoxPos(), before) << "nothing is selected";

    hats.Select_ = 1;
    hats.ShowBox(true);
    const tk::Vec2 start = BoxPos();
    world.touch.Press(from, 0);
    world.touch.Press(from + tk::Vec2{150, 0}, 1);
    world.touch.Move(from + tk::Vec2{0, 60}, 0);
    EXPECT_EQ(BoxPos(), start) << "two fingers pinch, they do not drag";
    world.touch.Release(1);
    world.touch.Move(from + tk::Vec2{0, 80}, 0);
    // Lifting the second finger starts the drag afresh at the first finger's current place, 60
    // below its press. Moving on to 80 is a travel of 20, so the box moves 10; measured from the
    // press it would jump by 40.
    EXPECT_NEAR(BoxPos().y, start.y + 10, 0.001) << "the drag goes on from where the finger is";
    world.touch.Release(0);
}

// The cases share one layer, and each is followed by an ordinary drag, so an overlay left out of
// place by one gesture shows up as a failure of the next.
TEST_F(LayerTest, TheOverlayIsPutBackAfterEveryDragEvenOnesTheLayerIgnores) {
    ListFaceLayer& hats = MakeLayer(14);
    EnableGestures(false, true, true);
    const tk::Vec2 from = AreaCentreOnStage();
    struct Case {
        const char* name;
        int select;
        std::function<void()> gesture;
    };
    const Case cases[] = {
        {"nothing selected", 0,
         [&] {
             world.touch.Drag(from, from + tk::Vec2{0, 100}, 100);
         }},
        {"a second finger outlives the first", 1,
         [&] {
             world.touch.Press(from, 0);
             world.touch.Press(from + tk::Vec2{150, 0}, 1);
             world.touch.Release(0);
             // The finger that began the drag is gone, so the overlay has to be put back when the
             // remaining one lifts.
             world.touch.Move(from + tk::Vec2{150, 80}, 1);
             world.touch.Release(1);
         }},
        {"a second finger alone after an ignored drag", 0,
         [&] {
             world.touch.Press(from, 0);
             world.touch.Press(from + tk::Vec2{150, 0}, 1);
             world.touch.Move(from + tk::Vec2{0, 100}, 0);
             world.touch.Release(0);
             world.touch.Move(from + tk::Vec2{150, 60}, 1);
             world.touch.Release(1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hats.Select_ = c.select;
        hats.ShowBox(true);
        c.gesture();
        EXPECT_EQ(hats.TouchNull_->Position(), tk::Vec2(0, 0));
        // The whole drawing area still takes drags: one from its top edge moves the part.
        hats.Select_ = 1;
        hats.ShowBox(true);
        const tk::Vec2 start = BoxPos();
        // Only 5 units below the area's top edge: an overlay still displaced downwards would not
        // be under this press, and the part would stay put.
        const tk::Vec2 top = area->LocalToGlobal({300, 5});
        world.touch.Drag(top, top + tk::Vec2{0, 40}, 100);
        EXPECT_NEAR(BoxPos().y, start.y + 20, 0.001);
        EXPECT_EQ(hats.TouchNull_->Position(), tk::Vec2(0, 0));
    }
}

TEST_F(LayerTest, PinchScalesEveryPictureWithinItsLimits) {
    ListFaceLayer& eyes = MakeLayer(10);
    struct Case {
        float from, delta, to;
    };
    // The delta is added to the scale and the sum is held between 0.3 and 2. So 1.9 + 0.5 = 2.4
    // becomes 2, 0.4 - 0.3 = 0.1 becomes 0.3, and 1 + 0.25 stays 1.25.
    for (const Case& c : {Case{1.9f, 0.5f, 2}, Case{0.4f, -0.3f, 0.3f}, Case{1, 0.25f, 1.25f}}) {
        SCOPED_TRACE(c.from);
        eyes.SetXY_Scale(0, 0, c.from);
        tk::PinchEvent e;
        e.delta = c.delta;
        // Calling the handler directly gives an exact delta and needs no overlay; the real fingers
        // below cover the way through the gesture.
        eyes.OnPinch(e);
        EXPECT_FLOAT_EQ(eyes.Scale_, c.to);
        EXPECT_EQ(eyes.Img1_->Scale(), tk::Vec2(c.to, c.to));
        EXPECT_EQ(eyes.Img2_->Scale(), tk::Vec2(c.to, c.to));
    }

    // Two real fingers spreading to 1.5 times their distance.
    eyes.SetXY_Scale(0, 0, 1);
    EnableGestures(true, true, true);
    world.touch.Pinch(AreaCentreOnStage(), 1.5f);
    EXPECT_NEAR(eyes.Scale_, 1.5f, 0.01);
    EXPECT_EQ(BoxPos(), tk::Vec2(0, 0)) << "pinching does not drag";
}

TEST_F(LayerTest, WithoutPinchOrDragTheOverlayChangesNothing) {
    ListFaceLayer& face = MakeLayer(5);
    EnableGestures(false, false, false);
    // The pinch gesture exists only when scaling is enabled.
    EXPECT_FALSE(face.gesture3);
    const tk::Vec2 from = AreaCentreOnStage();
    world.touch.Pinch(from, 1.8f);
    world.touch.Drag(from, from + tk::Vec2{80, 80}, 100);
    EXPECT_FLOAT_EQ(face.Scale_, 1);
    // With both directions off, the drag leaves the box at the table offset it got from ShowBox.
    EXPECT_EQ(BoxPos(), tk::Vec2(face.Selected()->X_, face.Selected()->Y_));
    face.SetTouchable_(false);
    EXPECT_FALSE(face.TouchNull_) << "leaving the tab destroys the overlay";
}

} // namespace
} // namespace mivo
