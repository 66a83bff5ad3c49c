/*
 * Renders frames with a drawer that writes each call into a log, then compares the log with the
 * expected sequence. In a frame, Camera::RenderAll goes through the enabled cameras by depth,
 * draws those whose picture may have changed, runs each one's post-render steps right after it and
 * finally tells the drawer that the frame is over. Cameras and drawers are found through Camera
 * itself rather than passed in, so whatever is alive or registered takes part. A post-render step
 * stays attached through its Connection, which is why the tests keep those in named variables.
 */
#include "engine/Camera.h"

#include "engine/Connection.h"
#include "engine/Log.h"
#include "engine/Player.h"
#include "engine/RenderTarget.h"

#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>

namespace {

using eng::Camera;
using eng::RenderTarget;

// Fills the target with one colour per culling mask and logs every call.
class RecordingDrawer final : public eng::CameraDrawer {
public:
    RecordingDrawer() { Camera::AddDrawer(this); }
    // One flag serves all cameras. It starts out true so that the first frame draws, and it is
    // cleared in EndFrame rather than in Draw, so that every camera of a frame gets the same
    // answer.
    bool NeedsRedraw(const Camera&) const override { return dirty; }
    void Draw(const Camera& camera, RenderTarget& target) override {
        // Logged before the throw, so a draw that fails still shows up in the sequence.
        log.push_back("draw " + camera.Name());
        if (throwOn == camera.Name())
            throw std::runtime_error("broken");
        target.Data()[0] = camera.CullingMask();
    }
    void EndFrame() override {
        // Appears once per completed frame, even when no camera drew, so tests can see from it
        // that the frame was closed.
        log.push_back("end");
        dirty = false;
    }
    bool dirty = true;
    std::string throwOn;
    std::vector<std::string> log;
};

// Cameras are locals of the test bodies and so are destroyed before these targets. The other way
// round, a camera would lose its target and be disabled.
struct Fixture : testing::Test {
    Fixture() { eng::LogStream::SetQuiet(true); }
    ~Fixture() override { eng::LogStream::SetQuiet(false); }
    RenderTarget screen{4, 4};
    RenderTarget offscreen{4, 4};
    RecordingDrawer drawer;
};

using CameraRendering = Fixture;

TEST_F(CameraRendering, RendersInDepthOrderAndRunsEachPostRenderRightAfterItsCamera) {
    Camera ui("ui"), capture("capture"), overlay("overlay");
    for (Camera* c : {&ui, &capture, &overlay})
        c->SetTargetTexture(&screen);
    // Overrides the target given in the loop, so that the post-render step can tell this camera's
    // target from the one the others share.
    capture.SetTargetTexture(&offscreen);
    ui.SetDepth(0);
    capture.SetDepth(-1);
    overlay.SetDepth(0); // same depth as ui: creation order decides
    // The step is tied to the camera, not to its drawing: it has to run between "draw capture" and
    // the next camera's draw.
    const eng::Connection capturePost = capture.AddPostRender([&](Camera& c) {
        drawer.log.push_back("post " + c.Name());
        EXPECT_EQ(RenderTarget::Active(), &offscreen) << "its target is the read source";
    });
    const eng::Connection uiPost =
        ui.AddPostRender([&](Camera& c) { drawer.log.push_back("post " + c.Name()); });

    Camera::RenderAll();
    // capture comes first with depth -1 although it was created second. ui and overlay tie at 0
    // and keep their creation order. overlay has no step, so nothing stands between its draw and
    // the end.
    EXPECT_EQ(drawer.log, (std::vector<std::string>{"draw capture", "post capture", "draw ui", "post ui",
                                                    "draw overlay", "end"}));
    EXPECT_EQ(RenderTarget::Active(), nullptr) << "the read source is restored";
}

TEST_F(CameraRendering, SkipsDrawingWhenNothingChangedButStillRunsPostRender) {
    Camera cam("cam");
    cam.SetTargetTexture(&offscreen);
    cam.SetBackgroundColor({1, 0, 0, 1});
    int posts = 0;
    const eng::Connection post = cam.AddPostRender([&](Camera&) { ++posts; });

    Camera::RenderAll();
    // By now EndFrame has cleared the dirty flag and the camera is unchanged, so this frame adds a
    // post-render call but no draw.
    Camera::RenderAll();
    EXPECT_EQ(std::count(drawer.log.begin(), drawer.log.end(), "draw cam"), 1);
    EXPECT_EQ(posts, 2);

    // Each entry is one reason to redraw, applied alone. The changes are not undone, so each
    // starts from the state the earlier ones left.
    struct Change {
        const char* what;
        std::function<void()> apply;
    } changes[] = {
        {"drawer content", [&] { drawer.dirty = true; }},
        {"culling mask", [&] { cam.SetCullingMask(Camera::LayerBit(4)); }},
        {"background",
         [&] {
             cam.SetBackgroundColor({0, 0, 0, 0});
         }},
        {"target content",
         [&] {
             offscreen.Clear({0, 1, 0, 1});
         }},
        {"target size", [&] { offscreen.Resize(8, 8); }},
        {"another camera", [&] { Camera other("other"); }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        drawer.log.clear();
        change.apply();
        Camera::RenderAll();
        // The second frame shows that the redraw settles: a change must cause exactly one draw,
        // neither none nor one per frame. The last entry creates and destroys a camera before
        // rendering, and that alone counts as a change.
        Camera::RenderAll();
        EXPECT_EQ(std::count(drawer.log.begin(), drawer.log.end(), "draw cam"), 1);
    }
}

TEST_F(CameraRendering, ClearsToTheBackgroundIncludingTransparent) {
    Camera cam("cam");
    cam.SetTargetTexture(&offscreen);
    // With no drawer left, only the camera's own clearing can touch the pixels.
    Camera::RemoveDrawer(&drawer);
    // Filling with opaque white first makes a skipped clear visible. A transparent background has
    // to replace the old pixels, not be blended over them, which would leave them white.
    offscreen.Clear({1, 1, 1, 1});
    cam.SetBackgroundColor({0, 0, 0, 0});
    Camera::RenderAll();
    EXPECT_EQ(offscreen.GetPixel(3, 3), (eng::Color32{0, 0, 0, 0}));

    cam.SetClearFlags(eng::CameraClear::Nothing);
    offscreen.Clear({1, 1, 1, 1});
    Camera::RenderAll();
    // Without clearing, the alpha of 1 from the fill survives as 255.
    EXPECT_EQ(offscreen.GetPixel(3, 3).a, 255);
}

TEST_F(CameraRendering, CamerasSharingATargetRedrawTogether) {
    Camera back("back"), front("front");
    back.SetTargetTexture(&screen);
    front.SetTargetTexture(&screen);
    front.SetDepth(1);
    // front keeps what is below it, so its picture is right only if it is drawn again each time
    // back has repainted the target.
    front.SetClearFlags(eng::CameraClear::Nothing);
    Camera::RenderAll();
    // The first frame drew both because everything was new; only what follows is of interest.
    drawer.log.clear();
    back.SetBackgroundColor({0, 0, 1, 1}); // only back changed, but it paints over front's picture
    Camera::RenderAll();
    EXPECT_EQ(drawer.log, (std::vector<std::string>{"draw back", "draw front", "end"}));
    drawer.log.clear();
    Camera::RenderAll();
    EXPECT_EQ(drawer.log, (std::vector<std::string>{"end"})) << "and then both rest";
}

TEST_F(CameraRendering, DisabledCamerasNeitherDrawNorRunPostRender) {
    Camera cam("cam");
    cam.SetTargetTexture(&offscreen);
    int posts = 0;
    const eng::Connection post = cam.AddPostRender([&](Camera&) { ++posts; });
    cam.SetEnabled(false);
    Camera::RenderAll();
    EXPECT_EQ(posts, 0);
    // The frame is still closed for the drawers when no camera takes part.
    EXPECT_EQ(drawer.log, (std::vector<std::string>{"end"}));
    cam.SetEnabled(true);
    Camera::RenderAll();
    EXPECT_EQ(posts, 1);
}

TEST_F(CameraRendering, PostRenderStepsMayDisconnectThemselvesOrDestroyTheirCamera) {
    Camera cam("cam");
    cam.SetTargetTexture(&offscreen);
    int once = 0, always = 0;
    // The step refers to the variable that its own connection is stored in. That works because
    // steps run only during rendering, after the assignment, and it is why this connection is not
    // const.
    eng::Connection onceStep = cam.AddPostRender([&](Camera&) {
        ++once;
        onceStep.Disconnect();
    });
    const eng::Connection alwaysStep = cam.AddPostRender([&](Camera&) { ++always; });

    auto doomed = std::make_unique<Camera>("doomed");
    doomed->SetTargetTexture(&screen);
    int afterDestroyed = 0;
    // The camera goes away while its steps are being run, so the rest of them must be dropped and
    // the camera not touched again. Its connections outlive it and have to report that they are no
    // longer connected.
    const eng::Connection destroying = doomed->AddPostRender([&](Camera&) { doomed.reset(); });
    const eng::Connection later = doomed->AddPostRender([&](Camera&) { ++afterDestroyed; });
    for (int i = 0; i < 3; ++i)
        Camera::RenderAll();
    EXPECT_EQ(once, 1);
    // cam is rendered in all three frames, so neither the step that removed itself nor the
    // destroyed camera disturbs the others.
    EXPECT_EQ(always, 3);
    EXPECT_EQ(doomed, nullptr);
    EXPECT_EQ(afterDestroyed, 0);
    EXPECT_FALSE(later.Connected());
}

TEST_F(CameraRendering, AFailingDrawerIsLoggedAndTheFrameGoesOn) {
    std::vector<std::string> errors;
    eng::Connection listener =
        eng::LogStream::AddListener([&](std::string_view message, std::string_view, eng::LogKind kind) {
            // Filtered by kind, so that other messages do not affect the count.
            if (kind == eng::LogKind::Exception)
                errors.emplace_back(message);
        });
    Camera a("a"), b("b");
    a.SetTargetTexture(&screen);
    b.SetTargetTexture(&offscreen);
    b.SetDepth(1);
    drawer.throwOn = "a";
    EXPECT_NO_THROW(Camera::RenderAll());
    listener.Disconnect();
    // The exception ends only the draw of a: b is still drawn and the frame is still closed.
    EXPECT_EQ(drawer.log, (std::vector<std::string>{"draw a", "draw b", "end"}));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("broken"), std::string::npos);
}

TEST_F(CameraRendering, ARenderStartedFromInsideARenderIsRefusedAndTheFrameGoesOn) {
    std::vector<std::string> asserts;
    eng::Connection listener =
        eng::LogStream::AddListener([&](std::string_view message, std::string_view, eng::LogKind kind) {
            if (kind == eng::LogKind::Assert)
                asserts.emplace_back(message);
        });
    Camera a("a"), b("b");
    a.SetTargetTexture(&screen);
    b.SetTargetTexture(&offscreen);
    b.SetDepth(1);
    int nested = 0;
    const eng::Connection reentering = a.AddPostRender([&](Camera&) {
        // Only the first run tries to nest. The counter lets the later frame, which runs this step
        // again, pass undisturbed.
        if (nested++ == 0)
            Camera::RenderAll();
    });
    Camera::RenderAll();
    listener.Disconnect();
    // The refused inner call leaves no trace here: there is no second draw and no early "end",
    // which would have cleared the dirty flag before b was reached.
    EXPECT_EQ(drawer.log, (std::vector<std::string>{"draw a", "draw b", "end"}));
    ASSERT_EQ(asserts.size(), 1u);
    EXPECT_NE(asserts[0].find("Camera::RenderAll while rendering"), std::string::npos) << asserts[0];

    // Once the frame is over, rendering works again.
    drawer.log.clear();
    // Without this nothing would have changed since the last frame, and the log would hold only
    // "end".
    drawer.dirty = true;
    Camera::RenderAll();
    EXPECT_EQ(drawer.log, (std::vector<std::string>{"draw a", "draw b", "end"}));
}

TEST_F(CameraRendering, ACameraWhoseTargetIsDestroyedStops) {
    Camera cam("cam");
    {
        RenderTarget shortLived(2, 2);
        cam.SetTargetTexture(&shortLived);
    }
    EXPECT_EQ(cam.TargetTexture(), nullptr);
    // A camera without a target renders to the screen, so clearing the pointer alone would make
    // this one start painting there.
    EXPECT_FALSE(cam.Enabled());
    EXPECT_NO_THROW(Camera::RenderAll());
}

TEST_F(CameraRendering, TheRenderStepRunsCamerasInThePlayersRenderPhase) {
    eng::Player player(std::make_unique<eng::ManualClock>());
    Camera cam("cam");
    cam.SetTargetTexture(&offscreen);
    const eng::Connection render = Camera::InstallRenderStep(player);
    std::vector<std::string> order;
    // Registered after the render step and yet first in each frame, which shows that the phase
    // decides the order and not the registration.
    const eng::Connection update =
        player.AddStep(eng::FramePhase::Update, [&] { order.push_back("update"); });
    const eng::Connection camera = cam.AddPostRender([&](Camera&) { order.push_back("camera"); });
    const eng::Connection postRender =
        player.AddStep(eng::FramePhase::PostRender, [&] { order.push_back("post-render"); });
    player.StepFrames(std::chrono::milliseconds(16), 2);
    EXPECT_EQ(order, (std::vector<std::string>{"update", "camera", "post-render", "update", "camera",
                                               "post-render"}));
}

TEST(Camera, LayerMasksHaveOneBitPerLayer) {
    Camera cam("cam");
    EXPECT_TRUE(cam.Sees(0));
    EXPECT_TRUE(cam.Sees(31));
    // Replaces the whole mask, which until now let every layer through.
    cam.SetCullingMask(Camera::LayerBit(4) | Camera::LayerBit(5));
    EXPECT_TRUE(cam.Sees(4));
    EXPECT_TRUE(cam.Sees(5));
    EXPECT_FALSE(cam.Sees(3));
    // Layers run from 0 to 31. Shifting a 32-bit value by 32 or by -1 is undefined, so such
    // numbers have to be answered without a shift.
    EXPECT_FALSE(cam.Sees(32));
    EXPECT_FALSE(cam.Sees(-1));
    EXPECT_EQ(cam.Target().Width(), RenderTarget::Screen().Width()) << "no target: the screen";
}

} // namespace
