// `mivo render` at 512 px PNG: faces a second on one core, beside the avatar peer's figure
// measured in the same run on the same core, and with one job per core.

#include "app/FaceDrawing.h"
#include "app/HeapTuning.h"
#include "app/RenderBatch.h"
#include "bench/BenchFolder.h"
#include "bench/Figures.h"
#include "bench/ShellCommand.h"
#include "engine/Log.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <sched.h>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

// The core both the one-core figure and the peer's are measured on.
constexpr int BenchCore = 2;
constexpr int Size = 512;
constexpr int FacesPerRun = 200;
constexpr int Runs = 5;
constexpr double PeerFactorTarget = 5;
constexpr double ScalingTarget = 0.8;

void PinTo(std::optional<int> core) {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (core) {
        CPU_SET(*core, &set);
    } else {
        for (int i = 0; i < CPU_SETSIZE; ++i)
            CPU_SET(i, &set);
    }
    sched_setaffinity(0, sizeof set, &set);
}

// The median faces a second of `Runs` batches (after one that warms the caches), each written by
// the render command into a fresh folder, as a user's run writes them.
double FacesPerSecond(int jobs, int faces) {
    const std::filesystem::path folder = mivo::bench::MakeTempFolder();
    std::vector<double> rates;
    for (int run = 0; run <= Runs; ++run) {
        mivo::RenderOptions options;
        options.seed = 1000 + run;
        options.count = faces;
        options.picture.size = Size;
        options.jobs = jobs;
        options.outDir = folder / std::to_string(run);
        std::ostringstream out, err;
        const auto start = std::chrono::steady_clock::now();
        if (mivo::RunRender(options, out, err) != 0) {
            std::fprintf(stderr, "FaceRender: the render failed: %s\n", err.str().c_str());
            std::exit(1);
        }
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (run > 0)
            rates.push_back(faces / seconds);
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    std::sort(rates.begin(), rates.end());
    return rates[rates.size() / 2];
}

// The peer's folder: shared/peers/avatar-peer beside the source tree or beside a folder above it.
std::optional<std::filesystem::path> PeerFolder() {
    const std::filesystem::path source = std::filesystem::weakly_canonical(MIVO_BENCH_ASSETS).parent_path();
    for (std::filesystem::path folder = source; folder.has_relative_path(); folder = folder.parent_path())
        if (std::filesystem::exists(folder.parent_path() / "shared/peers/avatar-peer/peer-bench.mjs"))
            return folder.parent_path() / "shared/peers/avatar-peer";
    return std::nullopt;
}

// The peer's avatars a second, installed into a temporary folder as its README says; nullopt
// when npm or the peer is missing or the install fails.
std::optional<double> PeerAvatarsPerSecond() {
    const std::optional<std::filesystem::path> peer = PeerFolder();
    if (!peer || std::system("command -v npm >/dev/null 2>&1") != 0)
        return std::nullopt;
    const std::filesystem::path folder = mivo::bench::MakeTempFolder();
    const std::string dir = folder.string();
    const auto line = mivo::bench::ShellOutput(
        "cp -r '" + peer->string() + "/.' '" + dir + "' && cd '" + dir +
        "' && npm ci --no-audit --no-fund --silent >/dev/null 2>&1 && taskset -c " +
        std::to_string(BenchCore) + " node peer-bench.mjs " + std::to_string(FacesPerRun) + " " +
        std::to_string(Runs) + " " + std::to_string(Size) + " avataaars");
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    if (!line)
        return std::nullopt;
    // "peer avataaars 512px: 8.12 ms per avatar, 123 avatars/s (median of 5 runs)"
    const auto comma = line->find(", ");
    return comma == std::string::npos ? std::nullopt : std::optional(std::atof(line->c_str() + comma + 2));
}

double oneCoreRate = 0;

void BM_RenderOnOneCore(benchmark::State& state) {
    PinTo(BenchCore);
    for (auto _ : state)
        oneCoreRate = FacesPerSecond(1, FacesPerRun);
    PinTo(std::nullopt);
    benchfig::Set({"mivo render, 512 px PNG, one core", oneCoreRate, 0, Runs, std::nullopt, "faces/s"});
}
BENCHMARK(BM_RenderOnOneCore)->Iterations(1)->Unit(benchmark::kSecond);

void BM_PeerOnTheSameCore(benchmark::State& state) {
    std::optional<double> peer;
    for (auto _ : state)
        peer = PeerAvatarsPerSecond();
    if (!peer) {
        std::printf("peer not installed (it needs npm); the target is >= %.0fx its avatars a second\n",
                    PeerFactorTarget);
        return;
    }
    benchfig::Set({"peer (avatar library + SVG rasteriser), 512 px PNG, same core", *peer, 0, Runs,
                   std::nullopt, "avatars/s"});
    benchfig::Set(
        {"mivo render / peer, one core", oneCoreRate / *peer, 0, 1, PeerFactorTarget, "x", "ratio", true});
}
BENCHMARK(BM_PeerOnTheSameCore)->Iterations(1)->Unit(benchmark::kSecond);

void BM_RenderWithAJobPerCore(benchmark::State& state) {
    const int cores = static_cast<int>(std::max(std::thread::hardware_concurrency(), 1u));
    double rate = 0;
    for (auto _ : state)
        rate = FacesPerSecond(cores, FacesPerRun * cores / 2);
    benchfig::Set({"mivo render --jobs " + std::to_string(cores) + ", 512 px PNG", rate, 0, Runs,
                   std::nullopt, "faces/s"});
    benchfig::Set({"mivo render --jobs " + std::to_string(cores) + " / (cores x one core)",
                   oneCoreRate > 0 ? rate / (cores * oneCoreRate) : 0, 0, 1, ScalingTarget, "x", "ratio",
                   true});
}
BENCHMARK(BM_RenderWithAJobPerCore)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv) {
    eng::LogStream::SetQuiet(true);
    // As `mivo render` sets it up.
    mivo::TuneHeapFor(mivo::HeapUse::Batch);
    mivo::PrepareFaceDrawing();
    return benchfig::Main(argc, argv);
}
