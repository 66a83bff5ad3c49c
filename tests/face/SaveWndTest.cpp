/*
 * Plays the save window with taps and direct calls, then checks the album folder, the messages
 * recorded on the bus and the window's own state. The fixture first captures a plain picture and
 * sets the current face in GameParams, which the expected pictures are drawn from as well. A test
 * opens the window before it looks up or taps elements. Exports and shares take some frames, so
 * their files are read after the pending captures have finished. Video and interstitial answers
 * come when a test calls the recorded callback, which lets it look at the state in between.
 */
#include "face/SaveWnd.h"

#include "core/AppParam.h"
#include "core/Msg.h"
#include "core/MsgResults.h"
#include "data/PlayerPrefsMgr.h"
#include "engine/Application.h"
#include "engine/PngCodec.h"
#include "face/FaceFile.h"
#include "face/FaceRenderer.h"
#include "face/GameParams.h"
#include "face/SaveSuccessWnd.h"
#include "tests/face/CarouselFaces.h"
#include "tests/face/SaveFixture.h"
#include "tests/support/ImageCompare.h"
#include "tests/support/ScopedOverride.h"
#include "tests/support/SvgDraw.h"
#include "toolkit/Button.h"
#include "toolkit/Controller.h"
#include "toolkit/Loader.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace mivo {
namespace {

namespace fs = std::filesystem;

constexpr eng::Color32 FaceBlue{20, 60, 230, 255};

// The error_code overload yields an empty range when the folder does not exist, so an album nobody
// has written to counts as zero files instead of throwing. Order follows the directory and is not
// fixed.
std::vector<fs::path> AlbumFiles(const char* extension = ".png") {
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(eng::Application::AlbumPath(), ec))
        if (entry.path().extension() == extension)
            files.push_back(entry.path());
    return files;
}

// Binary mode keeps the bytes as written. A file that cannot be opened reads as an empty string.
std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class SaveWndTest : public test::SaveFixture {
protected:
    // The capture is a plain 400 x 300 blue while the face is a real one from the carousel. An
    // export that merely copied the capture would therefore differ from the drawn face in both
    // size and pixels.
    SaveWndTest() {
        EditorCaptured(Solid(400, 300, FaceBlue));
        // The face the editor recorded with that capture.
        auto face = std::make_shared<SaveInfo>();
        // EXPECT and not ASSERT, because a fatal assertion returns from the function and cannot be
        // used in a constructor.
        EXPECT_TRUE(test::ReadCarouselFace(test::CarouselFaces[0], 1, *face));
        GameParams::CurSaveInfo_ = face;
    }
    // The face as the export draws it.
    static eng::Texture Drawn(const FaceRenderOptions& options) {
        // Reads the face at the moment of the call, so a test that swaps or edits CurSaveInfo_
        // gets the new face from here on.
        return FaceRenderer::Shared().RenderTexture(*GameParams::CurSaveInfo_, options);
    }
    // Returns a value, so its checks are non-fatal. With no file or an unreadable one it records
    // the failure and gives back an empty texture, and the caller's own size checks then fail too.
    static eng::Texture OnlyAlbumPicture() {
        const auto files = AlbumFiles();
        EXPECT_EQ(files.size(), 1u);
        const auto picture = files.empty() ? std::nullopt : eng::PngCodec::ReadFile(files[0]);
        EXPECT_TRUE(picture.has_value());
        return picture.value_or(eng::Texture());
    }

    // Opens the window and lets its open animation finish.
    void OpenWindow() {
        // A failed ASSERT in this helper ends the helper alone; the calling test goes on.
        wnd.Open();
        Frames(30);
        ASSERT_TRUE(wnd.IsShow_());
    }
    // Paths are relative to the window's root, with slashes between levels. The window is rebuilt
    // after a close, so a reference taken here is good for one opening.
    tk::Element& Get(const char* path) {
        tk::Element* element = wnd.Wnd_()->GetChildByPath(path);
        EXPECT_NE(element, nullptr) << path;
        return *element;
    }
    void Tap(const char* path) { touch.Tap(Get(path)); }
    // Plays the ads side: it calls the callback that came with the latest ShowVideo request. A tap
    // on the watermark button has to come first, which the count check enforces.
    void AnswerVideo(bool watched) {
        ASSERT_GT(recorder.Count(MsgID::ShowVideo), 0);
        recorder.Last(MsgID::ShowVideo).cbBool(watched);
    }
    // What the window asked of the bus, the click and save sounds left out.
    std::vector<MsgID> Requests() const {
        // Keeps the order of the messages, so a test can check the sequence as well as the set.
        std::vector<MsgID> ids;
        for (const MsgID id : recorder.Ids())
            if (id != MsgID::PlayClipSound)
                ids.push_back(id);
        return ids;
    }
    // The confirmation window may not exist yet, and null counts as not confirmed.
    bool Confirmed() const { return wnd.SaveSuccessWnd_() != nullptr && wnd.SaveSuccessWnd_()->IsShow_(); }
    // Runs frames until the pending captures are finished.
    void FinishCaptures() {
        // Waits for both flags, so an export and a share started together are both done before a
        // file is read.
        ASSERT_TRUE(FramesUntil([this] { return !wnd.IsSavePhoto_() && !wnd.IsSaveShare_(); }));
    }

    // Constructed after the fixture base and before the constructor body, and destroyed before the
    // base. The window object thus exists before the capture is made, but is opened later by the
    // test.
    SaveWnd wnd;
};

