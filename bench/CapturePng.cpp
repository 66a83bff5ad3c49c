// Cost of saving a face at 1080 x 2340: the drawing area (1080 x 1080 pixels) moves to the
// capture layer, the capture camera renders it into its transparent target, and its post-render
// step reads the rectangle into a texture and encodes it as PNG.

#include "EditorScreen.h"
#include "engine/Camera.h"
#include "engine/PngCodec.h"
#include "engine/Texture.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace {

using editorscreen::Report;
using editorscreen::TimeIteration;

constexpr eng::IntRect Area{0, 173, 1080, 1080}; // 120 units down at 1.44 pixels a unit

struct EditorScene : editorscreen::EditorScreen {
    EditorScene() : EditorScreen([](int i) { return "Label " + std::to_string(i); }) {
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

    bool pending = false;
    std::vector<std::uint8_t> png;
    double encodeMs = 0;
};

void CaptureFrame(benchmark::State& state) {
    EditorScene scene;
    std::vector<double> total, encode;
    for (auto _ : state) {
        TimeIteration(state, total, [&] { scene.Capture(); });
        encode.push_back(scene.encodeMs);
    }
    state.counters["png_kb"] = static_cast<double>(scene.png.size()) / 1024;
    Report(state, "capture 1080x1080 through the capture camera + PNG", std::move(total), 25);
    Report(state, "  of which readback and PNG encoding", std::move(encode), 0);
}
BENCHMARK(CaptureFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);

// The two encoder settings on the captured face, for the choice of the default.
void EncodeSettings(benchmark::State& state) {
    EditorScene scene;
    auto decoded = eng::PngCodec::Decode(scene.png);
    const eng::PngOptions options = state.range(0) == 0 ? eng::PngOptions::Fast() : eng::PngOptions::Small();
    std::vector<double> ms;
    std::size_t bytes = 0;
    for (auto _ : state)
        TimeIteration(state, ms, [&] { bytes = eng::PngCodec::Encode(*decoded, options).size(); });
    state.counters["png_kb"] = static_cast<double>(bytes) / 1024;
    Report(state,
           std::string(state.range(0) == 0 ? "  PNG 1080x1080, level 1, no filters"
                                           : "  PNG 1080x1080, level 6, adaptive") +
               " (" + std::to_string(bytes / 1024) + " KB)",
           std::move(ms), 0);
}
BENCHMARK(EncodeSettings)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace

int main(int argc, char** argv) {
    return benchfig::Main(argc, argv);
}
