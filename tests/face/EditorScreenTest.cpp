// What the editor shows: the default faces drawn on screen at two screen sizes, with the same
// picture in the drawing area as the capture takes. Set MIVO_EDITOR_SHOTS to a folder to keep
// the screens as PNG files.

#include "engine/PngCodec.h"
#include "engine/RenderTarget.h"
#include "face/BuyOkWnd.h"
#include "face/FaceManager.h"
#include "face/GameWnd.h"
#include "tests/face/EditorFixture.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>

namespace mivo {
namespace {

// Writes a picture only when the variable names a folder; unset or empty, the run leaves no
// pictures behind.
void Keep(const eng::Texture& picture, const std::string& name) {
    if (const char* dir = std::getenv("MIVO_EDITOR_SHOTS"); dir != nullptr && *dir != '\0')
        eng::PngCodec::WriteFile(std::filesystem::path(dir) / name, picture);
}

// One screen size and default face to draw. The name becomes both the test's suffix and the start
// of its picture file names.
struct ScreenCase {
    int width, height, sex;
    const char* name;
};

class EditorScreen : public ::testing::TestWithParam<ScreenCase> {};

// Draws the editor, copies the screen, saves by tapping the button, and compares the resulting
// capture with the matching square of the screen copy. The two come from different cameras, so
// agreement shows that the saved picture is what the user saw.
TEST_P(EditorScreen, ShowsTheDefaultFaceInTheDrawingAreaAsTheCaptureSeesIt) {
    const ScreenCase& c = GetParam();
    // Built before the parameters are set, because its constructor clears GameParams and would
    // wipe them.
    test::EditorWorld world(c.width, c.height);
    GameParams::Sex_ = c.sex;
    GameParams::SetCurSaveInfo(-1);
    GameWnd wnd;
    wnd.Open();
    // Windows, cameras and renderer advance only with frames; thirty of them are 480 ms of engine
    // time for the window to open and draw.
    world.Frames(30);
    // A copy of the pixels, so the frames run for the tap below do not alter what is compared
    // later.
    const eng::Texture screen = eng::RenderTarget::Screen().ToTexture();
    ASSERT_EQ(screen.Width(), c.width);
    Keep(screen, std::string(c.name) + ".png");

    // In screen pixels: its origin is what turns a capture coordinate into a screen coordinate
    // further down.
    const eng::IntRect rect = wnd.CaptureRect();
    EXPECT_EQ(rect.width, rect.height);
    EXPECT_LE(rect.x + rect.width, c.width);
    // The face's skin at the middle of the head, on screen.
    const eng::Color32 skin = screen.GetPixel(rect.x + rect.width / 2, rect.y + rect.height * 43 / 100);
    EXPECT_GT(skin.r, 200);
    EXPECT_GT(skin.r, skin.b);

    // The tap steps frames itself through the hook the fixture sets; the three that follow give
    // the capture time to finish.
    world.touch.Tap(*wnd.SaveBtn_);
    world.Frames(3);
    const eng::Texture& shot = world.capture->screenShot;
    ASSERT_EQ(shot.Width(), rect.width);
    Keep(shot, std::string(c.name) + "-capture.png");
    // The capture holds the same pixels as the screen's drawing area (no frame, no buttons).
    // The back and forward buttons lie over the area on screen; their squares are not compared.
    const float sf = world.stage.ContentScale();
    // Takes capture coordinates and adds the rectangle's origin before comparing, since the button
    // corners are in screen pixels. Both edges are inclusive.
    auto underButton = [&](int x, int y) {
        for (const tk::Element* button : {wnd.BackBtn_.Get(), wnd.ForwardBtn_.Get()}) {
            // LocalToGlobal answers in UI units, and the content scale turns them into pixels. The
            // element's origin and its size give two opposite corners.
            const tk::Vec2 from = button->LocalToGlobal({0, 0}) * sf;
            const tk::Vec2 to = button->LocalToGlobal(button->Size()) * sf;
            const float sx = static_cast<float>(rect.x + x), sy = static_cast<float>(rect.y + y);
            if (sx >= from.x && sx <= to.x && sy >= from.y && sy <= to.y)
                return true;
        }
        return false;
    };
    int differing = 0;
    // Every seventh pixel in both directions is enough to notice a shift or a missing layer, at
    // about 1/49 of the reads.
    for (int y = 0; y < shot.Height(); y += 7)
        for (int x = 0; x < shot.Width(); x += 7) {
            if (underButton(x, y))
                continue;
            const eng::Color32 a = shot.GetPixel(x, y);
            const eng::Color32 b = screen.GetPixel(rect.x + x, rect.y + y);
            // The three channel differences are summed, so a pixel may be off by 8 in each
            // channel, 24 together, and still match; 25 counts as different. Alpha is not
            // compared.
            if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 24)
                ++differing;
        }
    // Adding 6 rounds the division up to the number of loop steps: a width of 600 gives 606 / 7 =
    // 86, the last at x = 595. Points under the buttons are skipped above but remain in this
    // total, so the limit is a twentieth of the whole grid.
    const int samples = ((shot.Width() + 6) / 7) * ((shot.Height() + 6) / 7);
    EXPECT_LT(differing, samples / 20) << "only the rounded corners of the frame differ";
    // A thumbnail that cannot be read is merely not kept, while a missing path makes value() throw
    // and fails the test.
    if (auto thumb = eng::PngCodec::ReadFile(GameParams::ThumbnailPath(*GameParams::CurSaveInfo_).value()))
        Keep(*thumb, std::string(c.name) + "-thumbnail.png");
}

// The sizes differ in shape as well as in scale: 2340 / 1080 is about 2.17, 1280 / 720 about 1.78.
// The names must be unique and limited to letters, digits and underscores, as the test framework
// requires.
INSTANTIATE_TEST_SUITE_P(Screens, EditorScreen,
                         ::testing::Values(ScreenCase{1080, 2340, 1, "male_1080x2340"},
                                           ScreenCase{720, 1280, 0, "female_720x1280"},
                                           ScreenCase{1080, 2340, 0, "female_1080x2340"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(EditorScreenDialog, ShowsTheUnlockedPartWithItsLayerName) {
    test::EditorWorld world(1080, 2340);
    BuyOkWnd dialog;
    dialog.SetValue(FaceManager::GetSingleDataName("Hat_20"), nullptr);
    dialog.Open();
    world.Frames(30);
    const eng::Texture screen = eng::RenderTarget::Screen().ToTexture();
    Keep(screen, "unlock_dialog.png");
    // Asserted first, because the next check dereferences the window.
    ASSERT_TRUE(dialog.Exist_());
    // Searches the raw text with its colour markup, so the layer name must appear in exactly this
    // colour; a label showing the part's own name would fail.
    EXPECT_NE(
        dialog.Wnd_()->GetChildByPath("_BtmPanel/_DescLab")->Text().find("[color=#6402FE]Headwear[/color]"),
        std::string::npos);
}

} // namespace
} // namespace mivo

namespace mivo {
namespace {

// Faces made in the editor and captured as it saves them: part names and colours by role;
// with MIVO_CAROUSEL_OUT set they become the main window's carousel pictures 轮播图_1.png ...
// 轮播图_10.png.
const char* const CarouselFaces[] = {
    "Bg_5 B.Hair_58 Body_34 Clothes_58 Ear_28 Face_49 Mouth_14 Beard_4 Nose_21 Eye_9 E.Brow_30 Glasses_19 "
    "F.Hair_1 skin=#dea476 hair=#e28b3b eyes=#8b9aa8 lips=#f3a08a cloth=#8a8a4a hat=#a06a45 glasses=#f2efe9 "
    "blush=#e65fb0 bg=#c9b6f0",
    "Bg_5 B.Hair_54 Body_38 Clothes_82 Ear_31 Face_56 Blush_7 Mouth_51 Nose_22 Eye_38 E.Brow_28 F.Hair_89 "
    "skin=#fad3b5 hair=#9b6a42 eyes=#3b2a25 lips=#f08a72 cloth=#e4574c hat=#3fa7a5 glasses=#f38db4 "
    "blush=#e65fb0 bg=#e4f5d8",
    "Bg_1 B.Hair_63 Body_39 Clothes_69 Ear_25 Face_49 Blush_3 Mouth_6 Nose_3 Eye_68 E.Brow_29 Glasses_10 "
    "F.Hair_106 Hat_3 skin=#f5c8a4 hair=#2b2327 eyes=#9a7432 lips=#ec7045 cloth=#b59ce6 hat=#8a8a4a "
    "glasses=#2b2327 blush=#f7a36b bg=#ffd6d1",
    "Bg_33 B.Hair_54 Body_20 Clothes_78 Ear_29 Face_56 Blush_6 Mouth_53 Nose_8 Eye_68 E.Brow_35 F.Hair_85 "
    "Hat_25 skin=#8d5a3b hair=#3b3130 eyes=#8b9aa8 lips=#8e3d62 cloth=#f7f4ef hat=#f59ab8 glasses=#f2668b "
    "blush=#d98fe0 bg=#ffe2cc",
    "Bg_1 B.Hair_60 Body_1 Clothes_56 Ear_18 Face_19 Mouth_59 Beard_27 Nose_4 Eye_57 E.Brow_27 F.Hair_105 "
    "skin=#b67e52 hair=#8e3424 eyes=#3b2a25 lips=#6b4438 cloth=#33313a hat=#7cc0ee glasses=#a98ce3 "
    "blush=#a55a8a bg=#c9b6f0",
    "Bg_8 B.Hair_57 Body_37 Clothes_56 Ear_31 Face_51 Mouth_4 Nose_10 Eye_19 E.Brow_38 F.Hair_20 "
    "skin=#c99160 hair=#f2e6c4 eyes=#2f9ea0 lips=#7e2a3e cloth=#7cc0ee hat=#e4574c glasses=#f5c544 "
    "blush=#f4778a bg=#ffd6d1",
    "Bg_34 B.Hair_58 Body_19 Clothes_50 Ear_31 Face_50 Blush_5 Mouth_57 Beard_31 Nose_21 Eye_7 E.Brow_30 "
    "F.Hair_81 Hat_4 skin=#fad3b5 hair=#7a4a2d eyes=#35508f lips=#f3a08a cloth=#3fa7a5 hat=#7a55b8 "
    "glasses=#f2efe9 blush=#e8473f bg=#fbf3a6",
    "Bg_33 B.Hair_46 Body_19 Clothes_58 Ear_10 Face_51 Mouth_11 Nose_8 Eye_1 E.Brow_31 F.Hair_101 Hat_17 "
    "skin=#dea476 hair=#7a4a2d eyes=#8b9aa8 lips=#d8404f cloth=#34466e hat=#34466e glasses=#f2efe9 "
    "blush=#d98fe0 bg=#cfe8fb",
    "Bg_7 B.Hair_53 Body_39 Clothes_81 Ear_28 Face_55 Blush_2 Mouth_13 Nose_3 Eye_33 E.Brow_37 F.Hair_89 "
    "skin=#6b4029 hair=#8e3424 eyes=#4a8fd8 lips=#6b4438 cloth=#5fb277 hat=#93384a glasses=#f28a72 "
    "blush=#f4778a bg=#d6f3f1",
    "Bg_8 B.Hair_32 Body_41 Clothes_77 Ear_27 Face_51 Blush_10 Mouth_38 Nose_9 Eye_48 E.Brow_33 Glasses_21 "
    "F.Hair_51 skin=#c99160 hair=#cf6a2c eyes=#8d6bd8 lips=#6b4438 cloth=#f4e6c9 hat=#5d7fb8 glasses=#7a4a2a "
    "blush=#c0604a bg=#ffd6d1",
};

// Builds each face from its line of words, opens it as the only saved face and captures it. Words
// with an equals sign set a colour, the others name a part. Without an output folder only the
// first face is made, which keeps an ordinary run short; with one, all are made and written.
TEST(EditorCarousel, FacesMadeInTheEditorCaptureAt600PixelsOnA600PixelWideScreen) {
    const char* out = std::getenv("MIVO_CAROUSEL_OUT");
    const bool all = out != nullptr && *out != '\0';
    int made = 0;
    for (const char* names : CarouselFaces) {
        // Counted at the top, so it is 1 for the first face; the early stop, the scale rule and
        // the file names rely on that.
        ++made;
        if (!all && made > 1)
            break;
        // A new world for each face, so no window or parameter carries over. At this scale 600
        // pixels are 750 UI units.
        test::EditorWorld world(600, 1300); // 0.8 pixels per UI unit: the drawing area is 600 pixels
        auto face = std::make_shared<SaveInfo>();
        std::istringstream words(names);
        for (std::string name; words >> name;) {
            if (const auto equals = name.find('='); equals != std::string::npos) {
                // For "skin=#dea476" the sign is at index 4, so the role is "skin" and the value
                // "#dea476". An unknown role or bad colour stops the test and names the word.
                ASSERT_TRUE(face->Colors_.Set(name.substr(0, equals), name.substr(equals + 1))) << name;
                continue;
            }
            const Face* row = FaceManager::GetSingleDataName(name);
            ASSERT_NE(row, nullptr) << name;
            // A row marked 2 leaves the face's sex alone; among the others the last one read
            // decides.
            if (row->Sex_ != 2)
                face->Sex_ = row->Sex_;
            // Some faces get the little adjustments a user would make.
            const float scale = row->FaceLayer_ == 10 && made % 3 == 0 ? 1.1f : 1.0f;
            // Parts start at the row's own position. Only layer 10 is enlarged, to 1.1, and only
            // in faces 3, 6 and 9.
            face->Info_.emplace_back(name, static_cast<float>(row->X_), static_cast<float>(row->Y_), scale);
        }
        GameParams::SaveInfos_ = {face};
        GameParams::Sex_ = face->Sex_;
        // An index into the list assigned just above, so the list must be filled first, and both
        // must be in place before the window opens.
        GameParams::SetCurSaveInfo(0);
        GameWnd wnd;
        wnd.Open();
        world.Frames(30);
        // Called directly instead of through a tap on the save button; the frames after it let the
        // capture happen.
        wnd.MergeImg();
        world.Frames(3);
        const eng::Texture& shot = world.capture->screenShot;
        // The size is asserted before any pixel is read, because GetPixel clamps its coordinates
        // and would return a colour even from a picture that is too small.
        ASSERT_EQ(shot.Width(), 600) << names;
        ASSERT_EQ(shot.Height(), 600);
        EXPECT_EQ(shot.GetPixel(300, 300).a, 255);
        // A point close to the corner, away from the face, where a background that fell short
        // would leave transparency.
        EXPECT_EQ(shot.GetPixel(2, 2).a, 255) << "the background fills the capture";
        if (all)
            eng::PngCodec::WriteFile(std::filesystem::path(out) / ("轮播图_" + std::to_string(made) + ".png"),
                                     shot, eng::PngOptions::Small());
    }
}

} // namespace
} // namespace mivo
