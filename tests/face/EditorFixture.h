#pragma once

// The editor as the app runs it, without a window: a stepped engine, the bus, a stage of the
// chosen screen size with the UI and capture cameras and the renderer, the window root ticked
// every frame, and the capture component on the capture camera.

#include "core/AppParam.h"
#include "core/MessageCenter.h"
#include "engine/Camera.h"
#include "engine/Player.h"
#include "engine/RenderTarget.h"
#include "face/Capture.h"
#include "face/GameParams.h"
#include "face/GameWnd.h"
#include "face/SaveInfo.h"
#include "tests/support/SteppedEngine.h"
#include "tests/support/TouchSimulator.h"
#include "toolkit/ElementPath.h"
#include "toolkit/Stage.h"
#include "toolkit/StageRenderer.h"
#include "ui/UIRoot.h"

#include <chrono>
#include <memory>

namespace mivo::test {

class EditorWorld {
public:
    explicit EditorWorld(int width = 1080, int height = 2340) {
        GameParams::Clear();
        AppParam::SetScreen(width, height, 0);
        stage.SetScreenSize(width, height);
        stage.Attach(engine.GetPlayer());
        cameras.SetScreenSize(width, height);
        renderStep_ = eng::Camera::InstallRenderStep(engine.GetPlayer());
        root = std::make_unique<UIRoot>();
        root->InitMgr();
        rootStep_ = engine.GetPlayer().AddStep(eng::FramePhase::Update, [this] {
            if (root)
                root->OnUpdate(16);
        });
        capture = &engine.GetScene().CreateObject("Capture").AddComponent<Capture>();
        capture->SetCamera(&cameras.capture);
        touch.frame = [this] { Frames(1); };
    }
    ~EditorWorld() {
        GameParams::Clear();
        AppParam::Clear();
    }
    EditorWorld(const EditorWorld&) = delete;
    EditorWorld& operator=(const EditorWorld&) = delete;

    void Frames(int n) { engine.StepFrames(std::chrono::milliseconds(16), n); }
    /// Opens the editor on `face`, saves it as a user would and returns the capture it took.
    eng::Texture SaveInEditor(const SaveInfo& face) {
        GameParams::SaveInfos_ = {std::make_shared<SaveInfo>(face)};
        GameParams::Sex_ = face.Sex_;
        GameParams::SetCurSaveInfo(0);
        GameWnd wnd;
        wnd.Open();
        Frames(30);
        wnd.MergeImg();
        Frames(3);
        return capture->screenShot;
    }
    /// An element by path below a component (list cells as "#N").
    tk::Element* Find(tk::Component& from, std::string_view path) { return tk::FindElement(from, path); }

    SteppedEngine engine;
    MessageCenter bus;
    tk::Stage stage;
    tk::UICameras cameras;
    tk::StageRenderer renderer{stage};
    std::unique_ptr<UIRoot> root;
    Capture* capture = nullptr;
    TouchSimulator touch{stage};

private:
    eng::Connection renderStep_;
    eng::Connection rootStep_;
};

} // namespace mivo::test
