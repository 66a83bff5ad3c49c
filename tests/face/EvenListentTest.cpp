// The face module: starting a new or saved face, and ending an editing run.

#include "face/EvenListent.h"

#include "core/Msg.h"
#include "face/FaceFile.h"
#include "face/GameWnd.h"
#include "face/ListFaceLayer.h"
#include "tests/face/EditorFixture.h"
#include "tests/support/BusRecorder.h"
#include "tests/support/ScopedOverride.h"
#include "toolkit/Controller.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

namespace mivo {
namespace {

// Each test drives the face module with bus messages and reads the outcome from the module's
// window, the static GameParams and the captured notice. Members are built in declaration order
// and destroyed in reverse, so the engine world outlives the module, and the popText hook goes
// before the notice string it writes to.
class EvenListentTest : public ::testing::Test {
protected:
    // Runs after every member exists. InitMgr also loads the stored faces, so a test that writes
    // to the store afterwards needs another module to see them.
    EvenListentTest() { module.InitMgr(); }

    // Writes a face file into the data folder and returns its path.
    std::string FaceFileOf(const std::string& text, const std::string& name = "face.mivo.json") {
        const auto file = world.engine.Dir().Data() / name;
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the path is handed out.
        std::ofstream(file, std::ios::binary) << text;
        return file.string();
    }
    // Starts editing a new face of that sex and returns the editor.
    GameWnd* StartNewFace(int sex) {
        // The last number picks a saved face by its index in SaveInfos_; -1 asks for a new one.
        Msg::Send(MsgID::StartPinlo, sex, -1);
        world.Frames(20);
        return module.GameWnd_();
    }
    // False covers both no answer and an answer of false; the reason has to be read from the
    // notice.
    bool Open(const std::string& file) {
        const IMsgRst* answer = Msg::Send(MsgID::OpenFaceFile, file);
        world.Frames(20);
        return answer != nullptr && answer->B_();
    }