TEST_F(SaveWndTest, BuildsTheFramedFaceWithTheWatermarkAndItsTexts) {
    OpenWindow();
    ASSERT_NE(wnd.Texture(), nullptr);
    // The window shows the capture at its own size; the export size plays no part here.
    EXPECT_EQ(wnd.Texture()->Width(), 400);
    EXPECT_EQ(wnd.Texture()->Height(), 300);
    EXPECT_EQ(wnd.Texture()->GetPixel(10, 10), FaceBlue);
    ASSERT_NE(wnd.RemoveMark_(), nullptr);
    // Index 0 is the state with the watermark, index 1 the state without it.
    EXPECT_EQ(wnd.RemoveMark_()->SelectedIndex(), 0);
    EXPECT_TRUE(Get("_SaveRoot/watermark").Visible());
    EXPECT_FALSE(wnd.UIBatching_());

    EXPECT_EQ(Get("title").ShownText(), "SAVE");
    EXPECT_EQ(Get("_Bottom/_ExportBtn").ShownText(), "Export to album");
    EXPECT_EQ(Get("_Bottom/_ShareBtn").ShownText(), "Share with...");
    EXPECT_EQ(Get("_Bottom/_DescLab").ShownText(), "Watch an ad to remove the watermark");
    ASSERT_EQ(recorder.Count(MsgID::PlayClipSound), 1);
    EXPECT_EQ(recorder.Last(MsgID::PlayClipSound).strings, (std::vector<std::string>{"保存成功"}));

    // On a 1080 x 2340 screen the UI is 750 units wide and 1625 high: the frame is the width.
    EXPECT_FLOAT_EQ(Get("_SaveRoot").Width(), 750);
    // 1080 / 750 is 1.44 pixels a unit, and 2340 / 1.44 gives 1625. Half of that is 812.5, more
    // than the 750 available, so the width limits the square.
    EXPECT_FLOAT_EQ(Get("_SaveRoot").Height(), 750);
    // The face shows in the frame.
    const eng::Color32 shown = ScreenPixelAt(Get("_SaveRoot/icon"));
    // Loose bounds, since this pixel has been scaled and drawn on the screen. It has to be
    // recognisably the capture's blue, not equal to it.
    EXPECT_NEAR(shown.b, FaceBlue.b, 40);
    EXPECT_LT(shown.r, 90);
}

TEST(SaveWndFrame, IsHalfTheScreenHeightButNeverWiderThanTheScreen) {
    struct Case {
        float width, height, side;
    };
    // The side is the smaller of the width and half the height: 1200 / 2 = 600 fits into 750,
    // while 1600 / 2 = 800 is cut to 750. At 750 x 1500 both limits meet.
    for (const Case c :
         {Case{750, 1600, 750}, Case{750, 1200, 600}, Case{913, 1624, 812}, Case{750, 1500, 750}}) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        EXPECT_FLOAT_EQ(SaveWnd::FrameSide(c.width, c.height), c.side);
    }
}

