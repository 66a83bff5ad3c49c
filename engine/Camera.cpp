#include "engine/Camera.h"

#include "engine/Log.h"
#include "engine/Player.h"
#include "engine/RenderTarget.h"

#include <algorithm>
#include <fmt/format.h>

namespace eng {

namespace {

struct Registry {
    std::vector<Camera*> cameras; // creation order
    std::vector<CameraDrawer*> drawers;
    std::uint64_t setRevision = 1;
    std::uint64_t nextOrder = 1;
};

// Never destroyed: render targets with static lifetime (the screen) still reach it at exit.
Registry& Reg() {
    static auto* registry = new Registry;
    return *registry;
}

bool IsLive(const Camera* camera) {
    const auto& cams = Reg().cameras;
    return std::find(cams.begin(), cams.end(), camera) != cams.end();
}

} // namespace

CameraDrawer::~CameraDrawer() {
    Camera::RemoveDrawer(this);
}

Camera::Camera(std::string name)
    : name_(std::move(name)), drawingContext_("Camera " + name_ + ": drawing"), order_(Reg().nextOrder++) {
    Reg().cameras.push_back(this);
    ++Reg().setRevision;
}

Camera::~Camera() {
    auto& cams = Reg().cameras;
    cams.erase(std::remove(cams.begin(), cams.end(), this), cams.end());
    ++Reg().setRevision;
}

void Camera::SetCullingMask(std::uint32_t mask) {
    if (mask != cullingMask_) {
        cullingMask_ = mask;
        ++revision_;
    }
}

void Camera::SetTargetTexture(RenderTarget* target) {
    if (target != target_) {
        target_ = target;
        ++revision_;
    }
}

RenderTarget& Camera::Target() const {
    return target_ ? *target_ : RenderTarget::Screen();
}

void Camera::SetBackgroundColor(ColorF color) {
    if (!(color == background_)) {
        background_ = color;
        ++revision_;
    }
}

void Camera::SetClearFlags(CameraClear clear) {
    if (clear != clear_) {
        clear_ = clear;
        ++revision_;
    }
}

void Camera::SetDepth(float depth) {
    if (depth != depth_) {
        depth_ = depth;
        ++revision_;
        ++Reg().setRevision;
    }
}

void Camera::SetEnabled(bool enabled) {
    if (enabled != enabled_) {
        enabled_ = enabled;
        ++revision_;
        ++Reg().setRevision;
    }
}

int Camera::AddPostRender(std::function<void(Camera&)> step) {
    const int handle = nextHandle_++;
    postSteps_.push_back({handle, std::move(step)});
    return handle;
}

void Camera::RemovePostRender(int handle) {
    // Only clear the slot: the list may be being walked right now.
    for (auto& step : postSteps_)
        if (step.handle == handle)
            step.fn = nullptr;
}

void Camera::RunPostRender() {
    for (std::size_t i = 0; i < postSteps_.size(); ++i) {
        if (!postSteps_[i].fn)
            continue;
        auto fn = postSteps_[i].fn; // the step may remove itself or add others
        CallGuarded("Camera " + name_ + ": post-render step", [&] { fn(*this); });
        if (!IsLive(this))
            return;
    }
    std::erase_if(postSteps_, [](const PostStep& s) { return !s.fn; });
}

std::vector<Camera*> Camera::AllCameras() {
    std::vector<Camera*> cams;
    SortedCameras(cams);
    return cams;
}

void Camera::SortedCameras(std::vector<Camera*>& out) {
    out.assign(Reg().cameras.begin(), Reg().cameras.end());
    // Creation order breaks ties of depth, and no two cameras share it, so the plain sort is
    // stable here; it needs no buffer of its own.
    std::sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) {
        return a->depth_ != b->depth_ ? a->depth_ < b->depth_ : a->order_ < b->order_;
    });
}

std::uint64_t Camera::SetRevision() {
    return Reg().setRevision;
}

void Camera::AddDrawer(CameraDrawer* drawer) {
    auto& drawers = Reg().drawers;
    if (drawer && std::find(drawers.begin(), drawers.end(), drawer) == drawers.end())
        drawers.push_back(drawer);
}

void Camera::RemoveDrawer(CameraDrawer* drawer) {
    auto& drawers = Reg().drawers;
    drawers.erase(std::remove(drawers.begin(), drawers.end(), drawer), drawers.end());
}

void Camera::ForgetTarget(const RenderTarget* target) {
    for (Camera* camera : Reg().cameras)
        if (camera->target_ == target) {
            camera->target_ = nullptr;
            camera->enabled_ = false;
            ++camera->revision_;
            LogWarning(fmt::format("Camera {}: its render target was destroyed; the camera is disabled",
                                   camera->name_));
        }
}

void Camera::RenderAll() {
    // The lists of a frame are kept from one frame to the next, so that rendering allocates
    // nothing once they are as long as they get.
    static std::vector<Camera*> order;
    static std::vector<CameraDrawer*> drawers;
    static std::vector<const RenderTarget*> dirtyTargets;
    // A render started from inside a render would reuse those lists under its caller's feet.
    static bool rendering = false;
    if (rendering) {
        ENG_ASSERT(!"Camera::RenderAll while rendering");
        return;
    }
    rendering = true;
    struct Done {
        ~Done() { rendering = false; }
    } done;
    SortedCameras(order);
    const std::uint64_t setRevision = Reg().setRevision;
    drawers.assign(Reg().drawers.begin(), Reg().drawers.end());

    // A target is redrawn as a whole: when any camera that renders into it has a changed
    // picture, every camera on that target renders again in depth order, because the later
    // ones draw over the earlier ones.
    dirtyTargets.clear();
    for (Camera* camera : order) {
        if (!camera->enabled_)
            continue;
        const RenderTarget& target = camera->Target();
        bool changed = camera->renderedRevision_ != camera->revision_ || camera->renderedTarget_ != &target ||
                       camera->renderedTargetRevision_ != target.Revision() ||
                       camera->renderedSetRevision_ != setRevision;
        for (const CameraDrawer* drawer : drawers)
            changed = changed || drawer->NeedsRedraw(*camera);
        if (changed && std::find(dirtyTargets.begin(), dirtyTargets.end(), &target) == dirtyTargets.end())
            dirtyTargets.push_back(&target);
    }

    for (Camera* camera : order) {
        if (!IsLive(camera) || !camera->enabled_)
            continue;
        RenderTarget& target = camera->Target();
        ActiveRenderTarget active(&target);
        if (std::find(dirtyTargets.begin(), dirtyTargets.end(), &target) != dirtyTargets.end()) {
            if (camera->clear_ == CameraClear::SolidColor)
                target.Clear(camera->background_);
            for (CameraDrawer* drawer : drawers)
                if (std::find(Reg().drawers.begin(), Reg().drawers.end(), drawer) != Reg().drawers.end())
                    CallGuarded(camera->drawingContext_, [&] { drawer->Draw(*camera, target); });
            target.MarkChanged();
        }
        camera->RunPostRender();
    }

    for (CameraDrawer* drawer : Reg().drawers)
        CallGuarded("Camera drawer: finishing the frame", [&] { drawer->EndFrame(); });

    for (Camera* camera : order) {
        if (!IsLive(camera))
            continue;
        camera->renderedRevision_ = camera->revision_;
        camera->renderedTarget_ = &camera->Target();
        camera->renderedTargetRevision_ = camera->Target().Revision();
        camera->renderedSetRevision_ = Reg().setRevision;
    }
}

int Camera::InstallRenderStep(Player& player) {
    return player.AddStep(FramePhase::Render, [] { RenderAll(); });
}

} // namespace eng
