/*
 * Turns a Space press into a PNG. OnCall and PressSpace only raise a flag; the next Update lowers
 * it, copies the camera's render target into a texture and writes that out. Start has to run
 * first, since it sizes both images and points the camera at the target.
 */
#include "face/CropPicture.h"

#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/Log.h"
#include "engine/PngCodec.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <system_error>

namespace mivo {

std::filesystem::path CropPicture::Folder() {
    return eng::Application::DataPath() / "StreamingAssets";
}

void CropPicture::Start() {
    renderTexture_.Resize(Width, Height);
    texture_.Reinitialize(Width, Height);
    if (camera != nullptr)
        camera->SetTargetTexture(&renderTexture_);
}

void CropPicture::OnDestroy() {
    // The camera holds a raw pointer to a member of this component, so it is detached before that
    // member dies. A target set by other code since Start is left in place.
    if (camera != nullptr && camera->TargetTexture() == &renderTexture_)
        camera->SetTargetTexture(nullptr);
    camera = nullptr;
}

bool CropPicture::OnCall(std::string_view name, const eng::CallArg& arg) {
    if (name != "KeyDown")
        return false;
    if (const auto* key = std::get_if<std::string>(&arg); key != nullptr && *key == "Space")
        spaceDown_ = true;
    // Every "KeyDown" counts as handled, even for a key other than Space.
    return true;
}

void CropPicture::Update() {
    if (!spaceDown_)
        return;
    spaceDown_ = false;
    renderTexture_.CopyTo({0, 0, Width, Height}, texture_, 0, 0);
    texture_.Apply();
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    const double ms = std::chrono::duration<double, std::milli>(since).count();
    char name[64];
    std::snprintf(name, sizeof name, "%.3f.png", ms);
    std::error_code ec;
    std::filesystem::create_directories(Folder(), ec);
    const auto file = Folder() / name;
    if (!eng::PngCodec::WriteFile(file, texture_)) {
        eng::LogError("截图写入失败：" + file.string());
        return;
    }
    lastFile_ = file;
    eng::Log("截图：" + file.string());
}

} // namespace mivo