TEST_F(SaveWndTest, OnAWiderScreenTheHeaderButtonsKeepToTheEdgesAndTheTitleToTheMiddle) {
    // Stage and AppParam both get the new size before the window opens, so that it is laid out for
    // this screen from the start.
    stage.SetScreenSize(720, 1280); // 913 units wide
    AppParam::SetScreen(720, 1280, 0);
    OpenWindow();
    const float width = stage.Size().x;
    EXPECT_NEAR(Get("_ExitBtn").LocalToGlobal({0, 0}).x, 40, 0.5);
    // Local x 100 is taken as the button's right edge and local x 200 below as the title's middle.
    // The gap of 40 units on the right mirrors the one on the left.
    EXPECT_NEAR(width - Get("_HomeBtn").LocalToGlobal({100, 0}).x, 40, 0.5);
    EXPECT_NEAR(Get("title").LocalToGlobal({200, 0}).x, width / 2, 0.5);
}

TEST_F(SaveWndTest, ExportDrawsTheFaceAt1024PixelsWithTheWatermarkAndConfirms) {
    OpenWindow();
    // The defaults of a first opening, before any choice is stored: 1024 pixels, background shown,
    // PNG.
    EXPECT_EQ(wnd.ExportSize(), 1024);
    EXPECT_EQ(wnd.ExportBackground(), FaceBackground::Shown);
    EXPECT_EQ(wnd.ExportFormat(), AlbumFormat::Png);
    EXPECT_TRUE(static_cast<tk::Button&>(Get("_Bottom/_Options/_Size1024Btn")).Selected());
    Tap("_Bottom/_ExportBtn");
    FinishCaptures();
    const eng::Texture picture = OnlyAlbumPicture();
    EXPECT_EQ(picture.Width(), 1024);
    EXPECT_EQ(picture.Height(), 1024);
    // Zero differing pixels can be asked for because FaceRenderer draws the expected picture with
    // the same options.
    EXPECT_EQ(test::CompareImages(picture, Drawn({1024, FaceBackground::Shown, FaceWatermark::Shown}))
                  .differingPixels,
              0);
    EXPECT_TRUE(Confirmed());
    EXPECT_EQ(wnd.SaveSuccessWnd_()->Wnd_()->GetChild("descLab")->ShownText(), "Saved successfully!");
    // Taking the picture must leave the frame on the UI layer. The share test and the failed
    // export check the same.
    EXPECT_EQ(Get("_SaveRoot").EffectiveRenderLayer(), tk::UILayer);
}

TEST_F(SaveWndTest, AfterTheVideoTheExportHasNoWatermark) {
    OpenWindow();
    Tap("_Bottom/_RemoveWaterMarkBtn");
    AnswerVideo(true);
    // Gives the window two frames to act on the answer before the element's visibility is read.
    Frames(2);
    EXPECT_FALSE(Get("_SaveRoot/watermark").Visible());
    Tap("_Bottom/_ExportBtn");
    FinishCaptures();
    EXPECT_EQ(
        test::CompareImages(OnlyAlbumPicture(), Drawn({1024, FaceBackground::Shown, FaceWatermark::Hidden}))
            .differingPixels,
        0);
    EXPECT_TRUE(Confirmed());
}

TEST_F(SaveWndTest, ATransparentExportAt2048PixelsHasClearCornersAndTheWatermark) {
    OpenWindow();
    Tap("_Bottom/_Options/_Size2048Btn");
    Tap("_Bottom/_Options/_TransparentBtn");
    EXPECT_TRUE(static_cast<tk::Button&>(Get("_Bottom/_Options/_TransparentBtn")).Selected());
    // Sizes exclude one another: choosing 2048 takes the selection off the default 1024.
    EXPECT_FALSE(static_cast<tk::Button&>(Get("_Bottom/_Options/_Size1024Btn")).Selected());
    Tap("_Bottom/_ExportBtn");
    FinishCaptures();
    const eng::Texture picture = OnlyAlbumPicture();
    ASSERT_EQ(picture.Width(), 2048);
    ASSERT_EQ(picture.Height(), 2048);
    for (const auto& [x, y] :
         {std::pair{0, 0}, std::pair{2047, 0}, std::pair{0, 2047}, std::pair{2047, 2047}})
        EXPECT_EQ(picture.GetPixel(x, y).a, 0) << x << "," << y;
    const eng::Texture clean = Drawn({2048, FaceBackground::Transparent, FaceWatermark::Hidden});
    EXPECT_EQ(test::CompareImages(picture, Drawn({2048, FaceBackground::Transparent, FaceWatermark::Shown}))
                  .differingPixels,
              0);
    // 2048 * 2048 / 50 is 83886 pixels, about 2 percent of the picture. Without this lower bound
    // the exact match above would also pass if the watermark option drew nothing in either
    // picture.
    EXPECT_GT(test::CompareImages(picture, clean).differingPixels, 2048 * 2048 / 50)
        << "the watermark is in it";
}

