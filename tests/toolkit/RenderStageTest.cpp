#include "engine/Log.h"
#include "engine/PngCodec.h"
#include "tests/support/ImageCompare.h"
#include "toolkit/Component.h"
#include "toolkit/Image.h"
#include "toolkit/Shape.h"
#include "toolkit/Stage.h"
#include "toolkit/StageRenderer.h"
#include "toolkit/TextField.h"

#include <gtest/gtest.h>

namespace {

using eng::Camera;
using eng::Color32;
using eng::RenderTarget;
using mivo::test::FixturePath;

// A 375 x 812 screen (content scale 0.5) with a backdrop on the UI layer and a drawing area
// that the test moves to the capture layer.
struct StageRendering : testing::Test {
    StageRendering() {
        eng::LogStream::SetQuiet(true);
        stage.SetScreenSize(375, 812);
        cameras.SetScreenSize(375, 812);

        auto backdrop = std::make_unique<tk::Shape>();
        backdrop->SetSize({750, 1624});
        backdrop->SetFillColor({0.9f, 0.9f, 1, 1});
        stage.Root().AddChild(std::move(backdrop));

        auto area = std::make_unique<tk::Component>();
        area->SetPosition({100, 200});
        area->SetSize({400, 300});
        auto face = std::make_unique<tk::Image>();
        face->SetPicture(tk::LoadPictureFile(FixturePath("render/part.svg").string()));
        face->SetSize({400, 300});
        this->face = area->AddChild(std::move(face));
        auto label = std::make_unique<tk::TextField>();
        label->SetText("Mivo");
        label->SetFontSize(60);
        label->SetSize({300, 80});
        label->SetPosition({20, 200});
        area->AddChild(std::move(label));
        this->area = stage.Root().AddChild(std::move(area));
    }
    ~StageRendering() override { eng::LogStream::SetQuiet(false); }

    RenderTarget& Screen() { return RenderTarget::Screen(); }

    tk::Stage stage;
    tk::UICameras cameras;
    tk::StageRenderer renderer{stage};
    tk::Component* area = nullptr;
    tk::Image* face = nullptr;
};

TEST_F(StageRendering, TheUICameraDrawsBothLayersAndTheCaptureCameraOnlyLayerFour) {
    area->SetRenderLayerDeep(tk::CaptureLayer);
    Camera::RenderAll();

    // On screen: the backdrop and the drawing area.
    EXPECT_EQ(Screen().GetPixel(10, 10), (Color32{230, 230, 255, 255}));
    EXPECT_EQ(Screen().GetPixel(150, 120), (Color32{0xf6, 0xc2, 0x8b, 255}))
        << "the face's skin at (300, 240) units";
    // In the capture target: only the drawing area, on transparent.
    const RenderTarget& capture = cameras.captureTarget;
    EXPECT_EQ(capture.Width(), 375);
    EXPECT_EQ(capture.Height(), 812);
    EXPECT_EQ(capture.GetPixel(10, 10), (Color32{0, 0, 0, 0}));
    EXPECT_EQ(capture.GetPixel(150, 120), (Color32{0xf6, 0xc2, 0x8b, 255}));
    EXPECT_EQ(capture.GetPixel(49, 99).a, 0) << "left of and above the area";

    // Back on the UI layer, the capture target is empty again.
    area->SetRenderLayerDeep(tk::UILayer);
    Camera::RenderAll();
    EXPECT_EQ(capture.GetPixel(150, 120).a, 0);
    EXPECT_EQ(Screen().GetPixel(150, 120), (Color32{0xf6, 0xc2, 0x8b, 255}));
}

TEST_F(StageRendering, ACaptureAfterTheCaptureCameraRenderedHoldsTheAreaOnTransparent) {
    area->SetRenderLayerDeep(tk::CaptureLayer);
    // What the app's capture step does: after its camera rendered, read the area's rectangle
    // and encode it.
    std::vector<std::uint8_t> png;
    cameras.capture.AddPostRender([&](Camera&) {
        eng::Texture shot(200, 160);
        ASSERT_TRUE(shot.ReadPixels({50, 100, 200, 160}, 0, 0));
        png = shot.EncodeToPNG();
    });
    Camera::RenderAll();
    auto decoded = eng::PngCodec::Decode(png);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->Width(), 200);
    EXPECT_EQ(decoded->GetPixel(100, 20), (Color32{0xf6, 0xc2, 0x8b, 255}));
    EXPECT_EQ(decoded->GetPixel(0, 0).a, 0) << "the rounded corner leaves the background transparent";
    EXPECT_EQ(decoded->GetPixel(100, 155).a, 0) << "below the face: transparent, not the backdrop";
    EXPECT_TRUE(mivo::test::MatchesReference(*decoded, "render/capture.png", 40, 1.0));
}

TEST_F(StageRendering, NothingIsRedrawnWhileNothingChanges) {
    Camera::RenderAll();
    const auto draws = renderer.Draws();
    EXPECT_EQ(draws, 2u) << "one picture per camera";
    const auto screenRevision = Screen().Revision();
    for (int frame = 0; frame < 5; ++frame)
        Camera::RenderAll();
    EXPECT_EQ(renderer.Draws(), draws);
    EXPECT_EQ(Screen().Revision(), screenRevision);

    // Nothing is on the capture layer: only the UI camera draws the change, and the capture
    // camera keeps its empty picture instead of clearing it again.
    face->SetX(10);
    Camera::RenderAll();
    EXPECT_EQ(renderer.Draws(), draws + 1);
    Camera::RenderAll();
    EXPECT_EQ(renderer.Draws(), draws + 1);

    cameras.ui.SetBackgroundColor({0.2f, 0, 0, 1}); // a camera change redraws its target only
    Camera::RenderAll();
    EXPECT_EQ(renderer.Draws(), draws + 2);

    // With the drawing area on the capture layer both cameras draw every change; once it has
    // left, the capture camera draws once more, to an empty picture, and then rests.
    area->SetRenderLayerDeep(tk::CaptureLayer);
    Camera::RenderAll();
    EXPECT_EQ(renderer.Draws(), draws + 4);
    area->SetRenderLayerDeep(tk::UILayer);
    Camera::RenderAll();
    EXPECT_EQ(renderer.Draws(), draws + 6);
    EXPECT_EQ(cameras.captureTarget.GetPixel(100, 100).a, 0);
    face->SetX(20);
    Camera::RenderAll();
    EXPECT_EQ(renderer.Draws(), draws + 7);
}

TEST_F(StageRendering, StaticPicturesAreComposedFromTheRasterCache) {
    Camera::RenderAll();
    EXPECT_EQ(renderer.LastStats().blits, 1);
    EXPECT_EQ(renderer.LastStats().textBlits, 1);
    face->SetRotation(10);
    Camera::RenderAll();
    EXPECT_EQ(renderer.LastStats().scaledDraws, 1);
}

} // namespace
