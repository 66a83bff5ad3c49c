// Frame cost of the renderer at 1080 x 2340: a face of 15 SVG part layers and 30 text labels
// drawn through the stage, the UI camera and the capture camera. A full frame redraws
// everything from cached rasters; a frame in which nothing changed draws nothing.

#include "EditorScreen.h"
#include "engine/Camera.h"
#include "engine/PngCodec.h"
#include "engine/RenderTarget.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

using editorscreen::Report;
using editorscreen::TimeIteration;

const char* const Labels[] = {"前发", "后发",    "眼睛",  "眉毛",       "鼻子",
                              "嘴巴", "耳朵",    "脸型",  "腮红",       "胡子",
                              "眼镜", "头饰",    "衣服",  "身体",       "背景",
                              "Hair", "Eyes",    "Brows", "Nose",       "Mouth",
                              "Ears", "Face",    "Blush", "Beard",      "Glasses",
                              "Hat",  "Clothes", "Body",  "Background", "[color=#6402FE]50[/color] coins"};
static_assert(std::size(Labels) == static_cast<std::size_t>(editorscreen::LabelCount));

// The editor's screen with its tab labels, drawn once so that every raster and layout exists.
struct EditorScene : editorscreen::EditorScreen {
    EditorScene() : EditorScreen([](int i) { return std::string(Labels[i]); }), moving(labels.front()) {
        // Warm-up: every raster and layout is made once, as after the first frame of the app.
        eng::Camera::RenderAll();
        moving->SetX(moving->X() + 1);
        eng::Camera::RenderAll();
        // MIVO_BENCH_SHOT=file.png writes the benchmarked screen, to see what is measured.
        if (const char* shot = std::getenv("MIVO_BENCH_SHOT"))
            eng::PngCodec::WriteFile(shot, eng::RenderTarget::Screen().ToTexture());
    }

    tk::TextField* moving;
};

// Frames in which one label moves by a unit: the stage is dirty and the cameras redraw everything.
std::vector<double> MovingFrames(benchmark::State& state, EditorScene& scene) {
    std::vector<double> ms;
    float dx = 1;
    for (auto _ : state) {
        scene.moving->SetX(scene.moving->X() + dx);
        dx = -dx;
        TimeIteration(state, ms, [] { eng::Camera::RenderAll(); });
    }
    return ms;
}

void FullFrame(benchmark::State& state) {
    EditorScene scene;
    std::vector<double> ms = MovingFrames(state, scene);
    state.counters["blits"] = scene.renderer.LastStats().blits;
    state.counters["text_blits"] = scene.renderer.LastStats().textBlits;
    Report(state, "full frame 1080x2340, 15 SVG parts + 30 labels", std::move(ms), 8.0);
}
BENCHMARK(FullFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);

void FullFrameUICameraOnly(benchmark::State& state) {
    EditorScene scene;
    scene.cameras.capture.SetEnabled(false);
    Report(state, "full frame, UI camera only (capture camera idle)", MovingFrames(state, scene), 8.0);
}
BENCHMARK(FullFrameUICameraOnly)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);

void UnchangedFrame(benchmark::State& state) {
    EditorScene scene;
    eng::Camera::RenderAll();
    std::vector<double> ms;
    for (auto _ : state)
        TimeIteration(state, ms, [] { eng::Camera::RenderAll(); });
    Report(state, "frame in which nothing changed", std::move(ms), 0.2);
}
BENCHMARK(UnchangedFrame)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(0.5);

} // namespace

int main(int argc, char** argv) {
    return benchfig::Main(argc, argv);
}