TEST_F(SaveWndTest, AnSvgExportIsAStandaloneDocumentThatDrawsLikeThePngWatermarkIncluded) {
    OpenWindow();
    Tap("_Bottom/_Options/_SvgBtn");
    Tap("_Bottom/_ExportBtn");
    FinishCaptures();
    ASSERT_EQ(AlbumFiles(".svg").size(), 1u);
    // The default extension is .png, so this shows that the SVG is written instead of the PNG and
    // not next to it.
    EXPECT_TRUE(AlbumFiles().empty());
    const std::string marked = ReadText(AlbumFiles(".svg")[0]);
    // Matches links that begin with h, such as http, while references inside the document that
    // begin with # stay allowed.
    EXPECT_EQ(marked.find("href=\"h"), std::string::npos) << "nothing is fetched from elsewhere";
    // No embedded bitmap: the face has to be made of vector shapes, not a PNG wrapped in an SVG.
    EXPECT_EQ(marked.find("<image"), std::string::npos);
    const eng::Texture drawnMarked = test::DrawSvgDocument(marked);
    EXPECT_EQ(drawnMarked.Width(), 1024);
    EXPECT_LE(test::CompareImages(drawnMarked, Drawn({1024, FaceBackground::Shown, FaceWatermark::Shown}))
                  .meanChannel,
              1.0);
    EXPECT_TRUE(Confirmed());

    // Without the watermark once the video is watched.
    wnd.SaveSuccessWnd_()->Close();
    // The confirmation gets time to go away, so the following taps are made on the save window
    // again.
    Frames(30);
    Tap("_Bottom/_RemoveWaterMarkBtn");
    AnswerVideo(true);
    Tap("_Bottom/_ExportBtn");
    FinishCaptures();
    const auto files = AlbumFiles(".svg");
    ASSERT_EQ(files.size(), 2u);
    // Directory order does not tell which file is newer. The one whose text equals the first
    // export is skipped and the other is taken as the clean one.
    const std::string clean = ReadText(ReadText(files[0]) == marked ? files[1] : files[0]);
    const eng::Texture drawnClean = test::DrawSvgDocument(clean);
    EXPECT_LE(test::CompareImages(drawnClean, Drawn({1024, FaceBackground::Shown, FaceWatermark::Hidden}))
                  .meanChannel,
              1.0);
    // At least 20971 pixels, 1024 * 1024 / 50, must change between the two, so the mean tolerance
    // above cannot hide a watermark that stayed.
    EXPECT_GT(test::CompareImages(drawnClean, drawnMarked).differingPixels, 1024 * 1024 / 50);
}

TEST_F(SaveWndTest, TheExportChoicesAreKeptForTheNextOpeningAndTheNextRun) {
    OpenWindow();
    Tap("_Bottom/_Options/_Size512Btn");
    Tap("_Bottom/_Options/_SvgBtn");
    Tap("_Bottom/_Options/_TransparentBtn");
    wnd.Close();
    Frames(30);
    OpenWindow();
    EXPECT_EQ(wnd.ExportSize(), 512);
    EXPECT_EQ(wnd.ExportFormat(), AlbumFormat::Svg);
    EXPECT_EQ(wnd.ExportBackground(), FaceBackground::Transparent);
    EXPECT_TRUE(static_cast<tk::Button&>(Get("_Bottom/_Options/_Size512Btn")).Selected());
    EXPECT_TRUE(static_cast<tk::Button&>(Get("_Bottom/_Options/_SvgBtn")).Selected());
    EXPECT_FALSE(static_cast<tk::Button&>(Get("_Bottom/_Options/_PngBtn")).Selected());
    // Writes the preferences out, so the store itself can be asked for the value a later run would
    // find.
    ASSERT_TRUE(PlayerPrefsMgr::Flush());
    EXPECT_EQ(engine.Store().GetInt("ExportSize"), 512);

    // A stored size the window does not offer opens as the nearest one it does.
    wnd.Close();
    Frames(30);
    PlayerPrefsMgr::SetInt("ExportSize", 777);
    OpenWindow();
    // 777 is 247 away from 1024 and 265 away from 512, so 1024 is the nearest.
    EXPECT_EQ(wnd.ExportSize(), 1024);
    wnd.SetExportSize(100000);
    // The setter follows the same rule: a size beyond the largest offered one ends at 2048.
    EXPECT_EQ(wnd.ExportSize(), 2048);
}

