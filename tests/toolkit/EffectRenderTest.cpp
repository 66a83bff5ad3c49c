// The flash material and the particle layer: timing of the sweep, what is redrawn when, the
// band drawn only inside the picture's own shape, particles placed from scene space, and
// reference renders of the shine and of a colour burst at two moments.

#include "engine/Log.h"
#include "engine/ParticleAsset.h"
#include "engine/ParticleEffect.h"
#include "engine/RenderTarget.h"
#include "tests/support/ImageCompare.h"
#include "tests/support/RecordingPainter.h"
#include "toolkit/CairoPainter.h"
#include "toolkit/EffectLayer.h"
#include "toolkit/Image.h"
#include "toolkit/Material.h"
#include "toolkit/Stage.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>

namespace {

using eng::RenderTarget;
using eng::Texture;
using mivo::test::CompareImages;
using mivo::test::MatchesReference;

// Builds a flash material with a white band. The main colour has alpha 0 and so adds nothing,
// which leaves the band as the only visible effect. With the defaults a period lasts 6.3 s, 3.3 s
// of sweep and 3 s of rest: 0.9 s is about 27% into the sweep, 2.0 s about 61%, and 4.0 s falls in
// the rest.
std::shared_ptr<tk::Material> Flash(float angle = 135, float width = 0.05f, float loop = 3.3f,
                                    float interval = 3) {
    auto m = std::make_shared<tk::Material>(tk::Material::FlashShader);
    m->SetColor("_FlashColor", {1, 1, 1, 1});
    m->SetColor("_MainColor", {1, 1, 1, 0});
    m->SetFloat("_Angle", angle);
    m->SetFloat("_Width", width);
    m->SetFloat("_LoopTime", loop);
    m->SetFloat("_Interval", interval);
    return m;
}

std::shared_ptr<const tk::Picture> PinkButton() {
    const auto file = std::filesystem::path(MIVO_TEST_ASSETS) / "UI" / "UtilsPkg" / "btn_pink_m.svg";
    auto picture = tk::LoadPictureFile(file.string());
    EXPECT_TRUE(picture);
    return picture;
}

struct EffectRenderTest : testing::Test {
    EffectRenderTest() { eng::LogStream::SetQuiet(true); }
    ~EffectRenderTest() override { eng::LogStream::SetQuiet(false); }

    // Paints on a fixed opaque backdrop, so that two results can be compared pixel by pixel.
    template <class Fn> Texture Paint(int w, int h, float scale, Fn&& fn) {
        RenderTarget target(w, h);
        target.Clear({0.16f, 0.12f, 0.3f, 1});
        {
            // The painter lives in a scope of its own, so it is finished and destroyed before the
            // target is turned into a texture.
            tk::CairoPainter painter(target, scale, cache);
            fn(painter);
        }
        return target.ToTexture();
    }

    // The pink button as the share window shows it, `time` seconds into its shine.
    Texture Button(const tk::Material* material, double time) {
        auto picture = PinkButton();
        return Paint(420, 150, 1, [&](tk::CairoPainter& p) {
            // The picture fills the width and leaves 15 rows of backdrop above and below. The
            // pixels at (2, 17) and (417, 17) are therefore inside this rectangle but in its upper
            // corners, outside the rounded shape.
            const tk::Rect dest{0, 15, 420, 120};
            // A null material draws the picture the ordinary way, which gives the baseline the
            // shining renders are compared with.
            if (material != nullptr)
                p.DrawPictureWithMaterial(*picture, dest, false, false, *material, time);
            else
                p.DrawPicture(*picture, dest);
        });
    }

