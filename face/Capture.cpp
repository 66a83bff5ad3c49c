/*
 * Captures one rectangle of the rendered picture at a time, as a texture and as PNG bytes. SetRect
 * stores the rectangle, raises isScreenShot and enables the crop camera; the post-render callback
 * that Connect registered then reads the pixels, encodes them, and lowers the flag and the camera
 * again. The result is therefore ready only once that camera has rendered.
 */
#include "face/Capture.h"

#include "core/AppParam.h"
#include "engine/Camera.h"
#include "engine/Log.h"
#include "engine/RenderTarget.h"
#include "toolkit/Element.h"
#include "toolkit/Stage.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace mivo {

Capture::~Capture() {
    Disconnect();
    if (inst_ == this)
        inst_ = nullptr;
}

Capture* Capture::Ensure() {
    if (inst_ != nullptr && !inst_->IsDestroyed())
        return inst_;
    eng::Scene* scene = eng::Scene::Current();
    if (scene == nullptr)
        return nullptr;
    eng::GameObject* object = scene->Find(CameraName);
    if (object == nullptr)
        object = &scene->CreateObject(CameraName);
    return &object->GetAddComponent<Capture>();
}

eng::IntRect Capture::ScreenRect(const tk::Element& element) {
    const tk::Stage* stage = element.GetStage();
    const float sf = stage != nullptr ? stage->ContentScale() : AppParam::ScaleFactor();
    const tk::Vec2 topLeft = element.LocalToGlobal({0, 0}) * sf;
    // Subtracting two global points cancels the element's position and leaves its size with the
    // parents' scaling applied.
    const tk::Vec2 size = (element.LocalToGlobal(element.Size()) - element.LocalToGlobal({0, 0})) * sf;
    // Corners round up and sizes round down, each on its own: left 10.4 and width 50.9 give 11 and
    // 50.
    return {static_cast<int>(std::ceil(topLeft.x)),
            static_cast<int>(std::ceil(topLeft.y)) + AppParam::FitHeight,
            static_cast<int>(std::floor(size.x)), static_cast<int>(std::floor(size.y))};
}

void Capture::Awake() {
    inst_ = this;
}

void Capture::Start() {
    if (cropCamera == nullptr)
        Connect();
}

void Capture::OnDestroy() {
    Disconnect();
    if (inst_ == this)
        inst_ = nullptr;
}

void Capture::SetCamera(eng::Camera* camera) {
    // Must come first: it zeroes postRender_, and Connect returns early while that is set. A null
    // camera makes Connect search by name.
    Disconnect();
    cropCamera = camera;
    Connect();
}

void Capture::Connect() {
    if (cropCamera == nullptr) {
        for (eng::Camera* camera : eng::Camera::AllCameras())
            if (camera->Name() == CameraName) {
                cropCamera = camera;
                break;
            }
    }
    // A non-zero postRender_ means the callback is registered, so repeated calls never add a
    // second one.
    if (cropCamera == nullptr || postRender_ != 0)
        return;
    renderTexture = cropCamera->TargetTexture();
    postRender_ = cropCamera->AddPostRender([this](eng::Camera&) { OnCameraRendered(); });
    cropCamera->SetEnabled(isScreenShot);
}

void Capture::Disconnect() {
    if (cropCamera == nullptr)
        return;
    // The camera may be gone already when the scene is torn down after the cameras.
    const auto cameras = eng::Camera::AllCameras();
    if (std::find(cameras.begin(), cameras.end(), cropCamera) != cameras.end() && postRender_ != 0)
        cropCamera->RemovePostRender(postRender_);
    postRender_ = 0;
    cropCamera = nullptr;
    renderTexture = nullptr;
}

void Capture::SetRect(eng::IntRect rect) {
    // Texture rows start at the top, so the rectangle needs no conversion.
    Rect_ = rect;
    if (cropCamera == nullptr)
        Connect();
    // Clears the previous result too, so an old picture is not mistaken for this one.
    if (cropCamera == nullptr) {
        eng::LogError("截图失败：没有截图相机");
        screenShot = eng::Texture();
        Bytes_.clear();
        isScreenShot = false;
        return;
    }
    isScreenShot = true;
    cropCamera->SetEnabled(true);
    cropCamera->Invalidate();
}

void Capture::OnCameraRendered() {
    if (!isScreenShot)
        return;
    // Asks the camera again instead of using renderTexture, which holds the target from the time
    // of Connect.
    eng::RenderTarget* target = cropCamera != nullptr ? cropCamera->TargetTexture() : nullptr;
    const eng::ActiveRenderTarget active(target != nullptr ? target : &eng::RenderTarget::Screen());
    screenShot = eng::Texture(Rect_.width, Rect_.height);
    // Pixels outside the target stay transparent black; with no overlap at all the blank picture
    // is still encoded at the requested size.
    if (!screenShot.Empty() && !screenShot.ReadPixels(Rect_, 0, 0))
        eng::LogError("截图失败：区域不在画面内 " + std::to_string(Rect_.x) + "," + std::to_string(Rect_.y) +
                      " " + std::to_string(Rect_.width) + "x" + std::to_string(Rect_.height));
    screenShot.Apply();
    Bytes_ = screenShot.Empty() ? std::vector<std::uint8_t>() : screenShot.EncodeToPNG();
    isScreenShot = false;
    // Disabling inside the post-render step is fine: the camera has rendered this frame.
    if (cropCamera != nullptr)
        cropCamera->SetEnabled(false);
}

} // namespace mivo
