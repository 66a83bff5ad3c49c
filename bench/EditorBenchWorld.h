#pragma once

// The face editor as the app runs it, for benchmarks: a stepped player, the bus, a stage with
// the UI and capture cameras and the renderer, the window root ticked every frame, the capture
// component, and a store in a temporary data folder (the album lies beside it). Figures are collected and
// printed with their targets after the run.

#include "bench/BenchFolder.h"
#include "bench/Figures.h"
#include "core/AppParam.h"
#include "core/MessageCenter.h"
#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/Player.h"
#include "engine/Resources.h"
#include "face/Capture.h"
#include "face/GameParams.h"
#include "toolkit/Stage.h"
#include "toolkit/StageRenderer.h"
#include "ui/UIRoot.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace editorbench {

class World {
public:
    World(int width = 1080, int height = 2340) : dir_(MakeDir()) {
        eng::LogStream::SetQuiet(true);
        eng::Resources::SetRoot(MIVO_BENCH_ASSETS);
        eng::Application::SetDataPath(dir_ / "data");
        eng::Application::SetAlbumPath(dir_ / "album");
        // The folder has to exist before the store opens its file there.
        std::filesystem::create_directories(dir_ / "data");
        store = std::make_unique<eng::KeyValueStore>(dir_ / "data" / "prefs.sqlite3");
        eng::KeyValueStore::SetCurrent(store.get());
        player = std::make_unique<eng::Player>(std::make_unique<eng::ManualClock>());
        bus = std::make_unique<mivo::MessageCenter>();
        mivo::AppParam::SetScreen(width, height, 0);
        stage = std::make_unique<tk::Stage>();
        stage->SetScreenSize(width, height);
        stage->Attach(*player);
        cameras = std::make_unique<tk::UICameras>();
        cameras->SetScreenSize(width, height);
        renderer = std::make_unique<tk::StageRenderer>(*stage);
        eng::Camera::InstallRenderStep(*player);
        root = std::make_unique<mivo::UIRoot>();
        root->InitMgr();
        // The step keeps `this`, which stays valid because World can be neither copied nor moved.
        // The 16 matches the milliseconds that Frames steps, so change both together.
        player->AddStep(eng::FramePhase::Update, [this] { root->OnUpdate(16); });
        capture = &player->GetScene().CreateObject("Capture").AddComponent<mivo::Capture>();
        capture->SetCamera(&cameras->capture);
        mivo::GameParams::Clear();
    }
    // Tears down by hand, since users must go before what they use: the scene's capture component
    // holds a pointer into cameras, and the renderer refers to the stage.
    ~World() {
        mivo::GameParams::Clear();
        player->GetScene().Clear();
        root.reset();
        renderer.reset();
        cameras.reset();
        stage.reset();
        bus.reset();
        player.reset();
        // Unset first, so that the current store never points at a destroyed one.
        eng::KeyValueStore::SetCurrent(nullptr);
        store.reset();
        // The error_code overload reports failure without throwing, which would end the process
        // from a destructor. The store is already closed by now.
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    void Frames(int n) { player->StepFrames(std::chrono::milliseconds(16), n); }
    /// The temporary folder holding the data folder and the album.
    const std::filesystem::path& Dir() const { return dir_; }

    std::unique_ptr<eng::KeyValueStore> store;
    std::unique_ptr<eng::Player> player;
    std::unique_ptr<mivo::MessageCenter> bus;
    std::unique_ptr<tk::Stage> stage;
    std::unique_ptr<tk::UICameras> cameras;
    std::unique_ptr<tk::StageRenderer> renderer;
    std::unique_ptr<mivo::UIRoot> root;
    // Owned by the scene; dangles once the scene is cleared.
    mivo::Capture* capture = nullptr;

private:
    // Static because it runs in the constructor's initialiser list. An empty path stops the run,
    // as the data and album folders would otherwise land in the working directory.
    static std::filesystem::path MakeDir() {
        std::filesystem::path dir = mivo::bench::MakeTempFolder();
        if (dir.empty())
            std::abort();
        return dir;
    }
    std::filesystem::path dir_;
};

using Clock = std::chrono::steady_clock;
inline double MsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

using benchfig::Figure;
using benchfig::Figures;
using benchfig::Main;
using benchfig::Report;

} // namespace editorbench
