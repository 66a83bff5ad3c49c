// Opening the history with 200 saved faces at 1080 x 2340: the first frame (window built,
// cells rendered, thumbnail requests made) and every frame while the thumbnails arrive.

#include "bench/EditorBenchWorld.h"
#include "bench/Figures.h"
#include "core/AppParam.h"
#include "core/MessageCenter.h"
#include "data/LocalisedText.h"
#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/Player.h"
#include "engine/PngCodec.h"
#include "engine/RenderTarget.h"
#include "face/GameParams.h"
#include "face/HistoryWnd.h"
#include "toolkit/List.h"
#include "toolkit/Loader.h"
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
constexpr int Faces = 200;
// Milliseconds, compared with the median of the fifteen openings and, separately, with the run's
// first opening alone.
constexpr double FirstFrameTarget = 100;
// Milliseconds, compared with the median of each opening's longest frame, not with the median of
// all frames.
constexpr double FrameTarget = 16;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// The history's surroundings in a data folder of its own, with 200 saved faces and thumbnails.
struct HistoryScene {
    HistoryScene() {
        mivo::InstallTextLocaliser();
        world.player->GetScene().CreateObject("main");
        for (int i = 0; i < Faces; ++i) {
            auto info = std::make_shared<mivo::SaveInfo>(i % 2);
            // The two numbers run in opposite directions: face 0 gets 1714557600 and 1714600000,
            // face 199 gets 1714557799 and 1714599801.
            info->OrderNumber_ = 1714557600 + i;
            info->TimeNum_ = 1714600000 - i;
            info->Time_ = "2024-05-01 10 00 " + std::to_string(i % 60);
            mivo::GameParams::SaveInfos_.push_back(info);
            eng::Texture thumbnail(200, 200);
            // The index is the red channel, so each thumbnail has its own colour; 199 still fits a
            // byte, while beyond 256 faces the cast would wrap and colours repeat.
            thumbnail.Fill({static_cast<std::uint8_t>(i), 120, 200, 255});
            eng::PngCodec::WriteFile(*mivo::HistoryWnd::ThumbnailFile(*info), thumbnail);
        }
        mivo::GameParams::SaveData();
    }

    // The frame's wall time.
    double Frame() {
        const auto start = Clock::now();
        world.Frames(1);
        return Ms(Clock::now() - start);
    }
    // True once no cell on the stage has an icon loader without a picture. Cells out of view are
    // skipped, since waiting for them could use up the caller's frame limit; a cell with no "icon"
    // child counts as loaded, and so does a list with no shown cells.
    bool AllShownIconsLoaded(const mivo::HistoryWnd& wnd) const {
        for (tk::Component* cell : wnd.List_()->Cells())
            if (cell->IsShownOnStage())
                if (auto* icon = cell->GetChild<tk::Loader>("icon");
                    icon != nullptr && icon->GetPicture() == nullptr)
                    return false;
        return true;
    }

    editorbench::World world{ScreenWidth, ScreenHeight};
};

void OpenHistory(benchmark::State& state) {
    HistoryScene scene;
    std::vector<double> first;
    std::vector<double> worst;
    double coldFirst = -1;
    for (auto _ : state) {
        mivo::HistoryWnd wnd;
        // The window object is built before the clock starts, so the figure covers Open() and the
        // one frame after it.
        const auto start = Clock::now();
        wnd.Open();
        scene.world.Frames(1);
        const double took = Ms(Clock::now() - start);
        // The -1 marks "not yet measured"; no time is negative, so only the first iteration is
        // kept here.
        if (coldFirst < 0)
            coldFirst = took;
        first.push_back(took);
        double longest = 0;
        // The limit of 300 frames ends the wait even if an icon never gets its picture. The extra
        // frame after the loop is timed too, so there is a measurement even when all icons were
        // there at once.
        for (int i = 0; i < 300 && !scene.AllShownIconsLoaded(wnd); ++i)
            longest = std::max(longest, scene.Frame());
        longest = std::max(longest, scene.Frame());
        worst.push_back(longest);
        state.SetIterationTime(took / 1000);
        wnd.Close();
        // These frames run after the close and before the window is destroyed, and count towards
        // no figure.
        for (int i = 0; i < 20; ++i)
            scene.Frame();
    }
    // With 15 samples the p99 index is min(14, 15 * 99 / 100) = 14, the slowest opening, so a slow
    // cold start shows there but hardly moves the median.
    benchfig::Report(state, "history of 200 faces: first frame", first, FirstFrameTarget);
    benchfig::Set(
        {"history of 200 faces: first frame of the run (cold)", coldFirst, coldFirst, 1, FirstFrameTarget});
    benchfig::Report(state, "history: longest frame while thumbnails load", worst, FrameTarget);
}
BENCHMARK(OpenHistory)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);

} // namespace

int main(int argc, char** argv) {
    return benchfig::Main(argc, argv);
}