    test::EditorWorld world;
    test::BusRecorder bus{MsgID::OpenMain};
    EvenListent module;
    std::string notice;
    // Only the latest text is kept, so a test must check the notice before it triggers the next
    // one.
    test::ScopedOverride<Msg::PopTextHook> popText{
        Msg::PopText, [this](tk::Vec2, const std::string& text, float, int) { notice = text; }};
};

// Parts in name order: the editor lists them by layer, a face in the order it was saved.
std::vector<SubInfo> Sorted(std::vector<SubInfo> parts) {
    // Names are the only sort key and std::sort gives ties no fixed order, so comparing sorted
    // lists relies on distinct names within a face.
    std::sort(parts.begin(), parts.end(),
              [](const SubInfo& a, const SubInfo& b) { return a.Names_ < b.Names_; });
    return parts;
}

// A female face unlike the default one: another front hair moved and scaled, and a skin tone.
SaveInfo FileFace() {
    SaveInfo face(0);
    // Overwrites an entry rather than adding one, so the face keeps a single front hair.
    face.Info_[0] = SubInfo("F.Hair_56", 6, 20, 1.25f);
    face.Colors_.Set("skin", "#8d5a3b");
    // Recognisable values: a face opened from the file must not carry over this order number or
    // time.
    face.OrderNumber_ = 5;
    face.TimeNum_ = 6;
    return face;
}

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
    // The female face sits last, behind two male ones, so index 2 is the only one that yields it.
    GameParams::SaveInfos_ = {std::make_shared<SaveInfo>(1), std::make_shared<SaveInfo>(1), saved};
    Msg::Send(MsgID::StartPinlo, 0, 2);
    world.Frames(20);
    // Compares pointers: the editor works on the stored object itself, not on a copy.
    EXPECT_EQ(GameParams::CurSaveInfo_, saved);
    EXPECT_EQ(module.GameWnd_()->Layer(13)->GetName(), "F.Hair_56");
}

TEST_F(EvenListentTest, ClosingEmptiesTheHistoryAndReopensTheMainWindowOnceTheEditorIsGone) {
    Msg::Send(MsgID::StartPinlo, 0, -1);
    world.Frames(20);
    GameWnd* wnd = module.GameWnd_();
    ASSERT_NE(wnd, nullptr);
    GameParams::Push(0, 1, 0, 2);
    // Brings the back button in line with the pushed step: index 0 means there is a step to undo,
    // 1 that there is none.
    wnd->SetBackForwardModel();
    EXPECT_EQ(wnd->BackModel_()->SelectedIndex(), 0);

    Msg::Send(MsgID::ClosePinlo);
    // The window pointer is cleared at once, while OpenMain waits for the closing frames.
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
    // One for each editor closed; the extra close adds none.
    EXPECT_EQ(bus.Count(MsgID::OpenMain), 2);
}

TEST_F(EvenListentTest, LoadsTheStoredFacesAtStartUp) {
    world.engine.Store().SetString(
        GameParams::SaveInfosKey,
        R"({"target":[{"_Info":[],"_Time":"","_TimeNum":5,"_OrderNumber":4,"_Sex":1}]})");
    EvenListent second;
    second.InitMgr();
    ASSERT_EQ(GameParams::SaveInfos_.size(), 1u);
    EXPECT_EQ(GameParams::SaveInfos_[0]->OrderNumber_, 4);
}

TEST_F(EvenListentTest, OpensAFaceFileInTheEditorAsANewFaceShowingItsPartsAndColours) {
    GameParams::SaveInfos_ = {std::make_shared<SaveInfo>(1)};
    ASSERT_TRUE(Open(FaceFileOf(FaceFile::ToText(FileFace()))));
    GameWnd* wnd = module.GameWnd_();
    ASSERT_NE(wnd, nullptr);
    EXPECT_TRUE(wnd->Exist_());
    EXPECT_EQ(module.Status_, GameCoreBase::GameCoreStatus::PLAYER);
    EXPECT_EQ(GameParams::Sex_, 0);
    // What a save would record is the file's face, placed and scaled as the file says.
    EXPECT_EQ(Sorted(wnd->CurrentParts()), Sorted(FileFace().Info_));
    EXPECT_EQ(wnd->Colors(), FileFace().Colors_);
    EXPECT_FLOAT_EQ(wnd->Layer(13)->Scale_, 1.25f);
    // A new face: the history keeps its faces until this one is saved.
    ASSERT_NE(GameParams::CurSaveInfo_, nullptr);
    // The single male face put there at the start is still alone, so opening a file adds nothing
    // to the list.
    EXPECT_EQ(GameParams::SaveInfos_.size(), 1u);
    EXPECT_NE(GameParams::CurSaveInfo_, GameParams::SaveInfos_[0]);
    EXPECT_NE(GameParams::CurSaveInfo_->OrderNumber_, 5);
    EXPECT_EQ(GameParams::CurSaveInfo_->TimeNum_, 0);
}

TEST_F(EvenListentTest, AFaceFileReplacesTheFaceBeingEditedAndItsHistory) {
    GameWnd* wnd = StartNewFace(1);
    ASSERT_NE(wnd, nullptr);
    GameParams::Push(0, 1, 0, 2);
    wnd->SetBackForwardModel();

    ASSERT_TRUE(Open(FaceFileOf(FaceFile::ToText(FileFace()))));
    EXPECT_EQ(module.GameWnd_(), wnd) << "the open editor shows the new face";
    EXPECT_EQ(Sorted(wnd->CurrentParts()), Sorted(FileFace().Info_));
    EXPECT_EQ(wnd->Layer(13)->GetName(), "F.Hair_56");
    EXPECT_TRUE(GameParams::Ctrls_.empty());
    EXPECT_EQ(wnd->BackModel_()->SelectedIndex(), 1);
    EXPECT_EQ(wnd->ActiveTab(), 0);
}

TEST_F(EvenListentTest, ARefusedFaceFileLeavesTheFaceBeingEditedAndSaysWhy) {
    GameWnd* wnd = StartNewFace(1);
    ASSERT_NE(wnd, nullptr);
    const auto face = GameParams::CurSaveInfo_;
    // A copy by value, since the shared pointer alone would not reveal a change made in place.
    const SaveInfo before = *face;
    const std::vector<SubInfo> shown = wnd->CurrentParts();

    eng::Json document = FaceFile::ToJson(FileFace());
    // Still valid JSON, but 9 lies above the upper limit of 2, so the refusal comes from the range
    // check and names the field.
    document["parts"][0]["scale"] = 9;
    EXPECT_FALSE(Open(FaceFileOf(document.dump(), "big.mivo.json")));
    EXPECT_NE(notice.find("big.mivo.json"), std::string::npos) << notice;
    EXPECT_NE(notice.find("parts[0].scale: must be a number from 0.3 to 2"), std::string::npos) << notice;
    // This path was never written, so the refusal comes from reading the file, and its text
    // replaces the earlier notice.
    EXPECT_FALSE(Open((world.engine.Dir().Data() / "missing.mivo.json").string()));
    EXPECT_NE(notice.find("no such file"), std::string::npos) << notice;

    EXPECT_EQ(module.GameWnd_(), wnd);
    EXPECT_EQ(GameParams::CurSaveInfo_, face);
    EXPECT_EQ(*face, before);
    EXPECT_EQ(GameParams::Sex_, 1);
    EXPECT_EQ(wnd->CurrentParts(), shown);
}

} // namespace
} // namespace mivo
