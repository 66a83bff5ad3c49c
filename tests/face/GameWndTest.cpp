// The editor window on a stepped engine: building the layers of a face, tabs and cells,
// choosing parts with back and forward, unlocking a locked part, saving with a capture, and
// leaving.

#include "face/GameWnd.h"

#include "core/Msg.h"
#include "data/LgeMgr.h"
#include "data/MutilLge.h"
#include "engine/PngCodec.h"
#include "face/BuyOkWnd.h"
#include "face/FaceColorManager.h"
#include "face/FaceLayerManager.h"
#include "face/FaceManager.h"
#include "face/FaceStyle.h"
#include "tests/face/EditorFixture.h"
#include "tests/support/BusRecorder.h"
#include "tests/support/FaultyDisk.h"
#include "tests/support/ScopedOverride.h"
#include "toolkit/Controller.h"
#include "toolkit/List.h"
#include "toolkit/StageRenderer.h"
#include "toolkit/TextField.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>

namespace mivo {
namespace {

namespace fs = std::filesystem;

// Opens a real window on a simulated screen and drives it by touch. The window is declared last,
// so it is destroyed first, while the engine, the stage and the message recorder it uses still
// exist. The tests read the window's members directly to see what a tap did.
class GameWndTest : public ::testing::Test {
protected:
    // The sex and the current face are set before the window is made, because it builds its layers
    // from them. Position -1 starts a new face. A failed assertion in here leaves only this
    // helper, not the calling test.
    void Open(int sex, int position = -1) {
        GameParams::Sex_ = sex;
        GameParams::SetCurSaveInfo(position);
        wnd = std::make_unique<GameWnd>();
        wnd->Open();
        ASSERT_TRUE(wnd->Exist_());
        world.Frames(30); // the open animation
    }
    tk::Component& Wnd() { return *wnd->Wnd_(); }
    // Null when the list has no such cell or the element is not a component; callers that use the
    // result directly rely on an index the list is known to have.
    tk::Component* Cell(int index) {
        tk::Element* e = world.Find(Wnd(), "_Bottom/_List/#" + std::to_string(index));
        return e != nullptr ? e->AsComponent() : nullptr;
    }
    void TapCell(int index) {
        tk::Component* cell = Cell(index);
        ASSERT_NE(cell, nullptr) << index;
        world.touch.Tap(*cell);
    }
    // Also asserts that the tap took effect, so a test that goes on to read CurFaceLayer_ or tap a
    // cell works on the tab it named.
    void ChooseTab(int tab) {
        tk::Element* e = world.Find(Wnd(), "_Bottom/_OtherList/#" + std::to_string(tab));
        ASSERT_NE(e, nullptr);
        world.touch.Tap(*e);
        ASSERT_EQ(wnd->ActiveTab(), tab);
    }
    // 0 is free and 1 is locked. A missing cell or controller gives -1, which matches neither, so
    // it cannot pass for one of them.
    int LockOf(int index) {
        tk::Component* cell = Cell(index);
        return cell != nullptr && cell->GetController("_Lock") ? cell->GetController("_Lock")->SelectedIndex()
                                                               : -1;
    }
    // The tab that shows layer `number`.
    static int TabOf(int number) { return FaceLayerManager::GetSingleDataForLayer(number)->UILayer_; }

