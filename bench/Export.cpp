// Export from the save window at 1080 x 2340: from the press of the export button until the
// album holds the file (the face drawn off screen from its parts at the chosen size, with the
// watermark, encoded, and written), at 1024 and 2048 pixels as PNG and at 1024 as SVG. Also the
// off-screen drawing alone, the way a batch renderer calls it: 512-pixel PNG faces on one core
// and on every core.

#include "EditorBenchWorld.h"
#include "data/LocalisedText.h"
#include "face/FaceRenderer.h"
#include "face/SaveSuccessWnd.h"
#include "face/SaveWnd.h"
#include "platform/DesktopUtils.h"
#include "platform/SDKUtils.h"

#include <atomic>
#include <thread>

namespace {

using editorbench::Clock;
using editorbench::MsSince;

// A face with colours of its own, as a user leaves it after a few choices.
std::shared_ptr<mivo::SaveInfo> BenchFace() {
    auto face = std::make_shared<mivo::SaveInfo>(1);
    for (const auto& [role, color] : {std::pair{"skin", "#c99160"}, std::pair{"hair", "#8e3424"},
                                      std::pair{"cloth", "#3fa7a5"}, std::pair{"bg", "#ffd6d1"}})
        face->Colors_.Set(role, color);
    return face;
}

// The desktop album, noting when the file is in place: the export's figure ends there, not
// with the confirmation window that opens after it.
class TimedAlbum : public mivo::DesktopUtils {
public:
    bool SaveImagesToPhoto(std::span<const std::uint8_t> bytes, mivo::AlbumFormat format) override {
        const bool saved = DesktopUtils::SaveImagesToPhoto(bytes, format);
        written = Clock::now();
        return saved;
    }
    using DesktopUtils::SaveImagesToPhoto;
    Clock::time_point written;
};

void ExportFromTheSaveWindow(benchmark::State& state, int size, mivo::AlbumFormat format, const char* what,
                             double target) {
    editorbench::World world;
    mivo::InstallTextLocaliser();
    auto& album = world.player->GetScene().CreateObject("main").AddComponent<TimedAlbum>();
    mivo::SDKUtils::inst = &album;
    world.capture->screenShot = eng::Texture(1080, 1080);
    world.capture->Bytes_ = world.capture->screenShot.EncodeToPNG();
    mivo::GameParams::CurSaveInfo_ = BenchFace();
    {
        mivo::SaveWnd wnd;
        wnd.Open();
        world.Frames(30);
        wnd.SetExportSize(size);
        wnd.SetExportFormat(format);
        std::vector<double> ms;
        for (auto _ : state) {
            const auto start = Clock::now();
            wnd.OnExport();
            for (int i = 0; i < 10 && wnd.IsSavePhoto_(); ++i)
                world.Frames(1);
            const double took = std::chrono::duration<double, std::milli>(album.written - start).count();
            ms.push_back(took);
            state.SetIterationTime(took / 1000);
            if (wnd.SaveSuccessWnd_() == nullptr || !wnd.SaveSuccessWnd_()->IsShow_())
                state.SkipWithError("the export did not reach the album");
            state.PauseTiming();
            if (wnd.SaveSuccessWnd_() != nullptr)
                wnd.SaveSuccessWnd_()->Close();
            world.Frames(20);
            state.ResumeTiming();
        }
        benchfig::Report(state, what, ms, target);
    }
    mivo::SDKUtils::inst = nullptr;
}

void ExportPng1024(benchmark::State& state) {
    ExportFromTheSaveWindow(state, 1024, mivo::AlbumFormat::Png, "export 1024 px PNG, press to album file",
                            40);
}
BENCHMARK(ExportPng1024)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

void ExportPng2048(benchmark::State& state) {
    ExportFromTheSaveWindow(state, 2048, mivo::AlbumFormat::Png, "export 2048 px PNG, press to album file",
                            120);
}
BENCHMARK(ExportPng2048)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void ExportSvg(benchmark::State& state) {
    ExportFromTheSaveWindow(state, 1024, mivo::AlbumFormat::Svg, "export SVG, press to album file", 10);
}
BENCHMARK(ExportSvg)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

// The drawing alone, warm caches: what one worker of a batch renderer spends on a face.
template <class Draw> void TimeDrawing(benchmark::State& state, const char* what, Draw draw) {
    editorbench::World world;
    const mivo::FaceRenderer renderer;
    const auto face = BenchFace();
    std::vector<double> ms;
    for (auto _ : state) {
        const auto start = Clock::now();
        benchmark::DoNotOptimize(draw(renderer, *face));
        ms.push_back(MsSince(start));
        state.SetIterationTime(ms.back() / 1000);
    }
    benchfig::Report(state, what, ms, 0);
}

void RenderPng512(benchmark::State& state) {
    TimeDrawing(
        state, "  drawing alone: one 512 px PNG face, one core",
        [](const mivo::FaceRenderer& r, const mivo::SaveInfo& face) { return r.RenderPng(face, {512}); });
}
BENCHMARK(RenderPng512)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

void RenderSvg1024(benchmark::State& state) {
    TimeDrawing(state, "  drawing alone: the SVG document",
                [](const mivo::FaceRenderer& r, const mivo::SaveInfo& face) {
                    return r.RenderSvg(face, {1024, mivo::FaceBackground::Shown, mivo::FaceWatermark::Shown});
                });
}
BENCHMARK(RenderSvg1024)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

// Every core drawing faces at once from one renderer: the shared caches must not serialise them.
void RenderPng512AllCores(benchmark::State& state) {
    editorbench::World world;
    const mivo::FaceRenderer renderer;
    const auto face = BenchFace();
    benchmark::DoNotOptimize(renderer.RenderPng(*face, {512}));
    const unsigned threads = std::max(1u, std::thread::hardware_concurrency());
    constexpr int PerThread = 40;
    std::vector<double> perFace;
    for (auto _ : state) {
        const auto start = Clock::now();
        std::vector<std::thread> workers;
        for (unsigned t = 0; t < threads; ++t)
            workers.emplace_back([&] {
                for (int i = 0; i < PerThread; ++i)
                    benchmark::DoNotOptimize(renderer.RenderPng(*face, {512}));
            });
        for (std::thread& worker : workers)
            worker.join();
        const double took = MsSince(start);
        state.SetIterationTime(took / 1000);
        perFace.push_back(took / (threads * PerThread));
        state.counters["faces_per_s"] = 1000.0 / perFace.back();
    }
    benchfig::Report(state, "  drawing alone: 512 px PNG, all cores, per face", perFace, 0);
}
BENCHMARK(RenderPng512AllCores)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv) {
    return benchfig::Main(argc, argv);
}