TEST_F(SaveWndTest, WatermarkGoesOnlyForAWatchedVideoAndThenTheButtonIsDone) {
    OpenWindow();
    auto& button = static_cast<tk::Button&>(Get("_Bottom/_RemoveWaterMarkBtn"));
    // Refused, refused again, then watched.
    for (const bool watched : {false, false, true}) {
        SCOPED_TRACE(watched);
        // Compared as a difference because requests add up over the rounds. A refusal must leave
        // the button able to ask again.
        const int before = recorder.Count(MsgID::ShowVideo);
        Tap("_Bottom/_RemoveWaterMarkBtn");
        ASSERT_EQ(recorder.Count(MsgID::ShowVideo), before + 1);
        // While the video plays the watermark shows.
        EXPECT_EQ(wnd.RemoveMark_()->SelectedIndex(), 0);
        EXPECT_FALSE(button.Selected());
        AnswerVideo(watched);
        EXPECT_EQ(wnd.RemoveMark_()->SelectedIndex(), watched ? 1 : 0);
        EXPECT_EQ(button.Selected(), watched);
    }
    EXPECT_EQ(Get("_Bottom/_DescLab").ShownText(), "Watermark removed");
    // A done button asks for nothing more and keeps the watermark away.
    const int requests = recorder.Count(MsgID::ShowVideo);
    Tap("_Bottom/_RemoveWaterMarkBtn");
    EXPECT_EQ(recorder.Count(MsgID::ShowVideo), requests);
    EXPECT_EQ(wnd.RemoveMark_()->SelectedIndex(), 1);

    // The next opening offers the video again.
    wnd.Close();
    Frames(30);
    OpenWindow();
    EXPECT_EQ(Get("_Bottom/_DescLab").ShownText(), "Watch an ad to remove the watermark");
    // The finished state belongs to one opening; after a rebuild the button takes touches again.
    EXPECT_TRUE(Get("_Bottom/_RemoveWaterMarkBtn").Touchable());
}

TEST_F(SaveWndTest, AVideoAnswerAfterTheWindowWasRebuiltChangesNothing) {
    OpenWindow();
    Tap("_Bottom/_RemoveWaterMarkBtn");
    // Copied out of the recorder, so the callback is still there to call when its window is gone.
    const CallBackBool late = recorder.Last(MsgID::ShowVideo).cbBool;
    wnd.Close();
    Frames(30);
    ASSERT_FALSE(wnd.Exist_());
    OpenWindow();
    // The answer belongs to the earlier opening. If it reached the rebuilt window, the watermark
    // would go without a video watched in this one.
    late(true);
    EXPECT_EQ(wnd.RemoveMark_()->SelectedIndex(), 0);
}

TEST_F(SaveWndTest, ShareWritesTheFramedPictureAsSharePngAndHandsItOver) {
    OpenWindow();
    Tap("_Bottom/_RemoveWaterMarkBtn");
    AnswerVideo(true);
    Tap("_Bottom/_ShareBtn");
    FinishCaptures();
    // One hand-over with an empty text. The picture itself travels as share.png in the data
    // folder.
    ASSERT_EQ(bridge->shares, (std::vector<std::string>{""}));
    const auto shared = eng::PngCodec::ReadFile(eng::Application::DataPath() / "share.png");
    ASSERT_TRUE(shared.has_value());
    // The picture as displayed, frame included, even without the watermark.
    EXPECT_EQ(shared->Width(), 1080);
    // The frame is 750 units and a unit is 1.44 pixels on this screen, hence 1080. The chosen
    // export size does not apply to a share.
    EXPECT_EQ(shared->Height(), 1080);
    EXPECT_TRUE(AlbumFiles().empty());
    EXPECT_FALSE(Confirmed());
    EXPECT_EQ(Get("_SaveRoot").EffectiveRenderLayer(), tk::UILayer);
}