    // Under the store from its opening to its closing, so that a test can fill the disk.
    test::FaultyDisk disk{test::DiskFault::None};
    test::EditorWorld world;
    // Records the messages that leave the editor. The recorded ShowVideo also carries its
    // callback, which lets a test decide how the video ended.
    test::BusRecorder bus{MsgID::ShowVideo, MsgID::SavePinlo, MsgID::ClosePinlo, MsgID::OpenMain};
    std::unique_ptr<GameWnd> wnd;
};

TEST_F(GameWndTest, OpensANewMaleFaceWithEveryLayerInDrawingOrderAndTabZeroActive) {
    Open(1);
    // Stops on a wrong count before the loop asks for children 0 to 14. A child's place is its
    // drawing order and its name is its layer number, so equal values mean that a higher layer is
    // drawn over a lower one.
    ASSERT_EQ(wnd->FaceDic_.size(), 15u);
    EXPECT_EQ(wnd->UIDic_.size(), 15u);
    tk::Component& area = *wnd->DrawImg_;
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ(area.ChildAt(i)->Name(), std::to_string(i));
    for (const SubInfo& part : SaveInfo::DefaultFace(1)) {
        SCOPED_TRACE(part.Names_);
        // A part name leads to its layer number through the part table, and the number to the
        // layer in the window. Checking by that route finds a part placed in the wrong layer.
        ListFaceLayer* layer = wnd->Layer(FaceManager::GetSingleDataName(part.Names_)->FaceLayer_);
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->GetName(), part.Names_);
        EXPECT_EQ(layer->Box_->Position(), tk::Vec2(part.X_, part.Y_));
    }
    EXPECT_FALSE(wnd->Layer(14)->GetName()) << "a new face starts without a hat";
    EXPECT_EQ(wnd->ActiveTab(), 0);
    ASSERT_EQ(wnd->CurFaceLayer_, wnd->Layer(5)) << "tab 0 shows the face shape";
    // A short layer is padded to MinCells and a long one gets a cell for each part.
    EXPECT_EQ(wnd->List_->NumItems(), std::max(GameWnd::MinCells, wnd->CurFaceLayer_->Num_()));
    EXPECT_EQ(wnd->List_->SelectedIndex(), wnd->CurFaceLayer_->Select_);
    // On both buttons 1 is the disabled look and 0 the enabled one; a new face has no step in
    // either direction.
    EXPECT_EQ(wnd->BackModel_()->SelectedIndex(), 1);
    EXPECT_EQ(wnd->ForwardModel_()->SelectedIndex(), 1);
    EXPECT_TRUE(wnd->Layer(5)->TouchNull_);
    EXPECT_FALSE(wnd->Layer(10)->TouchNull_) << "only the active layer has an overlay";
}

TEST_F(GameWndTest, LayersAreInNumberOrderAlsoWhenTheSexLeavesLayersEmpty) {
    Open(7); // only the parts offered to both sexes: several layers have none
    // Makes sure the case really has gaps: with all 15 layers present, position and number would
    // agree by themselves.
    ASSERT_LT(wnd->FaceDic_.size(), 15u);
    // Starts below the lowest layer number, 0. Each number must exceed the one before, which also
    // rules out a layer added twice.
    int previous = -1;
    tk::Component& area = *wnd->DrawImg_;
    for (int i = 0; i < static_cast<int>(wnd->FaceDic_.size()); ++i) {
        const int number = std::stoi(area.ChildAt(i)->Name());
        EXPECT_GT(number, previous) << "child " << i;
        previous = number;
    }
}

TEST_F(GameWndTest, CellsShowThumbnailsLocksAndHideBeyondTheLayersParts) {
    Open(1);
    ChooseTab(TabOf(14)); // hats: removable, so cell 0 is "none"
    ListFaceLayer& hats = *wnd->CurFaceLayer_;
    // Cell 0 is "none", so the free parts fill cells 1 to UnlockNum_ and the first locked one is
    // at UnlockNum_ + 1.
    const int unlockNum = hats.LayerRow()->UnlockNum_;
    auto* none = dynamic_cast<tk::Button*>(Cell(0));
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->Icon(), "ui://Game/缩略图_空");
    EXPECT_EQ(LockOf(unlockNum), 0);
    EXPECT_EQ(LockOf(unlockNum + 1), 1);
    // Writing to the table directly tells no one, so the list has to be refreshed before its cell
    // can show the change.
    GameParams::Unlocks_[*hats.GetName(unlockNum + 1)] = 1;
    wnd->List_->Refresh();
    EXPECT_EQ(LockOf(unlockNum + 1), 0) << "an unlocked part is free";
    EXPECT_EQ(LockOf(unlockNum + 2), 1);

    ChooseTab(TabOf(0)); // backgrounds: more parts than the minimum
    EXPECT_EQ(wnd->List_->NumItems(), wnd->CurFaceLayer_->Num_());
    EXPECT_TRUE(Cell(wnd->CurFaceLayer_->Num_() - 1)->Visible());
}

TEST_F(GameWndTest, AListShorterThanTwentyCellsHidesTheRest) {
    Open(1);
    // Which layers are short depends on the part table, so the test looks for one, checks it and
    // returns. If there is none it reports itself as skipped instead of passing without a check.
    for (auto& [tab, layer] : wnd->UIDic_) {
        if (layer->Num_() >= GameWnd::MinCells)
            continue;
        ChooseTab(tab);
        // The padding cells exist and are hidden: the list counts all twenty, but the last one
        // shows nothing while the last real part is visible.
        EXPECT_EQ(wnd->List_->NumItems(), GameWnd::MinCells);
        EXPECT_FALSE(Cell(GameWnd::MinCells - 1)->Visible());
        EXPECT_TRUE(Cell(layer->Num_() - 1)->Visible());
        return;
    }
    GTEST_SKIP() << "every layer has at least twenty parts";
}

