// Cost of saving a face at 1080 x 2340: the drawing area (1080 x 1080 pixels) moves to the
// capture layer, the capture camera renders it into its transparent target, and its post-render
// step reads the rectangle into a texture and encodes it as PNG.

#include "engine/Camera.h"
#include "engine/Log.h"
#include "engine/PngCodec.h"
#include "engine/Texture.h"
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
#include <string>
#include <vector>

namespace {

constexpr int ScreenWidth = 1080;
constexpr int ScreenHeight = 2340;
constexpr eng::IntRect Area{0, 173, 1080, 1080}; // 120 units down at 1.44 pixels a unit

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
            label->SetText("Label " + std::to_string(i));
            label->SetFontSize(28);
            label->SetSize({140, 44});
            label->SetPosition(
                {10.0f + static_cast<float>(i % 5) * 148, 900.0f + static_cast<float>(i / 5) * 60});
            stage.Root().AddChild(std::move(label));
        }
        // The capture step of the app: after the capture camera rendered, read and encode.
        cameras.capture.AddPostRender([this](eng::Camera&) {
            if (!pending)
                return;
            const auto start = std::chrono::steady_clock::now();
            eng::Texture shot(Area.width, Area.height);
            shot.ReadPixels(Area, 0, 0);
            png = shot.EncodeToPNG();
            encodeMs =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            pending = false;
        });
        eng::Camera::RenderAll();
        Capture(); // warm-up: rasters of the capture size exist, as after the first save
    }

    // One save: to the capture layer, render (both cameras see the change), back to the UI layer.
    void Capture() {
        area->SetRenderLayerDeep(tk::CaptureLayer);
        pending = true;
        eng::Camera::RenderAll();
        area->SetRenderLayerDeep(tk::UILayer);
    }

    tk::Stage stage;
    tk::UICameras cameras;
    tk::StageRenderer renderer{stage};
    tk::Component* area = nullptr;
    bool pending = false;
    std::vector<std::uint8_t> png;
    double encodeMs = 0;
};

struct Figure {
    std::string what;
    double median;
    std::size_t samples;
    double target; // 0: no target, shown for comparison
};
std::vector<Figure>& Figures() {
    static std::vector<Figure> figures;
    return figures;
}
void Report(benchmark::State& state, const std::string& what, std::vector<double> ms, double target) {
    std::sort(ms.begin(), ms.end());
    const double median = ms.empty() ? 0 : ms[ms.size() / 2];
    state.counters["median_ms"] = median;
    if (target > 0)
        state.counters["target_ms"] = target;
    auto& figures = Figures();
    auto it = std::find_if(figures.begin(), figures.end(), [&](const Figure& f) { return f.what == what; });
    if (it == figures.end())
        figures.push_back({what, median, ms.size(), target});
    else
        *it = {what, median, ms.size(), target};
}

void CaptureFrame(benchmark::State& state) {
    EditorScene scene;
    std::vector<double> total, encode;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        scene.Capture();
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        total.push_back(took.count());
        encode.push_back(scene.encodeMs);
        state.SetIterationTime(took.count() / 1000);
    }
    state.counters["png_kb"] = static_cast<double>(scene.png.size()) / 1024;
    Report(state, "capture 1080x1080 through the capture camera + PNG", total, 25);
    Report(state, "  of which readback and PNG encoding", encode, 0);
}
BENCHMARK(CaptureFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);

// The two encoder settings on the captured face, for the choice of the default.
void EncodeSettings(benchmark::State& state) {
    EditorScene scene;
    auto decoded = eng::PngCodec::Decode(scene.png);
    const eng::PngOptions options = state.range(0) == 0 ? eng::PngOptions::Fast() : eng::PngOptions::Small();
    std::vector<double> ms;
    std::size_t bytes = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        bytes = eng::PngCodec::Encode(*decoded, options).size();
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        ms.push_back(took.count());
        state.SetIterationTime(took.count() / 1000);
    }
    state.counters["png_kb"] = static_cast<double>(bytes) / 1024;
    Report(state,
           std::string(state.range(0) == 0 ? "  PNG 1080x1080, level 1, no filters"
                                           : "  PNG 1080x1080, level 6, adaptive") +
               " (" + std::to_string(bytes / 1024) + " KB)",
           ms, 0);
}
BENCHMARK(EncodeSettings)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const Figure& f : Figures()) {
        if (f.target > 0)
            std::printf("%-56s median %8.3f ms over %5zu captures   target <= %.0f ms   %s\n", f.what.c_str(),
                        f.median, f.samples, f.target, f.median <= f.target ? "met" : "MISSED");
        else
            std::printf("%-56s median %8.3f ms\n", f.what.c_str(), f.median);
    }
    return 0;
}
