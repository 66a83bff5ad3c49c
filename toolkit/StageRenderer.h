#pragma once

#include "engine/Camera.h"
#include "engine/RenderTarget.h"
#include "toolkit/CairoPainter.h"

#include <cstdint>
#include <vector>

namespace tk {

class Stage;

/// Render layers of the UI: everything is drawn on UILayer; what is being captured is moved to
/// CaptureLayer, which both the UI camera and the capture camera draw, so the captured part
/// never flickers on screen.
inline constexpr int CaptureLayer = 4;
inline constexpr int UILayer = 5;

/// Draws a stage for every camera through the cairo painter: the elements of the render layers
/// in the camera's culling mask, at the stage's content scale. A frame in which the stage is
/// not dirty and the cameras did not change draws nothing.
class StageRenderer final : public eng::CameraDrawer {
public:
    /// Starts drawing `stage` for every camera; the stage must outlive the renderer.
    explicit StageRenderer(Stage& stage, PictureCache& cache = PictureCache::Shared(),
                           Fonts& fonts = Fonts::Shared());
    ~StageRenderer() override;
    StageRenderer(const StageRenderer&) = delete;
    StageRenderer& operator=(const StageRenderer&) = delete;

    bool NeedsRedraw(const eng::Camera& camera) const override;
    void Draw(const eng::Camera& camera, eng::RenderTarget& target) override;
    void EndFrame() override;

    /// How many camera pictures were drawn so far.
    std::uint64_t Draws() const { return draws_; }
    /// What the painter did in the most recent draw.
    const CairoPainter::Stats& LastStats() const { return lastStats_; }

private:
    // Whether the camera's last picture had nothing on it.
    bool DrewEmpty(const eng::Camera& camera) const;

    Stage& stage_;
    PictureCache& cache_;
    Fonts& fonts_;
    std::uint64_t draws_ = 0;
    CairoPainter::Stats lastStats_;
    std::vector<const eng::Camera*> emptyCameras_;
};

/// The two cameras of the app: the UI camera draws layers 4 and 5 onto the screen over an
/// opaque background; the capture camera draws only layer 4 into a transparent target of the
/// screen's size, before the UI camera.
struct UICameras {
    UICameras();
    /// Sets the screen's size and the capture target's with it.
    void SetScreenSize(int width, int height);

    eng::RenderTarget captureTarget;
    eng::Camera capture{"Capture"};
    eng::Camera ui{"UI"};
};

} // namespace tk