TEST_F(SaveWndTest, ExportAndShareInOneFrameBothComplete) {
    OpenWindow();
    // Called on the window directly, with no frames in between, so all three requests are pending
    // before a capture can finish.
    wnd.OnExport();
    wnd.OnExport(); // the same export
    wnd.OnShare();
    FinishCaptures();
    // A repeated export while one is pending joins it, so the album holds one picture and not two.
    EXPECT_EQ(OnlyAlbumPicture().Width(), 1024);
    const auto shared = eng::PngCodec::ReadFile(eng::Application::DataPath() / "share.png");
    ASSERT_TRUE(shared.has_value());
    EXPECT_EQ(shared->Width(), 1080) << "the framed picture as displayed";
    EXPECT_EQ(bridge->shares.size(), 1u);
}

TEST_F(SaveWndTest, ExportIntoAnAlbumThatCannotBeWrittenConfirmsNothingAndCanBeTriedAgain) {
    OpenWindow();
    const fs::path album = eng::Application::AlbumPath();
    // A plain file where the album folder should be: nothing can be created in it.
    fs::create_directories(album.parent_path());
    { std::ofstream(album) << "in the way"; }
    Tap("_Bottom/_ExportBtn");
    FinishCaptures();
    // A failed write must still end the capture, which FinishCaptures has just shown, without
    // opening the confirmation.
    EXPECT_FALSE(Confirmed());
    EXPECT_EQ(Get("_SaveRoot").EffectiveRenderLayer(), tk::UILayer);
    EXPECT_TRUE(fs::is_regular_file(album));

    // With the obstacle gone, the same window must export again; a pending flag left over from the
    // failure would block this.
    fs::remove(album);
    Tap("_Bottom/_ExportBtn");
    FinishCaptures();
    EXPECT_EQ(AlbumFiles().size(), 1u);
    EXPECT_TRUE(Confirmed());
}

TEST_F(SaveWndTest, ASecondExportKeepsTheFirstPicture) {
    OpenWindow();
    Tap("_Bottom/_ExportBtn");
    FinishCaptures();
    wnd.SaveSuccessWnd_()->Close();
    Frames(30);
    Tap("_Bottom/_ExportBtn");
    FinishCaptures();
    // Each picture export adds a file, even for an unchanged face.
    EXPECT_EQ(AlbumFiles().size(), 2u);
}

TEST_F(SaveWndTest, ExportFaceFileWritesTheFaceBesideThePicturesAndKeepsItUpToDate) {
    std::string notice;
    // Replaces the popup handler for this scope. The lambda writes to notice by reference, so
    // notice is declared first and outlives the override.
    const test::ScopedOverride popText(Msg::PopText,
                                       [&](tk::Vec2, const std::string& text, float, int) { notice = text; });
    auto face = std::make_shared<SaveInfo>(1);
    face->OrderNumber_ = 1766599200;
    face->Colors_.Set("hair", "#2b2327");
    GameParams::CurSaveInfo_ = face;
    OpenWindow();
    EXPECT_EQ(Get("_Bottom/_FaceFileBtn").ShownText(), "Export face file");

    Tap("_Bottom/_FaceFileBtn");
    // The name is built from the face's OrderNumber_, which ties one face to one file.
    const fs::path file = eng::Application::AlbumPath() / "face-1766599200.mivo.json";
    EXPECT_EQ(SaveWnd::FaceFilePath(*face), file);
    // No frames are run in between: the face file is written during the tap, unlike the picture,
    // which needs a capture.
    FaceFileRead read = FaceFile::Load(file);
    ASSERT_TRUE(read) << read.error.Message();
    EXPECT_EQ(*read.face, *face);
    EXPECT_NE(notice.find(file.string()), std::string::npos) << notice;
    EXPECT_TRUE(AlbumFiles().empty()) << "the picture's export is a choice of its own";

    // The same face exported again: its one file follows it.
    face->Info_[0].Size_ = 1.5f;
    // The window holds no copy: face and CurSaveInfo_ share one object, so the edited size is what
    // this tap writes.
    Tap("_Bottom/_FaceFileBtn");
    read = FaceFile::Load(file);
    ASSERT_TRUE(read) << read.error.Message();
    EXPECT_EQ(*read.face, *face);
    // Counts every entry in the folder, so a second file under another name would be noticed. The
    // export replaces the first file.
    EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), fs::directory_iterator()), 1);
}