    tk::PictureCache cache;
};

TEST(Material, TheBandSweepsForItsLoopTimeAndRestsForTheInterval) {
    // A sweep of 2 s and a rest of 3 s repeat every 5 s. Progress is the time within the period
    // divided by 2, so 1 s gives 0.5, and 6 s, which is 1 s into the second period, gives 0.5
    // again. During the rest, as at 2.5 s, it is -1.
    const auto flash = Flash(135, 0.05f, 2, 3);
    struct Case {
        double time;
        float progress;
    };
    for (const Case& c : {Case{0, 0}, Case{1, 0.5f}, Case{1.99, 0.995f}, Case{2.5, -1}, Case{4.99, -1},
                          Case{5, 0}, Case{6, 0.5f}}) {
        SCOPED_TRACE(c.time);
        EXPECT_NEAR(flash->FlashProgress(c.time), c.progress, 1e-3);
    }
    // A loop time of 0 would otherwise mean a division by zero; the negative result stands for no
    // band, as it does during the rest.
    EXPECT_LT(Flash(135, 0.05f, 0, 3)->FlashProgress(0), 0) << "no sweep time, no band";
    EXPECT_EQ(tk::Material().GetFloat("_Angle"), 0) << "missing properties read 0";
}

TEST_F(EffectRenderTest, TheShineLightsOnlyThePictureAndMatchesTheReference) {
    const auto flash = Flash();
    const Texture plain = Button(nullptr, 0);
    const Texture early = Button(flash.get(), 0.9);
    const Texture late = Button(flash.get(), 2.0);
    // Beside the rounded ends the picture is transparent: the band leaves the backdrop alone.
    EXPECT_EQ(early.GetPixel(2, 17), plain.GetPixel(2, 17));
    EXPECT_EQ(late.GetPixel(417, 17), plain.GetPixel(417, 17));
    EXPECT_GT(CompareImages(early, plain).differingPixels, 500) << "the band is on the picture";
    EXPECT_GT(CompareImages(early, late).differingPixels, 500) << "and it moves";
    // At 4.0 s the sweep of 3.3 s is over. Not a single pixel may differ, which also shows that a
    // main colour with alpha 0 leaves the picture alone.
    EXPECT_EQ(CompareImages(Button(flash.get(), 4.0), plain).differingPixels, 0) << "between sweeps";
    EXPECT_TRUE(MatchesReference(early, "render/flash-early.png", 10, 0.5));
    EXPECT_TRUE(MatchesReference(late, "render/flash-late.png", 10, 0.5));
}

TEST_F(EffectRenderTest, TheMainColourIsAddedInsideThePicturesShape) {
    auto tinted = Flash();
    // Alpha 1 switches the added colour on, where Flash leaves it at 0.
    tinted->SetColor("_MainColor", {0.3f, 0.3f, 0.3f, 1});
    const Texture plain = Button(nullptr, 0);
    // Painted during the rest, so the difference comes from the main colour and not from the band.
    const Texture lit = Button(tinted.get(), 4.0);
    EXPECT_EQ(lit.GetPixel(2, 17), plain.GetPixel(2, 17));
    const eng::Color32 inside = lit.GetPixel(210, 100), before = plain.GetPixel(210, 100);
    // 0.3 is about 76 on the scale of 255, so a margin of 40 shows the added colour clearly
    // without asking for an exact value.
    EXPECT_GT(inside.g, before.g + 40);
}

TEST(ImageMaterial, AShiningImageKeepsTheStageRedrawingOnlyWhileTheBandShows) {
    tk::Stage stage;
    auto* image = stage.Root().AddChild(std::make_unique<tk::Image>());
    image->SetSize({100, 40});
    image->SetMaterial(Flash(135, 0.05f, 1, 1));
    int dirtyFrames = 0;
    // 120 steps of 1/60 s cover 2 s: one second of sweep and one second of rest, so about half of
    // the frames are expected to be dirty.
    for (int frame = 0; frame < 120; ++frame) {
        // Cleared before the update, so the flag tells whether this one frame asked for a redraw.
        stage.ClearDirty();
        stage.Update(1.0 / 60);
        dirtyFrames += stage.IsDirty() ? 1 : 0;
    }
    // Two periods of 2 s: the first second of each sweeps, plus one frame after each sweep.
    EXPECT_NEAR(dirtyFrames, 62, 2);
    image->SetMaterial(nullptr);
    // This update takes in the change of material, which may itself mark the stage. The flag is
    // then cleared, and the next update shows whether the image still asks for redraws.
    stage.Update(1.0 / 60);
    stage.ClearDirty();
    stage.Update(1.0 / 60);
    EXPECT_FALSE(stage.IsDirty()) << "the standard way again";
}

TEST(EffectLayer, DrawsSceneParticlesWithYUpAndScaledWithTheirEffect) {
    tk::Stage stage;
    auto* layer = stage.Root().AddChild(std::make_unique<tk::EffectLayer>());
    layer->SetPosition({100, 200});
    // One particle that lives for 1 s, so it is still there after the update of 0.1 s and gives
    // exactly one drawing operation.
    auto asset = eng::ParticleAsset::Parse(eng::Json::parse(R"({"systems": [
        {"burst": 1, "lifetime": 1, "size": 10, "color": "#FF0000", "offset": [5, 10]}]})"),
                                           "test");
    eng::ParticleEffect effect(asset, 1);
    effect.SetParent(layer);
    effect.SetLocalPosition({30, 40, 0});
    // The scale applies to the particle's offset as well as its size: the offset (5, 10) becomes
    // (10, 20), and the size 10 becomes the width of 20 checked below.
    effect.SetLocalScale({2, 2, 1});
    stage.ClearDirty();
    stage.Update(0.1);
    EXPECT_TRUE(stage.IsDirty());

    mivo::test::RecordingPainter painter;
    stage.Paint(painter, ~0u);
    ASSERT_EQ(painter.Ops().size(), 1u);
    // Scene y points up and stage y down, so the layer's origin and the flipped position add up to
    // 100 + 40 and 200 - 60, which is 140 on both axes.
    const tk::Rect at = painter.Ops()[0].StageBounds();
    // Scene (30 + 2 * 5, 40 + 2 * 10) is UI (40, -60) in the layer, at (100, 200) on the stage.
    EXPECT_NEAR(at.x + at.width / 2, 140, 0.01);
    EXPECT_NEAR(at.y + at.height / 2, 140, 0.01);
    EXPECT_NEAR(at.width, 20, 0.01);

    effect.SetParent(nullptr);
    stage.ClearDirty();
    stage.Update(0.1);
    EXPECT_TRUE(stage.IsDirty()) << "one more frame takes the last picture away";
    // The removal has been drawn by now; a layer without effects must not keep the stage
    // redrawing.
    stage.ClearDirty();
    stage.Update(0.1);
    EXPECT_FALSE(stage.IsDirty());
}

