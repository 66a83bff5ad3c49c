// A frame of the effects at 1080 x 2340: the share invitation over the main window's backdrop
// with its button shining, nine coins in flight and two particle effects of 200 particles each
// (tumbling confetti and twinkles, the costlier kinds), all moving, so every frame redraws the
// whole screen. A frame is the stage's update (the shine and the particles advance), the coins'
// step and the drawing of both cameras. Coins that land fly again, so the frames measured are
// all steady: no window opens, nothing lands with a pulse. Targets: a median of at most 4 ms and
// no heap allocation per frame once warm.

#include "CountAllocations.h"
#include "EditorScreen.h"
#include "effects/Beizer.h"
#include "engine/Camera.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/ParticleAsset.h"
#include "engine/ParticleEffect.h"
#include "engine/PngCodec.h"
#include "engine/RenderTarget.h"
#include "toolkit/Component.h"
#include "toolkit/EffectLayer.h"
#include "toolkit/Image.h"
#include "toolkit/Loader.h"
#include "toolkit/Material.h"
#include "toolkit/Packages.h"
#include "toolkit/Stage.h"
#include "toolkit/StageRenderer.h"

#include <array>
#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <tuple>
#include <vector>

namespace {

using editorscreen::Report;
using editorscreen::TimeIteration;

// Every allocation of the process is counted; the benchmark reads the count around its loop.
std::uint64_t& allocations = benchalloc::heapAllocations;
double allocationsPerFrame = -1;

constexpr double TargetMedianMs = 4;
constexpr int Coins = 9;
constexpr float FrameSeconds = 1.0f / 60;

// Two effects that keep 200 particles alive: 200 a second, each living a second.
constexpr const char* Confetti = R"({"systems": [{"rate": 200, "max": 200, "duration": 1, "loop": true,
    "lifetime": 1, "speed": [200, 500], "spread": 360, "gravity": [0, -300], "shape": "confetti",
    "flutter": 2, "color": ["#FF8FAB", "#FFC23D", "#9FC7FF", "#3CCB9A"], "size": [16, 28],
    "rotation": [0, 360], "spin": [-240, 240], "alphaOverLife": [[0, 1], [0.8, 1], [1, 0]]}]})";
constexpr const char* Twinkles = R"({"systems": [{"rate": 200, "max": 200, "duration": 1, "loop": true,
    "lifetime": 1, "speed": [40, 160], "spread": 360, "emitShape": {"kind": "circle", "radius": 120},
    "shape": "sparkle", "color": ["#FFFFFF", "#FFE27A"], "size": [12, 30], "rotation": [0, 360],
    "sizeOverLife": [[0, 0], [0.3, 1], [1, 0]]}]})";