TEST_F(GameWndTest, ChoicesWalkBackAndForwardAcrossTabs) {
    Open(1);
    ListFaceLayer& face = *wnd->Layer(5);
    const int face0 = face.Select_;
    // Moved and scaled away from the defaults first, otherwise the reset by the next choice could
    // not be seen.
    face.SetXY_Scale(20, 30, 1.4f);
    TapCell(3);
    EXPECT_EQ(face.Select_, 3);
    EXPECT_EQ(face.Box_->Position(), tk::Vec2(face.Selected()->X_, face.Selected()->Y_));
    EXPECT_FLOAT_EQ(face.Scale_, 1) << "a new choice starts at its default place and scale";
    EXPECT_EQ(wnd->BackModel_()->SelectedIndex(), 0);

    // Changing the tab is no step of its own. The history holds the two part choices, so two taps
    // on back empty it.
    ChooseTab(TabOf(10));
    ListFaceLayer& eyes = *wnd->Layer(10);
    const int eyes0 = eyes.Select_;
    TapCell(5);
    EXPECT_EQ(eyes.Select_, 5);

    // The latest choice was on this tab, so the tab stays. The second tap undoes a choice made on
    // another tab and has to bring that tab and its selected cell back, or the user would not see
    // what changed.
    world.touch.Tap(*wnd->BackBtn_);
    EXPECT_EQ(eyes.Select_, eyes0);
    EXPECT_EQ(wnd->ActiveTab(), TabOf(10));
    world.touch.Tap(*wnd->BackBtn_);
    EXPECT_EQ(face.Select_, face0);
    EXPECT_EQ(wnd->ActiveTab(), 0);
    EXPECT_EQ(wnd->List_->SelectedIndex(), face0);
    EXPECT_EQ(wnd->BackModel_()->SelectedIndex(), 1);
    world.touch.Tap(*wnd->BackBtn_); // disabled: ignored
    EXPECT_EQ(GameParams::Index_, 0);

    world.touch.Tap(*wnd->ForwardBtn_);
    EXPECT_EQ(face.Select_, 3);
    EXPECT_EQ(eyes.Select_, eyes0) << "only the first choice is re-applied";
    // One of two steps is applied again, so forward still has the eyes to offer and stays enabled.
    EXPECT_EQ(wnd->ForwardModel_()->SelectedIndex(), 0);
}

TEST_F(GameWndTest, ALockedPartUnlocksOnlyAfterItsVideo) {
    Open(1);
    ChooseTab(TabOf(14));
    ListFaceLayer& hats = *wnd->CurFaceLayer_;
    const int locked = hats.LayerRow()->UnlockNum_ + 1;
    const std::string name = *hats.GetName(locked);

    // The tap asks for a video and the selection returns to what it was. Everything after that
    // depends on the callback.
    TapCell(locked);
    ASSERT_EQ(bus.Count(MsgID::ShowVideo), 1);
    EXPECT_EQ(hats.Select_, 0) << "not selected before the video";
    EXPECT_EQ(wnd->List_->SelectedIndex(), 0);
    // The test plays the part of the video player. False stands for a video that earned no part:
    // no unlock and no dialog, and a second tap asks again.
    bus.Last(MsgID::ShowVideo).cbBool(false);
    EXPECT_FALSE(GameParams::IsUnlocked(name));
    EXPECT_EQ(wnd->UnlockDialog(), nullptr);

    TapCell(locked);
    ASSERT_EQ(bus.Count(MsgID::ShowVideo), 2);
    bus.Last(MsgID::ShowVideo).cbBool(true);
    EXPECT_TRUE(GameParams::IsUnlocked(name));
    BuyOkWnd* dialog = wnd->UnlockDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->Exist_());
    // Lets the dialog finish opening before its texts are read and its button is tapped.
    world.Frames(20);
    tk::Element* desc = dialog->Wnd_()->GetChildByPath("_BtmPanel/_DescLab");
    ASSERT_NE(desc, nullptr);
    EXPECT_NE(desc->Text().find("[color=#6402FE]"), std::string::npos) << desc->Text();
    EXPECT_EQ(desc->Text(), BuyOkWnd::DescText(*FaceManager::GetSingleDataName(name)));
    auto* icon = dialog->Wnd_()->GetChildByPath("_BtmPanel/icon");
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(LockOf(locked), 1) << "the list is redrawn when the dialog closes";
    // So far the unlock is in memory only. Closing the dialog is what writes it to the store, and
    // the same step redraws the cell.
    EXPECT_FALSE(world.engine.Store().HasKey(GameParams::UnlocksKey));

    world.touch.Tap(*dialog->YesBtn_);
    world.Frames(30);
    EXPECT_EQ(LockOf(locked), 0);
    EXPECT_NE(world.engine.Store().GetString(GameParams::UnlocksKey).value_or("").find(name),
              std::string::npos);
    EXPECT_EQ(wnd->UnlockDialog(), nullptr) << "the dialog is dropped once closed";
}

