// The editor's dice and keys on a stepped engine: a random face is one step of the history,
// the keys act as their buttons and gestures do, and the back key leaves each window the way
// its own back button does.

#include "core/Msg.h"
#include "engine/Random.h"
#include "engine/Texture.h"
#include "face/BuyOkWnd.h"
#include "face/FaceLayerManager.h"
#include "face/FaceManager.h"
#include "face/FaceRandomiser.h"
#include "face/GameWnd.h"
#include "face/HistoryWnd.h"
#include "face/SaveWnd.h"
#include "tasks/ChengjiuMgr.h"
#include "tasks/ChengjiuWindow.h"
#include "tests/face/EditorFixture.h"
#include "tests/support/BusRecorder.h"
#include "toolkit/Controller.h"
#include "toolkit/List.h"
#include "ui/KeyChord.h"
#include "ui/NetErrorWindow.h"
#include "ui/PauseMgr.h"
#include "ui/PauseWindow.h"

#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace mivo {
namespace {

class EditorKeysTest : public ::testing::Test {
protected:
    // Index -1 selects no saved face, so the editor starts from the default one. It is set before
    // the window is made and opened. A failed ASSERT here returns only from this helper, not from
    // the test that called it.
    void Open(int sex) {
        GameParams::Sex_ = sex;
        GameParams::SetCurSaveInfo(-1);
        wnd = std::make_unique<GameWnd>();
        wnd->Open();
        ASSERT_TRUE(wnd->Exist_());
        world.Frames(30); // the open animation
    }
    // A key as the app delivers it: to the top window, then a frame for what it taps.
    bool Key(const char* chord) {
        // Parse's result is dereferenced unchecked, so a test must pass a chord that can be
        // parsed. The return value says whether a window took the key.
        const bool taken = world.root->KeyDown(*KeyChord::Parse(chord));
        world.Frames(2);
        return taken;
    }
    // Makes the tab of layer `number` the active one and returns its layer.
    ListFaceLayer& ShowLayer(int number) {
        // Layer numbers and tab positions differ; UILayer_ maps one to the other. The tab is
        // selected from code, so OnTab is called by hand to make CurFaceLayer_ follow it.
        wnd->OtherList_->SetSelectedIndex(FaceLayerManager::GetSingleDataForLayer(number)->UILayer_);
        wnd->OnTab();
        return *wnd->CurFaceLayer_;
    }
    bool Back() {
        const bool taken = world.root->BackKey();
        world.Frames(20); // tap, close delay and animation
        return taken;
    }
    void TapCell(int index) {
        tk::Element* cell = world.Find(*wnd->Wnd_(), "_Bottom/_List/#" + std::to_string(index));
        ASSERT_NE(cell, nullptr) << index;
        world.touch.Tap(*cell);
    }
    // Everything the dice may change, compared as one value. The parts are compared in order,
    // including place and size.
    struct Shown {
        std::vector<SubInfo> parts;
        FaceColors colors;
        friend bool operator==(const Shown&, const Shown&) = default;
    };
    Shown Face() const { return {wnd->CurrentParts(), wnd->Colors()}; }

