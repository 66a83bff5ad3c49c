/*
 * Registers itself with the engine as a camera drawer, repaints the stage into a camera's target
 * on demand, and sets up the two UI cameras. Draw keeps a list of the cameras whose last picture
 * was empty, and NeedsRedraw reads it to skip repeated blank draws. The cameras share the stage's
 * one dirty flag, so it is cleared in EndFrame and not after a single camera's draw.
 */
#include "toolkit/StageRenderer.h"

#include "toolkit/Stage.h"

#include <algorithm>

namespace tk {

StageRenderer::StageRenderer(Stage& stage, PictureCache& cache, Fonts& fonts)
    : stage_(stage), cache_(cache), fonts_(fonts) {
    eng::Camera::AddDrawer(this);
}

StageRenderer::~StageRenderer() {
    eng::Camera::RemoveDrawer(this);
}

bool StageRenderer::NeedsRedraw(const eng::Camera& camera) const {
    if (!stage_.IsDirty())
        return false;
    // A camera of layers where nothing is shown (the capture camera, mostly) keeps the empty
    // picture it drew last instead of clearing a whole screen again for nothing.
    return stage_.ShowsOnLayers(camera.CullingMask()) || !DrewEmpty(camera);
}

bool StageRenderer::DrewEmpty(const eng::Camera& camera) const {
    return std::find(emptyCameras_.begin(), emptyCameras_.end(), &camera) != emptyCameras_.end();
}

void StageRenderer::Draw(const eng::Camera& camera, eng::RenderTarget& target) {
    if (target.Empty())
        return;
    const bool empty = !stage_.ShowsOnLayers(camera.CullingMask());
    // The check keeps a camera in the list at most once. A camera that shows something again
    // leaves it, so its next empty frame is drawn once to wipe the old picture.
    if (empty && !DrewEmpty(camera))
        emptyCameras_.push_back(&camera);
    else if (!empty)
        std::erase(emptyCameras_, &camera);
    CairoPainter painter(target, stage_.ContentScale(), cache_, fonts_);
    stage_.Paint(painter, camera.CullingMask());
    lastStats_ = painter.GetStats();
    ++draws_;
}

void StageRenderer::EndFrame() {
    stage_.ClearDirty();
}

UICameras::UICameras() {
    capture.SetCullingMask(eng::Camera::LayerBit(CaptureLayer));
    capture.SetTargetTexture(&captureTarget);
    capture.SetBackgroundColor({0, 0, 0, 0});
    capture.SetDepth(-1);
    ui.SetCullingMask(eng::Camera::LayerBit(CaptureLayer) | eng::Camera::LayerBit(UILayer));
    ui.SetBackgroundColor({0, 0, 0, 1});
    ui.SetDepth(0);
}

void UICameras::SetScreenSize(int width, int height) {
    eng::RenderTarget::Screen().Resize(width, height);
    captureTarget.Resize(width, height);
}

} // namespace tk
