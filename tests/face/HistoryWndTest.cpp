/*
 * Drives a HistoryWnd through stepped frames, simulated taps and rendered pixels, and checks what
 * it shows, sends and stores. Tests put records into GameParams::SaveInfos_ and PNG files into the
 * data folder, open the window, then look at cells, recorded messages or the reloaded store. The
 * window and the tests share SaveInfos_, and a cell is addressed by the index of its record there.
 * Thumbnails arrive some frames after a cell is bound, so pictures are waited for with FramesUntil
 * rather than checked at once.
 */
#include "face/HistoryWnd.h"

#include "core/AppParam.h"
#include "core/MsgResults.h"
#include "engine/Application.h"
#include "engine/PngCodec.h"
#include "face/SaveInfo.h"
#include "tests/face/SaveFixture.h"
#include "toolkit/Button.h"
#include "toolkit/Controller.h"
#include "toolkit/List.h"
#include "toolkit/Loader.h"
#include "toolkit/TextField.h"
#include "toolkit/Transition.h"

#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace mivo {
namespace {

namespace fs = std::filesystem;

class HistoryWndTest : public test::SaveFixture {
protected:
    // Saved faces, newest first; face i has creation time 1000 + i, a thumbnail of its own
    // colour, and sex i % 2.
    void SaveFaces(int count, bool thumbnails = true) {
        // Records are appended, so a second call adds to the earlier ones and repeats their
        // creation times from 1000 up, which also means it writes the same thumbnail files again.
        for (int i = 0; i < count; ++i) {
            auto info = std::make_shared<SaveInfo>();
            info->OrderNumber_ = 1000 + i;
            info->TimeNum_ = 5000 - i;
            // The day stays one digit through i % 9, and the seconds stay two digits up to i = 89:
            // face 8 gets "2024-05-09 10 00 18".
            info->Time_ = "2024-05-0" + std::to_string(1 + i % 9) + " 10 00 " + std::to_string(10 + i);
            info->Sex_ = i % 2;
            GameParams::SaveInfos_.push_back(info);
            if (thumbnails)
                eng::PngCodec::WriteFile(Thumbnail(i), Solid(200, 200, ColourOf(i)));
        }
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(GameParams::SaveData());
    }
    // Neighbouring faces differ by at least 20 in red and 15 in green, well beyond the tolerance
    // of 3 in the pixel checks; faces ten apart share a colour.
    static eng::Color32 ColourOf(int i) {
        return {static_cast<std::uint8_t>(40 + 20 * (i % 10)), static_cast<std::uint8_t>(200 - 15 * (i % 10)),
                90, 255};
    }
    // The data folder is asked for on each call, so the path follows a SetDataPath made during a
    // test.
    static fs::path Thumbnail(int i) {
        return eng::Application::DataPath() / (std::to_string(1000 + i) + ".png");
    }

    void OpenWindow() {
        wnd.Open();
        Frames(30);
        ASSERT_TRUE(wnd.IsShow_());
    }
    tk::List& List() { return *wnd.List_(); }
    // Not a plain lookup: it scrolls the list to the item and runs one frame before asking for the
    // cell, so each call may move the list and advances time.
    tk::Component& Cell(int i) {
        List().ScrollToView(i);
        Frames(1);
        tk::Component* cell = List().CellForItem(i);
        EXPECT_NE(cell, nullptr) << i;
        return *cell;
    }
    tk::Loader& Icon(int i) { return *Cell(i).GetChild<tk::Loader>("icon"); }
    // Goes through Cell, so as a FramesUntil condition it steps a frame per check itself; the
    // default limit of 300 then allows about 600 frames.
    bool IconLoaded(int i) { return Icon(i).GetPicture() != nullptr; }
    // Empties the records in memory and reads them back from the reopened store, so the result
    // shows what was really saved. SaveInfos_ holds the reloaded records afterwards.
    std::vector<std::string> StoredTimes() {
        GameParams::Clear();
        engine.ReopenStore();
        GameParams::Init();
        std::vector<std::string> times;
        for (const auto& info : GameParams::SaveInfos_)
            times.push_back(info->Time_);
        return times;
    }