struct EffectsScreen {
    EffectsScreen() {
        eng::LogStream::SetQuiet(true);
        stage.SetScreenSize(editorscreen::ScreenWidth, editorscreen::ScreenHeight);
        cameras.SetScreenSize(editorscreen::ScreenWidth, editorscreen::ScreenHeight);
        tk::Packages::Add(std::string(MIVO_BENCH_ASSETS) + "/UI/UtilsPkg");
        tk::Packages::Add(std::string(MIVO_BENCH_ASSETS) + "/UI/NewNumo");
        tk::Packages::Add(std::string(MIVO_BENCH_ASSETS) + "/UI/OtherSystem");

        auto backdrop = std::make_unique<tk::Loader>();
        backdrop->SetSize(stage.Size());
        backdrop->SetFill(tk::LoaderFill::Cover);
        backdrop->SetUrl("ui://UtilsPkg/bg_main");
        stage.Root().AddChild(std::move(backdrop));
        if (auto invitation = tk::Packages::Create("OtherSystem", "ShareFriendWnd")) {
            if (auto* button = invitation->GetChildByPath<tk::Image>("_ShareBtn/bgimg"))
                shine = button;
            stage.Root().AddChild(std::move(invitation));
        }
        if (shine != nullptr) {
            // No pause between sweeps: the band is on the button in every frame measured.
            auto flash = std::make_shared<tk::Material>(tk::Material::FlashShader);
            flash->SetColor("_FlashColor", {1, 1, 1, 1});
            flash->SetColor("_MainColor", {1, 1, 1, 0});
            flash->SetInt("_Angle", 135);
            flash->SetFloat("_Width", 0.05f);
            flash->SetFloat("_LoopTime", 3.3f);
            flash->SetInt("_Interval", 0);
            shine->SetMaterial(flash);
        }

        layer = stage.Root().AddChild(std::make_unique<tk::EffectLayer>());
        int seed = 1;
        for (const auto& [json, x, y] :
             {std::tuple{Confetti, 250.0f, 700.0f}, std::tuple{Twinkles, 500.0f, 1100.0f}}) {
            auto effect = std::make_unique<eng::ParticleEffect>(
                eng::ParticleAsset::Parse(eng::Json::parse(json), "bench"),
                static_cast<std::uint32_t>(++seed));
            effect->SetParent(layer);
            effect->SetLocalPosition(tk::EffectLayer::UIToScene({x, y}));
            effects.push_back(std::move(effect));
        }
        for (int i = 0; i < Coins; ++i)
            Launch(coins[static_cast<std::size_t>(i)], i);
    }

    void Launch(mivo::Beizer& coin, int i) {
        coin.Reset();
        coin.SetValue({375, 1400}, {660, 60}, nullptr, i * 100, 150, nullptr, 1.5f, "");
    }

    // One frame of the app: the stage's update, the coins' step, both cameras.
    void Frame() {
        stage.Update(FrameSeconds);
        for (int i = 0; i < Coins; ++i) {
            mivo::Beizer& coin = coins[static_cast<std::size_t>(i)];
            if (coin.OnUpdate(16))
                Launch(coin, 0);
        }
        eng::Camera::RenderAll();
    }

    tk::Stage stage;
    tk::UICameras cameras;
    tk::StageRenderer renderer{stage};
    tk::Image* shine = nullptr;
    tk::EffectLayer* layer = nullptr;
    std::vector<std::unique_ptr<eng::ParticleEffect>> effects;
    std::array<mivo::Beizer, Coins> coins;
};

void EffectsFrame(benchmark::State& state) {
    EffectsScreen screen;
    // Warm-up, 40 s of frames: both effects are at 200 particles, and every raster of the sizes,
    // turns and stretches they go through has been made once, as in an app that has shown its
    // effects a while.
    for (int i = 0; i < 2400; ++i)
        screen.Frame();
    if (const char* shot = std::getenv("MIVO_BENCH_SHOT"))
        eng::PngCodec::WriteFile(shot, eng::RenderTarget::Screen().ToTexture());
    std::vector<double> ms;
    ms.reserve(100000);
    const std::uint64_t before = allocations;
    for (auto _ : state)
        TimeIteration(state, ms, [&] { screen.Frame(); });
    allocationsPerFrame = static_cast<double>(allocations - before) / static_cast<double>(state.iterations());
    int particles = 0;
    for (const auto& effect : screen.effects)
        particles += static_cast<int>(effect->Systems()[0].Particles().size());
    state.counters["particles"] = particles;
    state.counters["sprites"] = screen.renderer.LastStats().sprites;
    state.counters["allocs_per_frame"] = allocationsPerFrame;
    Report(state, "effects frame 1080x2340: 9 coins, 2 x 200 particles, shine", std::move(ms),
           TargetMedianMs);
    benchfig::Set({"effects frame heap allocations after warm-up", allocationsPerFrame, allocationsPerFrame,
                   1, 0.0, "per frame"});
}
BENCHMARK(EffectsFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace

int main(int argc, char** argv) {
    return benchfig::Main(argc, argv);
}
