// Export of the framed face at 1080 x 2340: from the press of the export button until the
// album holds the picture (the frame moves to the capture layer, the capture camera renders
// it, its PNG is taken, and the album file is written).

#include "bench/EditorBenchWorld.h"
#include "core/AppParam.h"
#include "core/MessageCenter.h"
#include "data/LocalisedText.h"
#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/Player.h"
#include "engine/RenderTarget.h"
#include "face/Capture.h"
#include "face/SaveSuccessWnd.h"
#include "face/SaveWnd.h"
#include "platform/DesktopUtils.h"
#include "platform/SDKUtils.h"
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

namespace {

using Clock = std::chrono::steady_clock;

constexpr int ScreenWidth = 1080;
constexpr int ScreenHeight = 2340;
constexpr double ExportTarget = 40;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// A World plus what the save window needs: localised text, the platform utilities and a captured
// face. The member world is built before this constructor's body runs, so the body can use it.
struct SaveScene {
    SaveScene() {
        mivo::InstallTextLocaliser();
        mivo::SDKUtils::inst =
            &world.player->GetScene().CreateObject("main").AddComponent<mivo::DesktopUtils>();
        // The face as the editor captured it: its drawing area, 1080 pixels square.
        eng::Texture face(1080, 1080);
        // A gradient instead of a flat colour. Dividing by 5 keeps the channels within a byte:
        // 1079 / 5 = 215.
        for (int y = 0; y < face.Height(); ++y)
            for (int x = 0; x < face.Width(); ++x)
                face.SetPixel(x, y,
                              {static_cast<std::uint8_t>(x / 5), static_cast<std::uint8_t>(y / 5), 180, 255});
        face.Apply();
        world.capture->screenShot = face;
        // Encoded from the same texture, so the capture's picture and its PNG bytes agree.
        world.capture->Bytes_ = face.EncodeToPNG();
    }
    // Runs before the member world is destroyed, so inst is cleared while the component it points
    // to still exists.
    ~SaveScene() { mivo::SDKUtils::inst = nullptr; }
    void Frames(int n) { world.Frames(n); }

    editorbench::World world{ScreenWidth, ScreenHeight};
};

void ExportFramedFace(benchmark::State& state) {
    SaveScene scene;
    mivo::SaveWnd wnd;
    wnd.Open();
    scene.Frames(30);
    std::vector<double> ms;
    for (auto _ : state) {
        const auto start = Clock::now();
        wnd.OnExport();
        for (int i = 0; i < 10 && wnd.IsSavePhoto_(); ++i)
            scene.Frames(1);
        const double took = Ms(Clock::now() - start);
        ms.push_back(took);
        state.SetIterationTime(took / 1000);
        state.PauseTiming();
        if (wnd.SaveSuccessWnd_() != nullptr)
            wnd.SaveSuccessWnd_()->Close();
        scene.Frames(20);
        state.ResumeTiming();
    }
    benchfig::Report(state, "export of the framed face, 1080x1080, press to album file", ms, ExportTarget);
}
BENCHMARK(ExportFramedFace)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char** argv) {
    return benchfig::Main(argc, argv);
}
