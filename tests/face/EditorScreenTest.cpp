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

namespace mivo {
namespace {

void Keep(const eng::Texture& picture, const std::string& name) {
    if (const char* dir = std::getenv("MIVO_EDITOR_SHOTS"); dir != nullptr && *dir != '\0')
        eng::PngCodec::WriteFile(std::filesystem::path(dir) / name, picture);
}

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
    world.Frames(30);
    const eng::Texture screen = eng::RenderTarget::Screen().ToTexture();
    ASSERT_EQ(screen.Width(), c.width);
    Keep(screen, std::string(c.name) + ".png");

    const eng::IntRect rect = wnd.CaptureRect();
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
    int differing = 0;
    for (int y = 0; y < shot.Height(); y += 7)
        for (int x = 0; x < shot.Width(); x += 7) {
            const eng::Color32 a = shot.GetPixel(x, y);
            const eng::Color32 b = screen.GetPixel(rect.x + x, rect.y + y);
            if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 24)
                ++differing;
        }
    const int samples = ((shot.Width() + 6) / 7) * ((shot.Height() + 6) / 7);
    EXPECT_LT(differing, samples / 20) << "only the rounded corners of the frame differ";
    if (auto thumb = eng::PngCodec::ReadFile(GameParams::ThumbnailPath(*GameParams::CurSaveInfo_)))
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
    EXPECT_NE(dialog.Wnd_()->GetChildByPath("_BtmPanel/_DescLab")->Text().find("【"), std::string::npos);
}

} // namespace
} // namespace mivo