TEST_F(GameWndTest, SavingCapturesTheDrawingAreaAndRecordsThePlacedParts) {
    Open(1);
    ListFaceLayer& face = *wnd->Layer(5);
    face.SetXY_Scale(0, -30, 1.2f);
    // The tap only prepares the capture: the save state goes to 1 and the drawing area moves to
    // the capture layer, apart from the rest of the window. The picture is taken during the
    // following frames, after which both have to be back or the area would be missing from the
    // screen.
    world.touch.Tap(*wnd->SaveBtn_);
    EXPECT_EQ(wnd->IsSave_()->SelectedIndex(), 1);
    EXPECT_EQ(wnd->DrawImg_->RenderLayer(), tk::CaptureLayer);
    world.Frames(3);
    EXPECT_EQ(wnd->IsSave_()->SelectedIndex(), 0);
    EXPECT_EQ(wnd->DrawImg_->RenderLayer(), tk::UILayer);
    ASSERT_EQ(bus.Count(MsgID::SavePinlo), 1);

    // The capture is the square drawing area at its size on screen: 750 UI units = 1080 px.
    const eng::IntRect rect = wnd->CaptureRect();
    EXPECT_EQ(rect.width, rect.height);
    EXPECT_NEAR(rect.width, 1080, 2);
    const eng::Texture& shot = world.capture->screenShot;
    ASSERT_EQ(shot.Width(), rect.width);
    EXPECT_EQ(shot.GetPixel(rect.width / 2, rect.height / 2).a, 255) << "the face is in the picture";
    EXPECT_FALSE(world.capture->Bytes_.empty());

    ASSERT_EQ(GameParams::SaveInfos_.size(), 1u);
    const std::vector<SubInfo>& parts = GameParams::SaveInfos_[0]->Info_;
    // 15 layers less the four that show no part.
    EXPECT_EQ(parts.size(), 11u) << "the empty removable layers are left out";
    const auto it =
        std::find_if(parts.begin(), parts.end(), [](const SubInfo& s) { return s.Names_ == "Face_1"; });
    ASSERT_NE(it, parts.end());
    // Place and scale are stored in the layer's own units, exactly as set above, not in pixels of
    // the screen; the face can therefore be shown again at another size.
    EXPECT_EQ(*it, SubInfo("Face_1", 0, -30, 1.2f));
    const fs::path thumb = GameParams::ThumbnailPath(*GameParams::SaveInfos_[0]).value();
    const auto png = eng::PngCodec::ReadFile(thumb);
    ASSERT_TRUE(png);
    EXPECT_EQ(png->Width(), 200);
    EXPECT_EQ(png->Height(), 200);
    EXPECT_TRUE(world.engine.Store().HasKey(GameParams::SaveInfosKey));
}

// On a full disk the editor stays open and says the face was not saved, instead of opening the
// save window as if it had been; once the disk has room, the same tap saves.
TEST_F(GameWndTest, ASaveThatCannotBeWrittenOpensNoSaveWindowAndSaysSo) {
    std::vector<std::string> notices;
    // Replaces the function that shows a notice for the length of this test. The list is declared
    // before it because the lambda holds a reference to it.
    const test::ScopedOverride popText(
        Msg::PopText, [&notices](tk::Vec2, const std::string& text, float, int) { notices.push_back(text); });
    Open(1);
    // Filled after opening, so the store was opened on a working disk and the failure comes from
    // the write itself.
    disk.Set(test::DiskFault::Full);
    world.touch.Tap(*wnd->SaveBtn_);
    world.Frames(3);
    EXPECT_EQ(bus.Count(MsgID::SavePinlo), 0);
    EXPECT_TRUE(GameParams::SaveInfos_.empty());
    EXPECT_EQ(notices, std::vector<std::string>{"Not saved: the storage is full or cannot be written"});
    EXPECT_EQ(wnd->IsSave_()->SelectedIndex(), 0) << "the editor is ready for another try";

    disk.Set(test::DiskFault::None);
    // The failed try must leave nothing that blocks another: the same button saves once the disk
    // has room, and the list then holds one face, not two.
    world.touch.Tap(*wnd->SaveBtn_);
    world.Frames(3);
    EXPECT_EQ(bus.Count(MsgID::SavePinlo), 1);
    EXPECT_EQ(GameParams::SaveInfos_.size(), 1u);
}