    // The order matters: members are destroyed from the last to the first, so the window goes
    // before the recorder, and both go before the world with its bus and stage.
    test::EditorWorld world;
    test::BusRecorder bus{MsgID::ShowVideo, MsgID::SavePinlo, MsgID::ClosePinlo, MsgID::OpenMain};
    std::unique_ptr<GameWnd> wnd;
};

TEST_F(EditorKeysTest, TheDiceIsOneStepThatBackTakesBackWhole) {
    Open(0);
    TapCell(3); // a part choice before the dice
    const Shown before = Face();
    // Taken after the cell tap, which is a step of its own, so the dice must add exactly one more.
    const int steps = GameParams::Index_;

    eng::Random::InitState(11);
    world.touch.Tap(*wnd->RandomBtn_);
    const Shown random = Face();
    EXPECT_NE(random, before);
    EXPECT_EQ(GameParams::Index_, steps + 1) << "one step for the whole face";
    // Page 0 shows a button that can be used and page 1 one that can't: there is a step to take
    // back but none to redo.
    EXPECT_EQ(wnd->BackModel_()->SelectedIndex(), 0);
    EXPECT_EQ(wnd->ForwardModel_()->SelectedIndex(), 1);

    world.touch.Tap(*wnd->BackBtn_);
    EXPECT_EQ(Face(), before) << "every part, place, size and colour as it was";
    // Taking a step back must also move the list's highlight, not only the drawn part.
    EXPECT_EQ(wnd->List_->SelectedIndex(), wnd->CurFaceLayer_->Select_);
    world.touch.Tap(*wnd->ForwardBtn_);
    EXPECT_EQ(Face(), random);

    // Seeding again puts the generator where it was before the first roll, and the back button
    // restores the face that roll started from.
    eng::Random::InitState(11);
    world.touch.Tap(*wnd->BackBtn_);
    world.touch.Tap(*wnd->RandomBtn_);
    EXPECT_EQ(Face(), random) << "the same seed, the same face";
}

TEST_F(EditorKeysTest, TheDiceMakesTheRandomFaceOfItsSeedFromTheAllowedParts) {
    Open(1);
    const FaceLayer* hats = FaceLayerManager::GetSingleDataName("Hat");
    const std::string unlocked = FaceManager::GetLayerList(hats->Layer_, 1).back()->Name_;
    // Unlocks the last hat for this sex, so the allowed parts are the free ones plus one.
    // RandomFace and the direct Randomise call below must both honour it.
    GameParams::Unlocks_[unlocked] = 1;
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(seed);
        wnd->RandomFace(seed);
        const SaveInfo expected = Randomise(seed, 1, PartAccess::FreeAnd(GameParams::Unlocks_));
        std::vector<SubInfo> parts = wnd->CurrentParts();
        std::vector<SubInfo> want = expected.Info_;
        // The window and the randomiser may list the same parts in a different order, so both
        // lists are sorted by name before they are compared.
        const auto byName = [](const SubInfo& a, const SubInfo& b) { return a.Names_ < b.Names_; };
        std::sort(parts.begin(), parts.end(), byName);
        std::sort(want.begin(), want.end(), byName);
        EXPECT_EQ(parts, want) << "removable layers the face leaves empty show nothing";
        EXPECT_EQ(wnd->Colors(), expected.Colors_);
    }
}

// Follows one choice through the history: cell 4 is undone, redone with ctrl+shift+z, undone again
// and redone with ctrl+y. A key whose button is off must return false, which leaves it untaken.
TEST_F(EditorKeysTest, HistoryAndSaveKeysTapTheirButtonsOnlyWhenTheyAreOn) {
    Open(1);
    ListFaceLayer& face = *wnd->CurFaceLayer_;
    const int first = face.Select_;
    EXPECT_FALSE(Key("ctrl+z")) << "nothing to take back";
    TapCell(4);
    EXPECT_TRUE(Key("ctrl+z"));
    EXPECT_EQ(face.Select_, first);
    EXPECT_TRUE(Key("ctrl+shift+z"));
    EXPECT_EQ(face.Select_, 4);
    EXPECT_TRUE(Key("ctrl+z"));
    EXPECT_TRUE(Key("ctrl+y"));
    EXPECT_EQ(face.Select_, 4);
    EXPECT_FALSE(Key("ctrl+y")) << "nothing to redo";
    EXPECT_FALSE(Key("z")) << "without ctrl z is no key of the editor";

    const Shown before = Face();
    // Seeded so that the roll is the same on every run and the check that the face changed can't
    // fail by chance.
    eng::Random::InitState(3);
    EXPECT_TRUE(Key("r"));
    EXPECT_NE(Face(), before);
    EXPECT_TRUE(Key("ctrl+z"));
    EXPECT_EQ(Face(), before);

    EXPECT_TRUE(Key("ctrl+s"));
    world.Frames(5);
    EXPECT_EQ(bus.Count(MsgID::SavePinlo), 1);
}

TEST_F(EditorKeysTest, ArrowsMoveAndPlusAndMinusScaleWithinTheLayersLimits) {
    Open(1);
    ListFaceLayer& eyes = ShowLayer(10);
    const tk::Vec2 start = eyes.Box_->Position();
    Key("up");
    Key("right");
    // Screen y grows downwards, so up subtracts a step from y while right adds one to x.
    EXPECT_EQ(eyes.Box_->Position(), start + tk::Vec2(GameWnd::KeyMoveStep, -GameWnd::KeyMoveStep));
    // Sent straight to the root with no frame in between, so the move has to take effect within
    // KeyDown. 200 presses are meant to run well past the limit, which must hold the position
    // exactly at MinY.
    for (int i = 0; i < 200; ++i)
        world.root->KeyDown(*KeyChord::Parse("up"));
    EXPECT_EQ(eyes.Box_->Position().y, ListFaceLayer::MinY) << "the eyes stop at their limit";
    Key("plus");
    EXPECT_FLOAT_EQ(eyes.Scale_, 1 + GameWnd::KeyScaleStep);
    for (int i = 0; i < 100; ++i)
        world.root->KeyDown(*KeyChord::Parse("minus"));
    EXPECT_FLOAT_EQ(eyes.Scale_, ListFaceLayer::MinScale);

    // The background neither moves nor scales.
    ListFaceLayer& bg = ShowLayer(0);
    const tk::Vec2 bgAt = bg.Box_->Position();
    Key("left");
    Key("plus");
    EXPECT_EQ(bg.Box_->Position(), bgAt);
    EXPECT_FLOAT_EQ(bg.Scale_, 1);
}

