// The face module: starting a new or saved face, and ending an editing run.

#include "face/EvenListent.h"

#include "core/Msg.h"
#include "face/GameWnd.h"
#include "tests/face/EditorFixture.h"
#include "tests/support/BusRecorder.h"
#include "toolkit/Controller.h"

#include <gtest/gtest.h>

namespace mivo {
namespace {

// Members are built in the order declared, so the world stands before the bus recorder and the
// module, and outlives both. InitMgr runs in the constructor body, which means it has finished
// before a test's first line.
class EvenListentTest : public ::testing::Test {
protected:
    EvenListentTest() { module.InitMgr(); }

    test::EditorWorld world;
    test::BusRecorder bus{MsgID::OpenMain};
    EvenListent module;
};

TEST_F(EvenListentTest, StartsANewMaleFaceAndASavedFemaleFace) {
    Msg::Send(MsgID::StartPinlo, 1, -1);
    world.Frames(20);
    ASSERT_NE(module.GameWnd_(), nullptr);
    EXPECT_TRUE(module.GameWnd_()->Exist_());
    EXPECT_EQ(GameParams::Sex_, 1);
    EXPECT_EQ(module.GameWnd_()->Layer(13)->GetName(), "F.Hair_1");
    EXPECT_EQ(module.Status_, GameCoreBase::GameCoreStatus::PLAYER);
    Msg::Send(MsgID::ClosePinlo);
    world.Frames(30);

    auto saved = std::make_shared<SaveInfo>(0);
    saved->Info_[0] = SubInfo("F.Hair_56", 0, 14, 1);
    // The second argument of StartPinlo is an index into this list, with -1 for a new face. Two
    // other faces come first, so index 2 reaches the saved one only if the index is really used.
    GameParams::SaveInfos_ = {std::make_shared<SaveInfo>(1), std::make_shared<SaveInfo>(1), saved};
    Msg::Send(MsgID::StartPinlo, 0, 2);
    world.Frames(20);
    EXPECT_EQ(GameParams::CurSaveInfo_, saved);
    EXPECT_EQ(module.GameWnd_()->Layer(13)->GetName(), "F.Hair_56");
}

TEST_F(EvenListentTest, ClosingEmptiesTheHistoryAndReopensTheMainWindowOnceTheEditorIsGone) {
    Msg::Send(MsgID::StartPinlo, 0, -1);
    world.Frames(20);
    GameWnd* wnd = module.GameWnd_();
    ASSERT_NE(wnd, nullptr);
    GameParams::Push(0, 1, 0, 2);
    // The controller shows the pushed step only after this call: index 0 with something to undo, 1
    // with an empty history.
    wnd->SetBackForwardModel();
    EXPECT_EQ(wnd->BackModel_()->SelectedIndex(), 0);

    Msg::Send(MsgID::ClosePinlo);
    // The module lets go of its window at once, while OpenMain waits for the frames run below.
    EXPECT_EQ(module.GameWnd_(), nullptr);
    EXPECT_TRUE(GameParams::Ctrls_.empty());
    EXPECT_EQ(bus.Count(MsgID::OpenMain), 0) << "the editor is still animating out";
    world.Frames(30);
    EXPECT_EQ(bus.Count(MsgID::OpenMain), 1);
    EXPECT_EQ(module.Status_, GameCoreBase::GameCoreStatus::OVER);

    Msg::Send(MsgID::StartPinlo, 1, -1);
    world.Frames(20);
    ASSERT_NE(module.GameWnd_(), nullptr);
    EXPECT_EQ(module.GameWnd_()->BackModel_()->SelectedIndex(), 1)
        << "a new run starts with an empty history";
    Msg::Send(MsgID::ClosePinlo);
    Msg::Send(MsgID::ClosePinlo); // nothing open: only the history is emptied
    world.Frames(30);
    // One from each run; the second close in a row adds none.
    EXPECT_EQ(bus.Count(MsgID::OpenMain), 2);
}

TEST_F(EvenListentTest, LoadsTheStoredFacesAtStartUp) {
    // The fixture's module has already loaded by now, so the faces are stored first and a second
    // module's InitMgr reads them.
    world.engine.Store().SetString(
        GameParams::SaveInfosKey,
        R"({"target":[{"_Info":[],"_Time":"","_TimeNum":5,"_OrderNumber":4,"_Sex":1}]})");
    EvenListent second;
    second.InitMgr();
    ASSERT_EQ(GameParams::SaveInfos_.size(), 1u);
    EXPECT_EQ(GameParams::SaveInfos_[0]->OrderNumber_, 4);
}

} // namespace
} // namespace mivo