TEST_F(EffectRenderTest, AColourBurstMatchesItsReferenceAtTwoMoments) {
    auto asset = eng::ParticleAsset::Load("Effect/Huang");
    ASSERT_TRUE(asset);
    tk::EffectLayer layer;
    layer.SetPosition({150, 150});
    eng::ParticleEffect effect(asset, 20240601);
    // This layer is on no stage, so no stage update moves the effect and the test steps it by
    // hand.
    effect.SetParent(&layer);
    float elapsed = 0;
    auto moment = [&](float until, const char* fixture) {
        // The elapsed time carries over between calls, so the second moment continues the same
        // burst: 6 steps reach 0.1 s and 21 more reach 0.45 s. The small tolerance prevents an
        // extra step when the summed floats end just below the limit.
        for (; elapsed < until - 1e-4f; elapsed += 1.0f / 60)
            effect.Simulate(1.0f / 60);
        const Texture picture = Paint(300, 300, 1, [&](tk::CairoPainter& p) {
            p.Save();
            // Nothing above the layer applies its transform here, so it is applied by hand; it
            // puts the layer's origin in the middle of the 300 x 300 picture.
            p.Transform(layer.LocalTransform());
            layer.Paint(p);
            p.Restore();
        });
        EXPECT_TRUE(MatchesReference(picture, fixture, 12, 0.6)) << fixture;
    };
    moment(0.1f, "render/burst-0.1s.png");
    moment(0.45f, "render/burst-0.45s.png");
}

} // namespace
