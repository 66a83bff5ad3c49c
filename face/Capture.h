#pragma once

#include "engine/Scene.h"
#include "engine/Texture.h"

#include <cstdint>
#include <vector>

namespace eng {
class Camera;
class RenderTarget;
} // namespace eng

namespace tk {
class Element;
}

namespace mivo {

/// Turns a rectangle of what the capture camera renders (only the capture render layer, on a
/// transparent target of the screen's size) into an image and its PNG bytes. A capture asked
/// for with SetRect is taken right after the camera's next render. The camera only renders
/// while a capture is pending, so that the rest of the time it costs nothing.
class Capture : public eng::Component {
public:
    /// The instance, set when the component is created.
    inline static Capture* inst_ = nullptr;
    /// Name of the capture camera that a Capture without a camera of its own looks for.
    static constexpr const char* CameraName = "Capture";

    Capture() = default;
    ~Capture() override;

    /// The Capture of the current scene, created on an object "Capture" when there is none.
    static Capture* Ensure();

    /// Uses this camera (and its target) instead of looking for the one named "Capture".
    void SetCamera(eng::Camera* camera);

    /// Asks for a capture of `rect` (screen pixels from the top-left corner) during the next
    /// render of the capture camera. Without a camera, nothing is captured and the request
    /// completes at once with an empty image.
    void SetRect(eng::IntRect rect);

    /// The box of a UI element as it lies on the screen, in whole pixels inside it, for SetRect:
    /// where the element really is (its window's animation included), the notch's height added.
    static eng::IntRect ScreenRect(const tk::Element& element);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    eng::Camera* cropCamera = nullptr;
    eng::RenderTarget* renderTexture = nullptr;
    /// A capture is pending.
    bool isScreenShot = false;
    eng::IntRect Rect_;
    /// The last capture.
    eng::Texture screenShot;
    /// screenShot as PNG.
    std::vector<std::uint8_t> Bytes_;

private:
    void Connect();
    void Disconnect();
    void OnCameraRendered();

    int postRender_ = 0;
};

} // namespace mivo
