// Frame cost of the renderer at 1080 x 2340: a face of 15 SVG part layers and 30 text labels
// drawn through the stage, the UI camera and the capture camera. A full frame redraws
// everything from cached rasters; a frame in which nothing changed draws nothing.

#include "engine/Camera.h"
#include "engine/Log.h"
#include "engine/PngCodec.h"
#include "engine/RenderTarget.h"
#include "toolkit/Component.h"
#include "toolkit/Image.h"
#include "toolkit/Shape.h"
#include "toolkit/Stage.h"
#include "toolkit/StageRenderer.h"
#include "toolkit/TextField.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int ScreenWidth = 1080;
constexpr int ScreenHeight = 2340;

// One part per face layer, placed roughly where the editor puts them (drawing-area units).
struct Part {
    const char* name;
    float x, y;
};
constexpr Part Parts[] = {
    {"Bg_2", 0, 0},          {"B.Hair_1", 126, 40}, {"Body_1", 96, 320},   {"Clothes_1", 90, 380},
    {"Ear_1", 120, 220},     {"Face_1", 150, 120},  {"Blush_1", 190, 300}, {"Mouth_1", 272, 330},
    {"Beard_1", 240, 340},   {"Nose_1", 277, 290},  {"Eye_1", 190, 230},   {"E.Brow_1", 180, 190},
    {"Glasses_1", 170, 215}, {"F.Hair_1", 137, 60}, {"Hat_1", 150, 10},
};

const char* const Labels[] = {"前发", "后发",    "眼睛",  "眉毛",       "鼻子",
                              "嘴巴", "耳朵",    "脸型",  "腮红",       "胡子",
                              "眼镜", "头饰",    "衣服",  "身体",       "背景",
                              "Hair", "Eyes",    "Brows", "Nose",       "Mouth",
                              "Ears", "Face",    "Blush", "Beard",      "Glasses",
                              "Hat",  "Clothes", "Body",  "Background", "[color=#6402FE]50[/color] coins"};

// The editor's screen: a backdrop, the drawing area scaled to the width, and tab labels.
struct EditorScene {
    EditorScene() {
        eng::LogStream::SetQuiet(true);
        stage.SetScreenSize(ScreenWidth, ScreenHeight);
        cameras.SetScreenSize(ScreenWidth, ScreenHeight);

        auto backdrop = std::make_unique<tk::Shape>();
        backdrop->SetSize(stage.Size());
        backdrop->SetFillColor({0.96f, 0.93f, 0.88f, 1});
        stage.Root().AddChild(std::move(backdrop));

        auto drawing = std::make_unique<tk::Component>();
        drawing->SetSize({600, 600});
        drawing->SetPosition({0, 120});
        drawing->SetScale({1.25f, 1.25f});
        for (const Part& part : Parts) {
            auto image = std::make_unique<tk::Image>();
            image->SetPicture(
                tk::LoadPictureFile(std::string(MIVO_BENCH_ASSETS) + "/UI/Game/" + part.name + ".svg"));
            image->SizeToPicture();
            image->SetPosition({part.x, part.y});
            drawing->AddChild(std::move(image));
        }
        area = stage.Root().AddChild(std::move(drawing));

        for (int i = 0; i < 30; ++i) {
            auto label = std::make_unique<tk::TextField>();
            label->SetText(Labels[i]);
            label->SetFontSize(28);
            label->SetSize({140, 44});
            label->SetPosition(
                {10.0f + static_cast<float>(i % 5) * 148, 900.0f + static_cast<float>(i / 5) * 60});
            tk::TextField* added = stage.Root().AddChild(std::move(label));
            if (i == 0)
                moving = added;
        }
        // Warm-up: every raster and layout is made once, as after the first frame of the app.
        eng::Camera::RenderAll();
        moving->SetX(moving->X() + 1);
        eng::Camera::RenderAll();
        // MIVO_BENCH_SHOT=file.png writes the benchmarked screen, to see what is measured.
        if (const char* shot = std::getenv("MIVO_BENCH_SHOT"))
            eng::PngCodec::WriteFile(shot, eng::RenderTarget::Screen().ToTexture());
    }

    tk::Stage stage;
    tk::UICameras cameras;
    tk::StageRenderer renderer{stage};
    tk::Component* area = nullptr;
    tk::TextField* moving = nullptr;
};

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// The figures of the last run of each benchmark, printed with their targets at the end.
struct Figure {
    std::string what;
    double median;
    std::size_t frames;
    double target;
};
std::vector<Figure>& Figures() {
    static std::vector<Figure> figures;
    return figures;
}

void Report(benchmark::State& state, const char* what, std::vector<double>& ms, double target) {
    const double median = Median(ms);
    state.counters["median_ms"] = median;
    state.counters["target_ms"] = target;
    auto& figures = Figures();
    auto it = std::find_if(figures.begin(), figures.end(), [&](const Figure& f) { return f.what == what; });
    if (it == figures.end())
        figures.push_back({what, median, ms.size(), target});
    else
        *it = {what, median, ms.size(), target};
}

void FullFrame(benchmark::State& state) {
    EditorScene scene;
    std::vector<double> ms;
    float dx = 1;
    for (auto _ : state) {
        // One label moves by a unit: the stage is dirty and both cameras redraw everything.
        scene.moving->SetX(scene.moving->X() + dx);
        dx = -dx;
        const auto start = std::chrono::steady_clock::now();
        eng::Camera::RenderAll();
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        ms.push_back(took.count());
        state.SetIterationTime(took.count() / 1000);
    }
    state.counters["blits"] = scene.renderer.LastStats().blits;
    state.counters["text_blits"] = scene.renderer.LastStats().textBlits;
    Report(state, "full frame 1080x2340, 15 SVG parts + 30 labels", ms, 8.0);
}
BENCHMARK(FullFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);

void FullFrameUICameraOnly(benchmark::State& state) {
    EditorScene scene;
    scene.cameras.capture.SetEnabled(false);
    std::vector<double> ms;
    float dx = 1;
    for (auto _ : state) {
        scene.moving->SetX(scene.moving->X() + dx);
        dx = -dx;
        const auto start = std::chrono::steady_clock::now();
        eng::Camera::RenderAll();
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        ms.push_back(took.count());
        state.SetIterationTime(took.count() / 1000);
    }
    Report(state, "full frame, UI camera only (capture camera idle)", ms, 8.0);
}
BENCHMARK(FullFrameUICameraOnly)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);

void UnchangedFrame(benchmark::State& state) {
    EditorScene scene;
    eng::Camera::RenderAll();
    std::vector<double> ms;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        eng::Camera::RenderAll();
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        ms.push_back(took.count());
        state.SetIterationTime(took.count() / 1000);
    }
    Report(state, "frame in which nothing changed", ms, 0.2);
}
BENCHMARK(UnchangedFrame)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(0.5);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    bool allMet = true;
    for (const Figure& f : Figures()) {
        const bool met = f.median <= f.target;
        allMet = allMet && met;
        std::printf("%-52s median %8.4f ms over %7zu frames   target <= %.1f ms   %s\n", f.what.c_str(),
                    f.median, f.frames, f.target, met ? "met" : "MISSED");
    }
    // Missed targets are reported above; the run itself still succeeds on slower machines.
    (void)allMet;
    return 0;
}