    // As a member of the derived class it is built after SaveFixture has set up stage, localiser
    // and bridge, and destroyed before that fixture's destructor clears them.
    HistoryWnd wnd;
};

TEST_F(HistoryWndTest, OnAWiderScreenTheHeaderButtonsKeepToTheEdgesAndTheFacesToTheMiddle) {
    stage.SetScreenSize(720, 1280); // 913 units wide
    AppParam::SetScreen(720, 1280, 0);
    SaveFaces(2);
    OpenWindow();
    const float width = stage.Size().x;
    EXPECT_NEAR(wnd.Wnd_()->GetChild("_ExitBtn")->LocalToGlobal({0, 0}).x, 40, 0.5);
    // Measured from the point 180 units into the button, which must lie 30 units short of the
    // right edge: at x = 883 on a stage 913 wide.
    EXPECT_NEAR(width - wnd.Wnd_()->GetChild("_Editor")->LocalToGlobal({180, 0}).x, 30, 0.5);
    EXPECT_NEAR(List().LocalToGlobal(List().Size() * 0.5f).x, width / 2, 0.5);
}

TEST_F(HistoryWndTest, WithNoSavedFaceShowsSixHiddenCellsAndTheEmptyView) {
    OpenWindow();
    // The list is padded to at least six items, and the surplus cells are hidden: no face gives 6,
    // two give 6, nine give 9.
    EXPECT_EQ(List().NumItems(), 6);
    for (tk::Component* cell : List().Cells())
        EXPECT_FALSE(cell->Visible());
    ASSERT_NE(wnd.Model_(), nullptr);
    EXPECT_EQ(wnd.Model_()->SelectedIndex(), 1);
    EXPECT_TRUE(wnd.Wnd_()->GetChild("empty")->Visible());
    EXPECT_EQ(wnd.Wnd_()->GetChildByPath("empty/hint")->ShownText(), "No saved faces yet");
    EXPECT_EQ(wnd.Wnd_()->GetChild("title")->ShownText(), "HISTORY");
}

TEST_F(HistoryWndTest, ListsEveryFaceInOrderWithItsThumbnailAndReopensTheTouchedOne) {
    SaveFaces(9);
    OpenWindow();
    EXPECT_EQ(List().NumItems(), 9);
    EXPECT_EQ(wnd.Model_()->SelectedIndex(), 0);
    EXPECT_FALSE(wnd.Wnd_()->GetChild("empty")->Visible());
    for (int i : {0, 3, 8}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Cell(i).GetChild("title")->ShownText(), GameParams::SaveInfos_[i]->Time_);
        ASSERT_TRUE(FramesUntil([&] { return IconLoaded(i); }));
        // One more frame lets the camera draw the picture that has just loaded before its pixel is
        // read.
        Frames(1);
        const eng::Color32 shown = ScreenPixelAt(Icon(i));
        EXPECT_NEAR(shown.r, ColourOf(i).r, 3);
        EXPECT_NEAR(shown.g, ColourOf(i).g, 3);
    }
    GameParams::SaveInfos_[3]->Sex_ = 1;
    touch.Tap(Cell(3));
    ASSERT_EQ(recorder.Count(MsgID::StartPinlo), 1);
    // The two numbers sent are the sex, then the index of the face in SaveInfos_.
    EXPECT_EQ(recorder.Last(MsgID::StartPinlo).record, "MsgInt2");
    // The sex is read when the cell is touched.
    EXPECT_EQ(recorder.Last(MsgID::StartPinlo).ints, (std::vector<std::int64_t>{1, 3}));
}

