// `mivo render` at 512 px PNG: faces a second on one core, beside the avatar peer's figure
// measured in the same run on the same core, and with one job per core.

#include "app/FaceDrawing.h"
#include "app/RenderBatch.h"
#include "bench/BenchFolder.h"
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

// Output of a command run through the shell, or nullopt when it failed.
std::optional<std::string> Capture(const std::string& command) {
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), &pclose);
    if (!pipe)
        return std::nullopt;
    std::string text;
    std::array<char, 512> chunk{};
    while (std::fgets(chunk.data(), chunk.size(), pipe.get()) != nullptr)
        text += chunk.data();
    if (pclose(pipe.release()) != 0)
        return std::nullopt;
    return text;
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
    const auto line =
        Capture("cp -r '" + peer->string() + "/.' '" + dir + "' && cd '" + dir +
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

} // namespace

int main() {
    eng::LogStream::SetQuiet(true);
    mivo::PrepareFaceDrawing();
    const int cores = static_cast<int>(std::max(std::thread::hardware_concurrency(), 1u));

    PinTo(BenchCore);
    const double oneCore = FacesPerSecond(1, FacesPerRun);
    const std::optional<double> peer = PeerAvatarsPerSecond();
    PinTo(std::nullopt);
    const double allCores = FacesPerSecond(cores, FacesPerRun * cores / 2);

    std::printf("mivo render, 512 px PNG, one core: %.0f faces/s\n", oneCore);
    if (peer)
        std::printf(
            "peer (avatar library + SVG rasteriser), 512 px PNG, same core: %.0f avatars/s; mivo is %.1fx "
            "(target >= %.0fx) %s\n",
            *peer, oneCore / *peer, PeerFactorTarget, oneCore >= PeerFactorTarget * *peer ? "met" : "MISSED");
    else
        std::printf("peer not installed (needs npm); target >= %.0fx its avatars a second\n",
                    PeerFactorTarget);
    const double scaling = allCores / (cores * oneCore);
    std::printf("mivo render --jobs %d: %.0f faces/s, %.2f x cores x one core (target >= %.1f) %s\n", cores,
                allCores, scaling, ScalingTarget, scaling >= ScalingTarget ? "met" : "MISSED");
    return 0;
}
