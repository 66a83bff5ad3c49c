#pragma once

#include "engine/Texture.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace eng {

class Camera;
class Player;
class RenderTarget;

/// Something cameras draw: the UI stage, for instance. Drawers are asked in the order they were
/// added.
class CameraDrawer {
public:
    virtual ~CameraDrawer();
    /// Whether what this drawer shows for `camera` changed since it last drew for it.
    virtual bool NeedsRedraw(const Camera& camera) const = 0;
    /// Draws what `camera` sees into `target` (already cleared as the camera asks).
    virtual void Draw(const Camera& camera, RenderTarget& target) = 0;
    /// Called once after every camera of the frame has rendered.
    virtual void EndFrame() {}
};

/// What a camera does to its target before drawing.
enum class CameraClear : std::uint8_t {
    SolidColor, ///< fill with the background colour (which may be transparent)
    Nothing     ///< draw over what is there
};

/// A camera: renders the render layers of its culling mask into its target (the screen or a
/// render target), in depth order with the other cameras, then runs its post-render steps.
/// A camera whose picture did not change since its last render is not redrawn; its target
/// keeps the previous picture.
class Camera {
public:
    /// Layer masks are one bit per render layer 0..31.
    static constexpr std::uint32_t LayerBit(int layer) {
        return layer >= 0 && layer < 32 ? (1u << static_cast<unsigned>(layer)) : 0u;
    }
    static constexpr std::uint32_t Everything = 0xffffffffu;

    explicit Camera(std::string name);
    ~Camera();
    Camera(const Camera&) = delete;
    Camera& operator=(const Camera&) = delete;

    const std::string& Name() const { return name_; }

    /// Render layers this camera draws, one bit per layer.
    std::uint32_t CullingMask() const { return cullingMask_; }
    void SetCullingMask(std::uint32_t mask);
    /// Whether the camera draws render layer `layer`.
    bool Sees(int layer) const { return (cullingMask_ & LayerBit(layer)) != 0; }

    /// The render target of its own, or null when the camera renders to the screen.
    RenderTarget* TargetTexture() const { return target_; }
    void SetTargetTexture(RenderTarget* target);
    /// Where the camera renders: its own target or the screen.
    RenderTarget& Target() const;

    /// Background colour used by CameraClear::SolidColor (straight alpha; alpha 0 is transparent).
    ColorF BackgroundColor() const { return background_; }
    void SetBackgroundColor(ColorF color);
    CameraClear ClearFlags() const { return clear_; }
    void SetClearFlags(CameraClear clear);

    /// Cameras render from the lowest depth up; equal depths in creation order.
    float Depth() const { return depth_; }
    void SetDepth(float depth);

    /// A disabled camera neither renders nor runs its post-render steps.
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);

    /// Adds a step that runs after each render of this camera (with its target as the active
    /// read source); returns a handle for RemovePostRender.
    int AddPostRender(std::function<void(Camera&)> step);
    /// Removes a post-render step; safe to call from inside one.
    void RemovePostRender(int handle);

    /// Grows whenever a setting that changes the picture changes.
    std::uint64_t Revision() const { return revision_; }
    /// Forces a redraw on the next render.
    void Invalidate() { ++revision_; }

    /// The live cameras in render order.
    static std::vector<Camera*> AllCameras();
    /// Grows whenever a camera is created, destroyed, enabled or disabled.
    static std::uint64_t SetRevision();

    /// Adds a drawer every camera draws through; the drawer must be removed before it dies.
    static void AddDrawer(CameraDrawer* drawer);
    static void RemoveDrawer(CameraDrawer* drawer);

    /// Renders every enabled camera in depth order, running each one's post-render steps
    /// right after it, then tells the drawers that the frame is done.
    static void RenderAll();
    /// Hooks RenderAll into the Render phase of a player's frames; returns the step's handle.
    static int InstallRenderStep(Player& player);

private:
    friend class RenderTarget;
    /// Called by a render target that is going away: cameras rendering into it stop.
    static void ForgetTarget(const RenderTarget* target);

    struct PostStep {
        int handle;
        std::function<void(Camera&)> fn;
    };
    void RunPostRender();
    /// The cameras in drawing order (depth, then creation), into `out`.
    static void SortedCameras(std::vector<Camera*>& out);

    std::string name_;
    std::string drawingContext_; // names the camera in the log when its drawing throws
    std::uint32_t cullingMask_ = Everything;
    RenderTarget* target_ = nullptr;
    ColorF background_{0, 0, 0, 1};
    CameraClear clear_ = CameraClear::SolidColor;
    float depth_ = 0;
    bool enabled_ = true;
    std::uint64_t order_;
    std::uint64_t revision_ = 1;
    std::vector<PostStep> postSteps_;
    int nextHandle_ = 1;

    // What the last render left behind, to tell whether the next one can be skipped.
    std::uint64_t renderedRevision_ = 0;
    const RenderTarget* renderedTarget_ = nullptr;
    std::uint64_t renderedTargetRevision_ = 0;
    std::uint64_t renderedSetRevision_ = 0;
};

} // namespace eng
