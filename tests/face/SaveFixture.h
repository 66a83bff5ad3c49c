#pragma once

#include "core/AppParam.h"
#include "core/MessageCenter.h"
#include "data/LgeMgr.h"
#include "data/LocalisedText.h"
#include "data/MutilLge.h"
#include "engine/Camera.h"
#include "engine/Log.h"
#include "engine/RenderTarget.h"
#include "engine/Texture.h"
#include "face/Capture.h"
#include "face/GameParams.h"
#include "platform/DesktopUtils.h"
#include "platform/SDKUtils.h"
#include "tests/support/BusRecorder.h"
#include "tests/support/ScopedOverride.h"
#include "tests/support/SteppedEngine.h"
#include "tests/support/TouchSimulator.h"
#include "toolkit/Component.h"
#include "toolkit/Packages.h"
#include "toolkit/Stage.h"
#include "toolkit/StageRenderer.h"
#include "ui/UIRoot.h"

#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace mivo::test {

/// The desktop bridge with the share sheet replaced by a record of what it was asked to share.
class SharingBridge : public DesktopUtils {
public:
    void SharePhoto(const std::string& content) override { shares.push_back(content); }
    std::vector<std::string> shares;
};

/// What the save and history windows run on: a stepped engine with the UI stage, its UI and
/// capture cameras and renderer, the bus with a recorder for the messages the windows send,
/// the window root ticked every frame, the capture component, and the desktop bridge writing
/// into the test's own album folder.
class SaveFixture : public ::testing::Test {
protected:
    static constexpr int ScreenWidth = 1080;
    static constexpr int ScreenHeight = 2340;

    SaveFixture() {
        eng::LogStream::SetQuiet(true);
        InstallTextLocaliser();
        GameParams::Clear();
        stage.SetScreenSize(ScreenWidth, ScreenHeight);
        stage.Attach(engine.GetPlayer());
        cameras.SetScreenSize(ScreenWidth, ScreenHeight);
        eng::RenderTarget::Screen().Resize(ScreenWidth, ScreenHeight);
        renderer = std::make_unique<tk::StageRenderer>(stage);
        renderStep_ = eng::Camera::InstallRenderStep(engine.GetPlayer());
        AppParam::SetScreen(ScreenWidth, ScreenHeight, 0);
        root.InitMgr();
        rootStep_ = engine.GetPlayer().AddStep(eng::FramePhase::Update, [this] { root.OnUpdate(16); });
        eng::GameObject& main = engine.GetScene().CreateObject("main");
        bridge = &main.AddComponent<SharingBridge>();
        SDKUtils::inst = bridge;
        capture = &engine.GetScene().CreateObject("Capture").AddComponent<Capture>();
        capture->SetCamera(&cameras.capture);
        touch.frame = [this] { Frames(1); };
    }
    ~SaveFixture() override {
        engine.GetScene().Clear();
        GameParams::Clear();
        AppParam::Clear();
        LgeMgr::Reset();
        MutilLge::Reset();
        tk::Packages::Clear();
    }

    void Frames(int n) { engine.StepFrames(std::chrono::milliseconds(16), n); }

    /// Runs frames until `done` holds, at most `limit` of them.
    bool FramesUntil(const std::function<bool()>& done, int limit = 300) {
        for (int i = 0; i < limit && !done(); ++i)
            Frames(1);
        return done();
    }

    /// Puts a face into the capture component as the editor leaves it after saving.
    void EditorCaptured(const eng::Texture& face) {
        capture->screenShot = face;
        capture->Bytes_ = face.EncodeToPNG();
        capture->isScreenShot = false;
    }

    static eng::Texture Solid(int width, int height, eng::Color32 color) {
        eng::Texture texture(width, height);
        texture.Fill(color);
        return texture;
    }

    /// The pixel the UI camera drew at the centre of an element.
    eng::Color32 ScreenPixelAt(const tk::Element& element) const {
        const tk::Vec2 centre = element.LocalToGlobal(element.Size() * 0.5f);
        const float sf = stage.ContentScale();
        return eng::RenderTarget::Screen().GetPixel(static_cast<int>(centre.x * sf),
                                                    static_cast<int>(centre.y * sf));
    }

    SteppedEngine engine;
    MessageCenter bus;
    tk::Stage stage;
    tk::UICameras cameras;
    std::unique_ptr<tk::StageRenderer> renderer;
    UIRoot root;
    BusRecorder recorder{MsgID::ShowVideo,  MsgID::ShowInterstitial, MsgID::OpenMain,
                         MsgID::ClosePinlo, MsgID::StartPinlo,       MsgID::PlayClipSound};
    SharingBridge* bridge = nullptr;
    const ScopedOverride<ISDKUtils*> sdkUtils{SDKUtils::inst};
    Capture* capture = nullptr;
    TouchSimulator touch{stage};

private:
    eng::Connection renderStep_;
    eng::Connection rootStep_;
};

} // namespace mivo::test