TEST_F(SaveWndTest, AFaceFileThatCannotBeWrittenSaysSoAndCanBeTriedAgain) {
    std::string notice;
    const test::ScopedOverride popText(Msg::PopText,
                                       [&](tk::Vec2, const std::string& text, float, int) { notice = text; });
    GameParams::CurSaveInfo_ = std::make_shared<SaveInfo>(0);
    OpenWindow();
    const fs::path album = eng::Application::AlbumPath();
    fs::create_directories(album.parent_path());
    { std::ofstream(album) << "in the way"; }
    Tap("_Bottom/_FaceFileBtn");
    // The failure is told through the same popup as a success, and the file in the way stays
    // untouched.
    EXPECT_EQ(notice, "The face file could not be saved");
    EXPECT_TRUE(fs::is_regular_file(album));

    fs::remove(album);
    Tap("_Bottom/_FaceFileBtn");
    EXPECT_TRUE(FaceFile::Load(SaveWnd::FaceFilePath(*GameParams::CurSaveInfo_)));
}

TEST_F(SaveWndTest, LeavingWaitsForTheInterstitialWhateverItsResult) {
    struct Case {
        const char* button;
        bool shown;
        bool home;
    };
    // The ads manager answers at once and calls back when the ad is over.
    recorder.Answer(MsgID::ShowInterstitial, [] { return MsgRstInt::Zero(); });
    for (const Case c : {Case{"_ExitBtn", true, false}, Case{"_ExitBtn", false, false},
                         Case{"_HomeBtn", true, true}, Case{"_HomeBtn", false, true}}) {
        SCOPED_TRACE(testing::Message() << c.button << " shown " << c.shown);
        // Drops the messages of the previous round, so the counts and the sequence below cover one
        // opening.
        recorder.Clear();
        OpenWindow();
        Tap(c.button);
        // A second press while the ad is up asks for nothing more.
        Tap(c.button);
        ASSERT_EQ(recorder.Count(MsgID::ShowInterstitial), 1);
        EXPECT_TRUE(wnd.IsShow_());
        EXPECT_EQ(recorder.Count(MsgID::OpenMain), 0);
        // Whether the ad was shown or not must make no difference: both values lead to the same
        // close.
        recorder.Last(MsgID::ShowInterstitial).cbBool(c.shown);
        Frames(30);
        EXPECT_FALSE(wnd.Exist_());
        // Exit just closes the window. Home also opens the main window, and does so before
        // ClosePinlo.
        if (c.home)
            EXPECT_EQ(Requests(),
                      (std::vector<MsgID>{MsgID::ShowInterstitial, MsgID::OpenMain, MsgID::ClosePinlo}));
        else
            EXPECT_EQ(Requests(), (std::vector<MsgID>{MsgID::ShowInterstitial}));
    }
}

TEST_F(SaveWndTest, LeavingWithoutAnAdsManagerDoesNotHang) {
    // Without a handler nobody would ever call back, so the window has to leave at once and not
    // wait for the ad.
    recorder.Unbind(MsgID::ShowInterstitial);
    OpenWindow();
    Tap("_HomeBtn");
    Frames(30);
    EXPECT_FALSE(wnd.Exist_());
    EXPECT_EQ(Requests(), (std::vector<MsgID>{MsgID::OpenMain, MsgID::ClosePinlo}));
}

TEST_F(SaveWndTest, EachOpeningShowsTheLatestCaptureWithTheWatermark) {
    OpenWindow();
    Tap("_Bottom/_RemoveWaterMarkBtn");
    AnswerVideo(true);
    wnd.Close();
    Frames(30);
    // A new size and colour, so a picture kept from the first opening could not pass for this one.
    EditorCaptured(Solid(200, 200, {250, 10, 10, 255}));
    OpenWindow();
    EXPECT_EQ(wnd.RemoveMark_()->SelectedIndex(), 0);
    ASSERT_NE(wnd.Texture(), nullptr);
    EXPECT_EQ(wnd.Texture()->Width(), 200);
    EXPECT_EQ(wnd.Texture()->GetPixel(0, 0), (eng::Color32{250, 10, 10, 255}));
}

} // namespace
} // namespace mivo