// A stored time is outside input: colour tags in it are shown as written, never obeyed.
TEST_F(HistoryWndTest, AStoredTimeIsShownAsWrittenColourTagsAndAll) {
    SaveFaces(1);
    // Changed in memory only, after saving; the window takes the text from SaveInfos_ when it
    // opens.
    GameParams::SaveInfos_[0]->Time_ = "[color=#ff0000]y[/color]";
    OpenWindow();
    auto* title = dynamic_cast<tk::TextField*>(Cell(0).GetChild("title"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->ShownText(), "[color=#ff0000]y[/color]");
    EXPECT_EQ(title->Style().mode, tk::TextMode::Plain);
}

TEST_F(HistoryWndTest, EditModeShowsDeleteButtonsAndWobblesAndLeavesEveryCellUpright) {
    SaveFaces(3);
    OpenWindow();
    touch.Tap(*wnd.Wnd_()->GetChild("_Editor"));
    ASSERT_TRUE(wnd.IsEditor_());
    Frames(5);
    bool tilted = false;
    for (tk::Component* cell : List().Cells()) {
        // Three faces leave three padding cells hidden, and these need not wobble.
        if (!cell->Visible())
            continue;
        EXPECT_EQ(cell->GetController("_Model")->SelectedIndex(), 1);
        EXPECT_TRUE(cell->GetChild("_CloseBtn")->Visible());
        EXPECT_TRUE(cell->GetTransition("Duang")->IsPlaying());
        // One tilted cell is enough, since a wobbling cell may pass through upright at the moment
        // it is looked at.
        tilted = tilted || cell->Rotation() != 0;
    }
    EXPECT_TRUE(tilted);
    touch.Tap(*wnd.Wnd_()->GetChild("_Editor"));
    EXPECT_FALSE(wnd.IsEditor_());
    for (tk::Component* cell : List().Cells()) {
        EXPECT_EQ(cell->GetController("_Model")->SelectedIndex(), 0);
        EXPECT_FALSE(cell->GetTransition("Duang")->IsPlaying());
        // Leaving edit mode may stop the wobble in mid-swing, so the rotation must be put back to
        // exactly 0. Hidden cells are checked here too.
        EXPECT_EQ(cell->Rotation(), 0);
    }
}

TEST_F(HistoryWndTest, DeletingTheFirstOfTwoRemovesItsThumbnailNeverReopensAndStaysDeleted) {
    SaveFaces(2);
    // Copied before the deletion, after which the second face moves to index 0.
    const std::string second = GameParams::SaveInfos_[1]->Time_;
    OpenWindow();
    touch.Tap(*wnd.Wnd_()->GetChild("_Editor"));
    touch.Tap(*Cell(0).GetChild("_CloseBtn"));
    // A tap on the delete button must not also count as a touch of the cell beneath it, which
    // would open the face.
    EXPECT_EQ(recorder.Count(MsgID::StartPinlo), 0);
    ASSERT_EQ(GameParams::SaveInfos_.size(), 1u);
    EXPECT_EQ(GameParams::SaveInfos_[0]->Time_, second);
    EXPECT_FALSE(fs::exists(Thumbnail(0)));
    EXPECT_TRUE(fs::exists(Thumbnail(1)));
    // Edit mode stays on across deletions; the list shows the one face left.
    EXPECT_TRUE(wnd.IsEditor_());
    EXPECT_EQ(Cell(0).GetChild("title")->ShownText(), second);
    EXPECT_FALSE(Cell(1).Visible());
    // Comes last because it replaces the records in memory with those from the store.
    EXPECT_EQ(StoredTimes(), (std::vector<std::string>{second}));
}

TEST_F(HistoryWndTest, AMissingThumbnailLeavesTheIconEmptyAndTheFaceStillOpens) {
    SaveFaces(2);
    fs::remove(Thumbnail(0));
    OpenWindow();
    // Once the other thumbnail is in, loading is known to work; the further frames give a wrong
    // picture time to turn up in cell 0.
    ASSERT_TRUE(FramesUntil([&] { return IconLoaded(1); }));
    Frames(10);
    EXPECT_FALSE(IconLoaded(0));
    touch.Tap(Cell(0));
    EXPECT_EQ(recorder.Count(MsgID::StartPinlo), 1);
}

TEST_F(HistoryWndTest, ACreationTimeThatIsNotAWholeNonNegativeNumberNamesNoFile) {
    // Includes values a bare cast would let through: -1e-9 would become 0 and 1.5 would become 1.
    // 1e300 is whole but still refused.
    for (const double order : {-5.0, -0.0 - 1e-9, 1.5, std::numeric_limits<double>::quiet_NaN(),
                               std::numeric_limits<double>::infinity(), 1e300}) {
        SCOPED_TRACE(order);
        SaveInfo info;
        info.OrderNumber_ = order;
        EXPECT_FALSE(HistoryWnd::ThumbnailFile(info).has_value());
        EXPECT_FALSE(HistoryWnd::ThumbnailUrl(info).has_value());
    }
    SaveInfo whole;
    whole.OrderNumber_ = 1714557600;
    EXPECT_EQ(HistoryWnd::ThumbnailFile(whole), eng::Application::DataPath() / "1714557600.png");
    EXPECT_EQ(HistoryWnd::ThumbnailUrl(whole),
              "file://" + eng::Application::DataPath().string() + "/1714557600.png");

    // Deleting such a face removes the record and no file.
    SaveFaces(1);
    // Cut down to a whole number this would be 1000, the name of a file that exists, so the file's
    // survival below shows that no rounding takes place.
    GameParams::SaveInfos_[0]->OrderNumber_ = 1000.5;
    GameParams::SaveData();
    OpenWindow();
    touch.Tap(*wnd.Wnd_()->GetChild("_Editor"));
    touch.Tap(*Cell(0).GetChild("_CloseBtn"));
    EXPECT_TRUE(GameParams::SaveInfos_.empty());
    EXPECT_TRUE(fs::exists(Thumbnail(0)));
    EXPECT_EQ(wnd.Model_()->SelectedIndex(), 1);
}

TEST_F(HistoryWndTest, ThumbnailsLoadFromADataFolderWhoseNameHoldsBlanksHashesQuestionMarksAndPercents) {
    const fs::path plain = eng::Application::DataPath();
    const fs::path awkward = plain / "my faces #1? 100%";
    eng::Application::SetDataPath(awkward);
    SaveFaces(2);
    // Blank, #, ? and % are escaped as %20, %23, %3F and %25, while the slashes between folders
    // stay as they are.
    EXPECT_EQ(HistoryWnd::ThumbnailUrl(*GameParams::SaveInfos_[1]),
              "file://" + plain.string() + "/my%20faces%20%231%3F%20100%25/1001.png");
    OpenWindow();
    const bool loaded = FramesUntil([&] { return IconLoaded(0) && IconLoaded(1); });
    // The data path is static state, so the plain folder is put back before the result is judged.
    eng::Application::SetDataPath(plain);
    EXPECT_TRUE(loaded);
}

TEST_F(HistoryWndTest, AThumbnailFarLargerThanOursIsNotDecodedAndTheOthersStillShow) {
    SaveFaces(2);
    // 4000 x 4000 pixels of one colour: a small file that would take 64 MB once decoded.
    eng::PngCodec::WriteFile(Thumbnail(0), Solid(4000, 4000, ColourOf(0)));
    OpenWindow();
    ASSERT_TRUE(FramesUntil([&] { return IconLoaded(1); }));
    Frames(10);
    EXPECT_FALSE(IconLoaded(0));
    // At most the 160,000 bytes of the one 200 x 200 thumbnail at 4 bytes a pixel; the large one
    // must add nothing.
    EXPECT_LE(wnd.ThumbnailBytes_(), std::size_t{200 * 200 * 4});
}

TEST_F(HistoryWndTest, LoadedThumbnailsStayWithinTheirMemoryBudgetWhileTheListScrolls) {
    constexpr int Faces = 30;
    SaveFaces(Faces, false);
    // Thumbnails of the largest size accepted, 1 MiB of pixels each.
    for (int i = 0; i < Faces; ++i)
        eng::PngCodec::WriteFile(
            Thumbnail(i), Solid(HistoryWnd::ThumbnailMaxSide, HistoryWnd::ThumbnailMaxSide, ColourOf(i)));
    OpenWindow();
    std::size_t most = 0;
    for (int i = 0; i < Faces; ++i) {
        SCOPED_TRACE(i);
        // IconLoaded scrolls to face i, so the loop walks the list from first to last, and the
        // memory in use is sampled as each picture appears.
        ASSERT_TRUE(FramesUntil([&] { return IconLoaded(i); }));
        most = std::max(most, wnd.ThumbnailBytes_());
    }
    EXPECT_LE(most, HistoryWnd::ThumbnailBudget);
    EXPECT_GT(most, HistoryWnd::ThumbnailBudget / 2) << "the cache is used, not emptied";
    // Faces scrolled back into view load again.
    ASSERT_TRUE(FramesUntil([&] { return IconLoaded(0); }));
}

TEST_F(HistoryWndTest, AThumbnailThatArrivesAfterItsCellMovedOnIsNotShownThere) {
    SaveFaces(2);
    // No frame is run between opening and the change, so the first face's load is still pending
    // when its cell is given to another face.
    wnd.Open();
    // Before the thumbnails arrive the first face goes: cell 0 now shows the second face.
    GameParams::SaveInfos_.erase(GameParams::SaveInfos_.begin());
    wnd.Init();
    ASSERT_TRUE(FramesUntil([&] { return IconLoaded(0); }));
    // Time for the late picture of the first face, whose file still exists, to arrive and wrongly
    // replace the right one: red would then be 40 instead of 60.
    Frames(30);
    const eng::Color32 shown = ScreenPixelAt(Icon(0));
    EXPECT_NEAR(shown.r, ColourOf(1).r, 3);
    EXPECT_NEAR(shown.g, ColourOf(1).g, 3);
}

TEST_F(HistoryWndTest, BringingTheWindowBackRefreshesIt) {
    SaveFaces(2);
    OpenWindow();
    EXPECT_EQ(List().NumItems(), 6);
    // Appends to the two faces already there, giving seven; index 6 is the fifth face of this
    // call.
    SaveFaces(5);
    // Opening a window that is already shown must rebind the list to the current records.
    wnd.Open();
    Frames(5);
    EXPECT_EQ(List().NumItems(), 7);
    EXPECT_EQ(Cell(6).GetChild("title")->ShownText(), GameParams::SaveInfos_[6]->Time_);
}

} // namespace
} // namespace mivo