// From tab 0, shift+tab wraps to the last tab, the first tab key wraps back to 0 and the second
// reaches 1.
TEST_F(EditorKeysTest, TabAndShiftTabStepThroughTheTabsAndWrapAround) {
    Open(1);
    EXPECT_EQ(wnd->ActiveTab(), 0);
    Key("shift+tab");
    const int last = wnd->OtherList_->NumItems() - 1;
    EXPECT_EQ(wnd->ActiveTab(), last);
    EXPECT_EQ(wnd->CurFaceLayer_, wnd->UIDic_.at(last));
    Key("tab");
    Key("tab");
    EXPECT_EQ(wnd->ActiveTab(), 1);
}

TEST_F(EditorKeysTest, TheBackKeyClosesTheTopDialogThenLeavesTheEditorByItsHomeButton) {
    Open(1);
    // The argument is worked out first, so layer 14's tab is already showing when the cell is
    // tapped. The cell lies past the layer's UnlockNum_, so tapping it asks for a video instead of
    // choosing the part.
    TapCell(ShowLayer(14).LayerRow()->UnlockNum_ + 1);
    ASSERT_EQ(bus.Count(MsgID::ShowVideo), 1);
    // Answers the request as a video watched to its end; the unlock dialog opens from this
    // callback.
    bus.Last(MsgID::ShowVideo).cbBool(true);
    world.Frames(20);
    ASSERT_NE(wnd->UnlockDialog(), nullptr);
    EXPECT_TRUE(Back());
    world.Frames(20);
    // The window may drop its dialog or keep a closed one; both count as closed.
    EXPECT_FALSE(wnd->UnlockDialog() != nullptr && wnd->UnlockDialog()->Exist_()) << "the dialog closed";
    EXPECT_EQ(bus.Count(MsgID::ClosePinlo), 0) << "the editor stays";
    EXPECT_TRUE(Back());
    EXPECT_EQ(bus.Count(MsgID::ClosePinlo), 1) << "as the home button does";
}

TEST_F(EditorKeysTest, TheBackKeyOnEachWindowTapsTheButtonItNamesAsItsWayBack) {
    // The fixture's recorder doesn't listen for Play, which the pause case expects.
    bus.Listen(MsgID::Play);
    // The save window shows what the editor captured last.
    world.capture->Bytes_ = eng::Texture(40, 30).EncodeToPNG();
    GameParams::CurSaveInfo_ = std::make_shared<SaveInfo>();
    SaveWnd save;
    HistoryWnd history;
    PauseMgr pause;
    pause.InitMgr();
    NetErrorWindow netError;
    ChengjiuMgr achievements;

    struct Case {
        const char* window;
        // Returns the window because the pause and achievements managers are asked for theirs only
        // after opening it.
        std::function<UIBase*()> open;
        // What its back button says on the bus: the save window's exit, unlike its home button,
        // goes nowhere else; the pause window's continue resumes the game.
        std::vector<MsgID> sent;
    };
    // Opened as their own tests open them: directly, or through their manager.
    const auto opened = [](UIBase& wnd) {
        // Captures the window by reference, so it must outlive the cases; save, history and
        // netError are locals of this test.
        return [&wnd]() -> UIBase* {
            wnd.Open();
            return &wnd;
        };
    };
    const Case cases[] = {
        {"save", opened(save), {}},
        {"history", opened(history), {}},
        {"pause",
         [&]() -> UIBase* {
             Msg::Send(MsgID::OpenPauseWnd, 0);
             return pause.UI_();
         },
         {MsgID::Play}},
        {"network error", opened(netError), {}},
        {"achievements",
         [&]() -> UIBase* {
             achievements.OpenChengjiu(nullptr);
             return achievements.Wnd_.get();
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        UIBase* wnd = c.open();
        world.Frames(30); // the open animation
        ASSERT_TRUE(wnd != nullptr && wnd->IsShow_());
        // Forgets whatever opening the window sent, so that the list below holds only what the
        // back key caused.
        bus.Clear();
        EXPECT_TRUE(Back());
        world.Frames(30);
        EXPECT_FALSE(wnd->Exist_());
        // Compares the exact sequence, so an empty list means none of the recorded messages was
        // sent, OpenMain and ClosePinlo included.
        EXPECT_EQ(bus.Ids(), c.sent);
    }
}

} // namespace
} // namespace mivo
