#pragma once

#include "engine/RenderTarget.h"
#include "engine/Scene.h"
#include "engine/Texture.h"

#include <filesystem>
#include <optional>
#include <string_view>

namespace eng {
class Camera;
}

namespace mivo {

/// A development tool that photographs what a camera sees: the camera renders into an
/// 800 x 600 target, and each press of the Space key (the named call "KeyDown" with "Space")
/// writes the picture as a PNG named by the milliseconds since 1970 into the streaming-assets
/// folder, "StreamingAssets" in the data folder.
class CropPicture : public eng::Component {
public:
    static constexpr int Width = 800;
    static constexpr int Height = 600;

    /// The camera to photograph through; set before Start.
    eng::Camera* camera = nullptr;

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    bool OnCall(std::string_view name, const eng::CallArg& arg) override;

    /// Photographs on the next frame, as the Space key does.
    void PressSpace() { spaceDown_ = true; }
    /// The folder pictures are written to.
    static std::filesystem::path Folder();
    /// The picture written last, if any.
    const std::optional<std::filesystem::path>& LastFile() const { return lastFile_; }

private:
    eng::RenderTarget renderTexture_;
    eng::Texture texture_;
    bool spaceDown_ = false;
    std::optional<std::filesystem::path> lastFile_;
};

} // namespace mivo