TEST_F(GameWndTest, AReopenedFaceShowsExactlyItsSavedPartsAndSkipsUnknownOnes) {
    auto saved = std::make_shared<SaveInfo>();
    saved->Sex_ = 0;
    saved->OrderNumber_ = 1700000000;
    // Of the five parts two cannot be shown: "Gone_1" is in no table and "Face_19" belongs to the
    // other sex. The latter is for the same layer as "Face_20" and comes later, so it would
    // replace it if it were let through.
    saved->Info_ = {
        SubInfo("Face_20", 2, -20, 1.1f), SubInfo("Eye_40", 10, 8, 0.9f), SubInfo("Gone_1", 0, 0, 1),
        SubInfo("Face_19", 0, 0, 1) /* a male part on a female face */, SubInfo("Hat_7", 0, -4, 1)};
    // Two other faces stand before this one, so opening position 2 shows that the position is used
    // and not simply the first entry.
    GameParams::SaveInfos_ = {std::make_shared<SaveInfo>(1), std::make_shared<SaveInfo>(1), saved};
    Open(0, 2);
    EXPECT_EQ(wnd->Layer(5)->GetName(), "Face_20");
    EXPECT_EQ(wnd->Layer(5)->Box_->Position(), tk::Vec2(2, -20));
    EXPECT_FLOAT_EQ(wnd->Layer(5)->Scale_, 1.1f);
    EXPECT_EQ(wnd->Layer(10)->GetName(), "Eye_40");
    EXPECT_EQ(wnd->Layer(14)->GetName(), "Hat_7");
    // The list a save would record, taken without saving.
    const std::vector<SubInfo> again = wnd->CurrentParts();
    std::vector<std::string> names;
    for (const SubInfo& part : again)
        names.push_back(part.Names_);
    EXPECT_EQ(std::count(names.begin(), names.end(), "Gone_1"), 0)
        << "unknown parts are dropped at the next save";
    EXPECT_EQ(std::count(names.begin(), names.end(), "Face_19"), 0);
    EXPECT_EQ(std::count(names.begin(), names.end(), "Face_20"), 1);
    EXPECT_EQ(std::count(names.begin(), names.end(), "Hat_7"), 1);
    // Layers the face names nothing for show their first part, and a save records what is shown.
    for (const ListFaceLayer* layer : wnd->LayersInCreationOrder())
        EXPECT_EQ(static_cast<bool>(layer->GetName()), static_cast<bool>(layer->Img1_))
            << layer->FaceLayer_();
    EXPECT_FALSE(wnd->Layer(6)->GetName()) << "removable layers stay empty";
    // In the order the layers were created, which is the order of the table.
    std::vector<int> order;
    for (const ListFaceLayer* layer : wnd->LayersInCreationOrder())
        if (layer->GetName())
            order.push_back(layer->FaceLayer_());
    // Equal lengths first, since the loop below indexes both lists with one counter.
    ASSERT_EQ(order.size(), again.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        EXPECT_EQ(FaceManager::GetSingleDataName(again[i].Names_)->FaceLayer_, order[i]);
}

TEST_F(GameWndTest, ATabWhosePartsTakeAColourRoleShowsItsSwatchesAboveTheParts) {
    Open(1);
    tk::List& swatches = *wnd->ColorList_;
    const FaceColorRole* skin = FaceColorRoleManager::GetSingleDataName("skin");
    ASSERT_NE(skin, nullptr);
    EXPECT_TRUE(swatches.Visible());
    EXPECT_EQ(swatches.NumItems(), static_cast<int>(Swatches(*skin).size()));
    // Without a choice the current colour is the selected part's own: the default fair skin.
    ASSERT_GE(swatches.SelectedIndex(), 0);
    // The index was checked against -1 before the cast: as an unsigned number it would be huge and
    // far beyond the swatches.
    EXPECT_EQ(SwatchColor(*Swatches(*skin)[static_cast<std::size_t>(swatches.SelectedIndex())], *skin),
              "#fad3b5");
    // The list of parts starts lower while the swatches are shown and moves up when they are
    // hidden, so both its place and the row's visibility are checked from here on.
    EXPECT_GE(wnd->List_->Y(), swatches.Y() + swatches.Height()) << "the parts start below the swatches";

    ChooseTab(TabOf(9)); // noses shade every skin alike and take no colour
    EXPECT_FALSE(swatches.Visible());
    EXPECT_LT(wnd->List_->Y(), swatches.Y() + swatches.Height()) << "the parts take the room";
    ChooseTab(TabOf(4));
    EXPECT_TRUE(swatches.Visible()) << "the ears take the skin too";
    ChooseTab(TabOf(7));
    EXPECT_FALSE(swatches.Visible()) << "no male mouth has lips to colour";
}

// The style sheet of a layer's picture and of the first part tile.
std::string StyleOf(const ListFaceLayer& layer) {
    // An empty style means a picture in its own colours. A layer without a picture gets a text of
    // its own, so the two cannot be confused in a comparison.
    return layer.Img1_ ? layer.Img1_->Style() : std::string("no picture");
}

TEST_F(GameWndTest, ASwatchRecoloursEveryPartOfItsRoleAtOnceAndIsAStepOfTheHistory) {
    Open(1);
    ListFaceLayer& face = *wnd->Layer(5);
    face.SetXY_Scale(3, -30, 1.2f); // a placed part keeps its place through colour steps
    world.touch.Tap(*world.Find(Wnd(), "_Bottom/_ColorList/#7"));
    world.Frames(2);
    const FaceColorRole& skin = *FaceColorRoleManager::GetSingleDataName("skin");
    const std::string tone = SwatchColor(*Swatches(skin)[7], skin);
    EXPECT_EQ(wnd->Colors().Get("skin"), tone);
    // Layers 5, 4 and 2 all take the skin role, so one tap has to give them the same style sheet.
    // The hair on layer 13 has another role and keeps an empty one.
    const std::string style = LayerStyle(wnd->Colors(), 5);
    EXPECT_NE(style.find(tone), std::string::npos);
    for (int layer : {5, 4, 2})
        EXPECT_EQ(StyleOf(*wnd->Layer(layer)), style) << layer;
    EXPECT_EQ(StyleOf(*wnd->Layer(13)), "") << "the hair keeps its colour";
    EXPECT_EQ(static_cast<tk::Button*>(Cell(0))->IconLoader()->Style(), style) << "the tiles show the tone";
    EXPECT_EQ(wnd->ColorList_->SelectedIndex(), 7);
    EXPECT_EQ(face.Box_->Position(), tk::Vec2(3, -30));
    EXPECT_FLOAT_EQ(face.Scale_, 1.2f);

    // A part choice after it, then back twice and forward once.
    ChooseTab(TabOf(13));
    TapCell(2);
    world.touch.Tap(*wnd->BackBtn_);
    EXPECT_EQ(wnd->Layer(13)->Select_, 0);
    EXPECT_EQ(wnd->Colors().Get("skin"), tone);
    world.touch.Tap(*wnd->BackBtn_);
    EXPECT_EQ(wnd->ActiveTab(), 0) << "back shows the tab the colour was chosen on";
    // Undoing the first colour removes the choice instead of storing a default. The pictures go
    // back to an empty style and the list marks swatch 1, the part's own tone.
    EXPECT_EQ(wnd->Colors().Get("skin"), std::nullopt);
    EXPECT_EQ(StyleOf(face), "");
    EXPECT_EQ(wnd->ColorList_->SelectedIndex(), 1);
    EXPECT_EQ(face.Box_->Position(), tk::Vec2(3, -30)) << "undoing a colour leaves the part where it is";
    EXPECT_TRUE(GameParams::IsZore());
    world.touch.Tap(*wnd->ForwardBtn_);
    EXPECT_EQ(StyleOf(*wnd->Layer(4)), style);

    // Tapping the colour that shows already is no step.
    const std::size_t steps = GameParams::Ctrls_.size();
    world.touch.Tap(*world.Find(Wnd(), "_Bottom/_ColorList/#7"));
    EXPECT_EQ(GameParams::Ctrls_.size(), steps);
}

TEST_F(GameWndTest, HairColourReachesTheBrowsAndBeardUntilTheBrowsGetTheirOwn) {
    Open(1);
    ChooseTab(TabOf(13));
    world.touch.Tap(*world.Find(Wnd(), "_Bottom/_ColorList/#13"));
    // Layer 1 is the beard and layer 11 the brows. Neither has a colour of its own yet, so both
    // follow the hair.
    const std::string hair = StyleOf(*wnd->Layer(13));
    EXPECT_NE(hair, "");
    EXPECT_EQ(StyleOf(*wnd->Layer(1)), hair);
    EXPECT_EQ(StyleOf(*wnd->Layer(11)), hair);
    ChooseTab(TabOf(11));
    EXPECT_EQ(wnd->ColorList_->SelectedIndex(), 13) << "the brows show the hair's colour as theirs";
    // From here the brows have their own choice. It works in one direction: the hair must not
    // follow them.
    world.touch.Tap(*world.Find(Wnd(), "_Bottom/_ColorList/#0"));
    EXPECT_NE(StyleOf(*wnd->Layer(11)), hair);
    EXPECT_EQ(StyleOf(*wnd->Layer(13)), hair);
}

TEST_F(GameWndTest, ChosenColoursAreSavedWithTheFaceAndComeBackWhenItIsReopened) {
    Open(0);
    world.touch.Tap(*world.Find(Wnd(), "_Bottom/_ColorList/#9"));
    // A copy, because the window it comes from is destroyed before the second comparison.
    const FaceColors chosen = wnd->Colors();
    // Starts the save without the button; the capture still needs the frames that follow.
    wnd->MergeImg();
    world.Frames(3);
    ASSERT_EQ(GameParams::SaveInfos_.size(), 1u);
    EXPECT_EQ(GameParams::SaveInfos_[0]->Colors_, chosen);
    EXPECT_NE(world.engine.Store().GetString(GameParams::SaveInfosKey).value_or("").find(*chosen.Get("skin")),
              std::string::npos);
    // The first window has to be gone, so that the second one can get the colours only from the
    // saved face.
    wnd.reset();
    world.Frames(2);

    Open(0, 0);
    EXPECT_EQ(wnd->Colors(), chosen);
    EXPECT_EQ(StyleOf(*wnd->Layer(2)), LayerStyle(chosen, 2));
    EXPECT_EQ(wnd->ColorList_->SelectedIndex(), 9);
}

TEST_F(GameWndTest, SwitchingToATabWithoutPinchStopsPinching) {
    Open(1);
    ChooseTab(TabOf(10));
    // The pinch gesture exists while the layer is active and its parts may scale.
    EXPECT_TRUE(wnd->Layer(10)->gesture3);
    ChooseTab(TabOf(0)); // backgrounds do not scale
    EXPECT_FALSE(wnd->Layer(10)->TouchNull_);
    EXPECT_FALSE(wnd->Layer(0)->gesture3);
    EXPECT_FALSE(wnd->MagnifyBtn_->Visible());
    // The pinch is made in the middle of the drawing area, where both layers lie. Neither the eyes
    // left behind nor the background may change scale.
    const float before = wnd->Layer(10)->Scale_;
    world.touch.Pinch(world.touch.CenterOf(*wnd->DrawImg_), 1.7f);
    EXPECT_FLOAT_EQ(wnd->Layer(10)->Scale_, before);
    EXPECT_FLOAT_EQ(wnd->Layer(0)->Scale_, 1);
    ChooseTab(TabOf(10));
    EXPECT_TRUE(wnd->MagnifyBtn_->Visible());
    EXPECT_TRUE(wnd->GatherBtn_->Visible());
}

TEST_F(GameWndTest, TheDrawingAreaFitsTheScreenAndThePanelFillsTheRest) {
    struct Case {
        int w, h;
        int columns; // of the grid of parts
    };
    // 720 x 1280 is 913 units wide: the bars, the tabs and the grid take the extra width, the
    // drawing area keeps the design's share of the height, so the parts keep their room.
    for (const Case& c : {Case{1080, 2340, 5}, Case{750, 1624, 5}, Case{720, 1280, 6}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        // Both sizes are set before opening, because the window works out its layout from them.
        world.stage.SetScreenSize(c.w, c.h);
        AppParam::SetScreen(c.w, c.h, 0);
        Open(1);
        const tk::Vec2 ui = world.stage.Size();
        // The area is the smallest of three limits. On 913 x 1624 units they are 974, 913 and 750,
        // so the height decides and the area is 750 wide: D_ is 750 / 600 = 1.25.
        const float expected = std::min({ui.y * 0.6f, ui.x, ui.y * 750 / 1624});
        EXPECT_NEAR(wnd->D_ * 600, expected, 1.5);
        const float bottom = wnd->DrawImg_->Y() + wnd->D_ * 600;
        EXPECT_NEAR(wnd->Bottom_->Y(), bottom, 0.01);
        EXPECT_NEAR(wnd->Bottom_->Height(), ui.y - bottom - GameWnd::BannerRoom, 1.5);
        EXPECT_NEAR(wnd->BackBtn_->Y(), bottom - 100, 0.01);
        // The area is 600 units wide before scaling, so its local 300 is the middle.
        EXPECT_NEAR(wnd->DrawImg_->LocalToGlobal({300, 0}).x, ui.x / 2, 1) << "centred";

        EXPECT_NEAR(wnd->ExitBtn_->LocalToGlobal({0, 0}).x, 22, 0.5) << "kept to the left edge";
        EXPECT_NEAR(ui.x - wnd->SaveBtn_->LocalToGlobal({200, 0}).x, 20, 0.5) << "kept to the right edge";
        tk::List& tabs = *wnd->OtherList_;
        EXPECT_NEAR(tabs.Width(), ui.x - 16, 0.5) << "the tabs span the screen";
        tk::List& parts = *wnd->List_;
        EXPECT_EQ(parts.ColumnCount(), c.columns);
        // The room left of the grid has to equal the room to the right of it, whatever the number
        // of columns.
        EXPECT_NEAR(parts.LocalToGlobal({0, 0}).x, ui.x - parts.LocalToGlobal(parts.Size()).x, 1)
            << "the grid is centred";
        // The first tab's parts take the skin colour, so its swatch row stands above them.
        ASSERT_TRUE(wnd->ColorList_->Visible());
        // A row is 128 units and a gap of 16, so three rows need 432.
        EXPECT_GE(parts.Height(), 3.0f * (128 + 16)) << "three whole rows of parts show beneath the swatches";
        wnd.reset();
    }
}

TEST_F(GameWndTest, ExitAsksTheModuleToCloseAndClosingReopensTheMainWindow) {
    Open(1);
    world.touch.Tap(*wnd->ExitBtn_);
    // The button only asks. The window stays until its owner calls Close, as the test does next,
    // and the main window is asked for after the closing has run.
    EXPECT_EQ(bus.Count(MsgID::ClosePinlo), 1);
    wnd->Close();
    world.Frames(30);
    EXPECT_FALSE(wnd->Exist_());
    EXPECT_EQ(bus.Count(MsgID::OpenMain), 1);
    // The layers have to go with the window, so that nothing goes on pointing at its elements.
    EXPECT_TRUE(wnd->FaceDic_.empty());
}

// The contrast ratio of two opaque colours, as accessibility guidelines define it.
double Contrast(tk::Color a, tk::Color b) {
    // Each channel is made linear before weighting, since stored values are not proportional to
    // light. Green counts most and blue least.
    auto luminance = [](tk::Color c) {
        auto channel = [](float v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
    };
    const double la = luminance(a), lb = luminance(b);
    // The lighter colour goes on top whatever the order of the arguments, so the ratio runs from 1
    // for equal colours to 1.05 / 0.05 = 21 for black on white.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST_F(GameWndTest, InactiveTabsReadClearlyAndTheActiveTabIsAlwaysInView) {
    Open(1);
    tk::List& tabs = *wnd->OtherList_;
    const tk::Color panel{1, 1, 1, 1};
    int inactive = 0;
    for (tk::Component* cell : tabs.Cells()) {
        if (tabs.ItemIndexOf(cell) == wnd->ActiveTab())
            continue;
        const auto* title = dynamic_cast<const tk::TextField*>(cell->GetChild("title"));
        ASSERT_NE(title, nullptr);
        const tk::Color text = title->Style().color;
        // The colour's own alpha, the text's and the cell's multiply. Black text at 0.6 on the
        // white panel shows as a grey of 0.4, a contrast of about 5.7; the raw colour would claim
        // 21.
        const float a = text.a * title->Alpha() * cell->Alpha();
        const tk::Color shown{text.r * a + panel.r * (1 - a), text.g * a + panel.g * (1 - a),
                              text.b * a + panel.b * (1 - a), 1};
        EXPECT_GE(Contrast(shown, panel), 4.5) << "tab " << tabs.ItemIndexOf(cell);
        ++inactive;
    }
    // Guards against a list with no inactive cell, for which the loop would pass without checking
    // anything.
    EXPECT_GT(inactive, 0);

    // Undo brings back the last tab while the tab list shows the first ones.
    const int last = tabs.NumItems() - 1;
    // The choice on the last tab is the step to undo. Scrolling back to the start then takes that
    // tab out of view while it stays active, so the undo has to scroll to it although the active
    // tab does not change.
    ChooseTab(last);
    TapCell(2);
    tabs.SetScrollPosition(0);
    world.Frames(2);
    world.touch.Tap(*wnd->BackBtn_);
    world.Frames(30);
    ASSERT_EQ(wnd->ActiveTab(), last);
    const tk::Component* cell = tabs.CellForItem(last);
    // A list may have no cell for an item that is out of view, so this is checked before
    // measuring.
    ASSERT_NE(cell, nullptr);
    // Both edges of the cell must lie within the list, with half a unit of tolerance for where the
    // scrolling stops.
    EXPECT_GE(cell->LocalToGlobal({0, 0}).x, tabs.LocalToGlobal({0, 0}).x - 0.5f);
    EXPECT_LE(cell->LocalToGlobal(cell->Size()).x, tabs.LocalToGlobal(tabs.Size()).x + 0.5f);
}

TEST(BuyOkWndText, PutsTheLanguagesOwnBracketsAroundTheColouredLayerName) {
    test::EditorWorld world;
    const Face& hat = *FaceManager::GetSingleDataName("Hat_20");
    struct Case {
        const char* language;
        const char* text;
    };
    // The position of the name in the sentence and the brackets around it differ by language,
    // while the colour tag stays the same. Where brackets exist they are inside the tag and take
    // its colour; English and German have none.
    for (const Case& c : {Case{"English", "You got a new [color=#6402FE]Headwear[/color] item!"},
                          Case{"ChineseSimplified", "获得[color=#6402FE]【头饰】[/color]道具!"},
                          Case{"Japanese", "[color=#6402FE]【頭飾り】[/color]のアイテムを手に入れました！"},
                          Case{"German", "Neues Teil erhalten: [color=#6402FE]Kopfschmuck[/color]!"}}) {
        SCOPED_TRACE(c.language);
        LgeMgr::SetLanguage(c.language);
        EXPECT_EQ(BuyOkWnd::DescText(hat), c.text);
    }
    // Language and texts are static and would otherwise stay German for the tests that run later.
    LgeMgr::Reset();
    MutilLge::Reset();
}

} // namespace
} // namespace mivo
