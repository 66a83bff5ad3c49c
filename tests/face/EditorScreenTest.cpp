// What the editor shows: the default faces drawn on screen at two screen sizes, with the same
// picture in the drawing area as the capture takes. Set MIVO_EDITOR_SHOTS to a folder to keep
// the screens as PNG files.

#include "engine/PngCodec.h"
#include "engine/RenderTarget.h"
#include "face/BuyOkWnd.h"
#include "face/FaceManager.h"
#include "face/GameWnd.h"
#include "tests/face/CarouselFaces.h"
#include "tests/face/EditorFixture.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

namespace mivo {
namespace {

void Keep(const eng::Texture& picture, const std::string& name) {
    // An empty variable counts as unset; otherwise the joined path would be relative and the
    // pictures would land in the working directory.
    if (const char* dir = std::getenv("MIVO_EDITOR_SHOTS"); dir != nullptr && *dir != '\0')
        eng::PngCodec::WriteFile(std::filesystem::path(dir) / name, picture);
}

// The name becomes both the test's suffix and the picture's file name, so it may hold only
// letters, digits and underscores and must differ between cases.
struct ScreenCase {
    int width, height, sex;
    const char* name;
};

class EditorScreen : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(EditorScreen, ShowsTheDefaultFaceInTheDrawingAreaAsTheCaptureSeesIt) {
    const ScreenCase& c = GetParam();
    test::EditorWorld world(c.width, c.height);
    GameParams::Sex_ = c.sex;
    GameParams::SetCurSaveInfo(-1);
    GameWnd wnd;
    wnd.Open();
    // 30 frames of 16 ms give the opening animation 480 ms to finish; an earlier picture could
    // show the window still moving.
    world.Frames(30);
    const eng::Texture screen = eng::RenderTarget::Screen().ToTexture();
    ASSERT_EQ(screen.Width(), c.width);
    Keep(screen, std::string(c.name) + ".png");

    const eng::IntRect rect = wnd.CaptureRect();
    // The capture is square whatever the screen's shape, and must not reach past the right edge,
    // or the pixel reads below would leave the screen.
    EXPECT_EQ(rect.width, rect.height);
    EXPECT_LE(rect.x + rect.width, c.width);
    // The face's skin at the middle of the head, on screen.
    const eng::Color32 skin = screen.GetPixel(rect.x + rect.width / 2, rect.y + rect.height * 43 / 100);
    EXPECT_GT(skin.r, 200);
    EXPECT_GT(skin.r, skin.b);

    world.touch.Tap(*wnd.SaveBtn_);
    world.Frames(3);
    const eng::Texture& shot = world.capture->screenShot;
    ASSERT_EQ(shot.Width(), rect.width);
    Keep(shot, std::string(c.name) + "-capture.png");
    // The capture holds the same pixels as the screen's drawing area (no frame, no buttons).
    // The back and forward buttons lie over the area on screen; their squares are not compared.
    const float sf = world.stage.ContentScale();
    auto underButton = [&](int x, int y) {
        for (const tk::Element* button : {wnd.BackBtn_.Get(), wnd.ForwardBtn_.Get()}) {
            const tk::Vec2 from = button->LocalToGlobal({0, 0}) * sf;
            const tk::Vec2 to = button->LocalToGlobal(button->Size()) * sf;
            // x and y count from the corner of the capture; adding the area's origin turns them
            // into screen pixels.
            const float sx = static_cast<float>(rect.x + x), sy = static_cast<float>(rect.y + y);
            if (sx >= from.x && sx <= to.x && sy >= from.y && sy <= to.y)
                return true;
        }
        return false;
    };
    int differing = 0;
    // Every seventh pixel in both directions is enough for a comparison and keeps the test quick.
    for (int y = 0; y < shot.Height(); y += 7)
        for (int x = 0; x < shot.Width(); x += 7) {
            if (underButton(x, y))
                continue;
            const eng::Color32 a = shot.GetPixel(x, y);
            const eng::Color32 b = screen.GetPixel(rect.x + x, rect.y + y);
            // Adds up the differences of red, green and blue, leaving alpha out. Three channels
            // that are off by 8 each make 24 and still pass as equal.
            if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 24)
                ++differing;
        }
    // Rounds up as the loops do: a width of 600 gives 606 / 7 = 86 columns, at 0 to 595. A 600
    // pixel square has 7396 samples, so fewer than 369 may differ. Points under the buttons are
    // counted here although they are skipped above.
    const int samples = ((shot.Width() + 6) / 7) * ((shot.Height() + 6) / 7);
    EXPECT_LT(differing, samples / 20) << "only the rounded corners of the frame differ";
    // The thumbnail is only kept for viewing; one that can't be read does not fail the test.
    if (auto thumb = eng::PngCodec::ReadFile(GameParams::ThumbnailPath(*GameParams::CurSaveInfo_).value()))
        Keep(*thumb, std::string(c.name) + "-thumbnail.png");
}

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
    ASSERT_TRUE(dialog.Exist_());
    // The text must name the layer as users see it, "Headwear", inside its colour tag, not by the
    // "Hat" of the part's name.
    EXPECT_NE(
        dialog.Wnd_()->GetChildByPath("_BtmPanel/_DescLab")->Text().find("[color=#6402FE]Headwear[/color]"),
        std::string::npos);
}

} // namespace
} // namespace mivo

namespace mivo {
namespace {

TEST(EditorCarousel, FacesMadeInTheEditorCaptureAt600PixelsOnA600PixelWideScreen) {
    const char* out = std::getenv("MIVO_CAROUSEL_OUT");
    // Without the output folder only the first face is made, which keeps a normal run short; with
    // it, all faces are checked and written.
    const bool all = out != nullptr && *out != '\0';
    int made = 0;
    for (const char* names : test::CarouselFaces) {
        // Counts from 1, as ReadCarouselFace expects: it enlarges the eyes when the number divides
        // by 3, so a count from 0 would change other faces.
        ++made;
        if (!all && made > 1)
            break;
        // A new world for each face, so no game parameters or captures carry over.
        test::EditorWorld world(600, 1300); // 0.8 pixels per UI unit: the drawing area is 600 pixels
        auto face = std::make_shared<SaveInfo>();
        ASSERT_TRUE(test::ReadCarouselFace(names, made, *face)) << names;
        // The list is filled first because SetCurSaveInfo(0) picks the face by its index in it.
        GameParams::SaveInfos_ = {face};
        GameParams::Sex_ = face->Sex_;
        GameParams::SetCurSaveInfo(0);
        // Declared after the world and so destroyed before it, while the stage and bus still
        // exist.
        GameWnd wnd;
        wnd.Open();
        world.Frames(30);
        wnd.MergeImg();
        world.Frames(3);
        const eng::Texture& shot = world.capture->screenShot;
        ASSERT_EQ(shot.Width(), 600) << names;
        ASSERT_EQ(shot.Height(), 600);
        // The middle and a point near the corner must both be opaque, so the background has to
        // reach the edges of the capture.
        EXPECT_EQ(shot.GetPixel(300, 300).a, 255);
        EXPECT_EQ(shot.GetPixel(2, 2).a, 255) << "the background fills the capture";
        if (all)
            eng::PngCodec::WriteFile(std::filesystem::path(out) / ("轮播图_" + std::to_string(made) + ".png"),
                                     shot, eng::PngOptions::Small());
    }
}

} // namespace
} // namespace mivo
