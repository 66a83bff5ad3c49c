// `mivo serve` at 256 px PNG under 64 concurrent clients with keep-alive connections, each
// request a face of a new seed: requests a second, the 99th percentile of latency, and the
// server's peak memory. The load comes from wrk (installed by the bootstrap) on the same machine.

#include "app/FaceServer.h"
#include "app/HeapTuning.h"
#include "bench/BenchFolder.h"
#include "bench/Figures.h"
#include "bench/PeakMemory.h"
#include "bench/ShellCommand.h"
#include "engine/Log.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <regex>
#include <string>

namespace {

constexpr int Clients = 64;
constexpr int LoadThreads = 4;
constexpr int Seconds = 8;
constexpr double RateTarget = 2000;
constexpr double P99TargetMs = 20;
constexpr double MemoryTargetMb = 300;

// Every request asks for a face no request before it asked for, so nothing is answered from a
// cache on either side.
constexpr const char* LoadScript = R"(
local thread_id = 0
setup = function(thread) thread:set("prefix", tostring(thread_id)); thread_id = thread_id + 1 end
local n = 0
request = function()
  n = n + 1
  return wrk.format("GET", "/face.png?size=256&seed=" .. prefix .. "-" .. n)
end
)";

// "99%   12.34ms" in wrk's latency distribution, in milliseconds.
std::optional<double> P99Ms(const std::string& report) {
    std::smatch match;
    if (!std::regex_search(report, match, std::regex(R"(99%\s+([0-9.]+)(us|ms|s)\b)")))
        return std::nullopt;
    const double value = std::stod(match[1]);
    return match[2] == "us" ? value / 1000 : match[2] == "s" ? value * 1000 : value;
}

std::optional<double> RequestsPerSecond(const std::string& report) {
    std::smatch match;
    if (!std::regex_search(report, match, std::regex(R"(Requests/sec:\s+([0-9.]+))")))
        return std::nullopt;
    return std::stod(match[1]);
}

long Non2xx(const std::string& report) {
    std::smatch match;
    if (!std::regex_search(report, match, std::regex(R"(Non-2xx or 3xx responses:\s+([0-9]+))")))
        return 0;
    return std::stol(match[1]);
}

void BM_ServeUnderLoad(benchmark::State& state) {
    if (std::system("command -v wrk >/dev/null 2>&1") != 0) {
        std::printf("mivo serve: wrk not installed (scripts/bootstrap.sh installs it); no figures\n");
        return;
    }
    mivo::ServeOptions options;
    options.port = 0;
    std::string error;
    const std::unique_ptr<mivo::FaceServer> server = mivo::FaceServer::Start(options, error);
    if (!server) {
        state.SkipWithError(error.c_str());
        return;
    }
    const std::filesystem::path folder = mivo::bench::MakeTempFolder();
    std::ofstream(folder / "load.lua") << LoadScript;
    const std::string url = "http://127.0.0.1:" + std::to_string(server->Port()) + "/";
    const std::string wrk = "wrk -s '" + (folder / "load.lua").string() + "' ";
    std::string report;
    for (auto _ : state) {
        // A short warm-up fills the part rasters' caches before the measured run.
        mivo::bench::ShellOutput(wrk + "-t2 -c8 -d1s " + url + " 2>&1");
        report = mivo::bench::ShellOutput(wrk + "-t" + std::to_string(LoadThreads) + " -c" +
                                          std::to_string(Clients) + " -d" + std::to_string(Seconds) +
                                          "s --latency " + url + " 2>&1")
                     .value_or("");
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    const auto rate = RequestsPerSecond(report);
    const auto p99 = P99Ms(report);
    if (!rate || !p99) {
        state.SkipWithError(("cannot read wrk's report: " + report).c_str());
        return;
    }
    const std::string what = "mivo serve, 256 px PNG, " + std::to_string(Clients) + " clients, " +
                             std::to_string(server->Threads()) + " drawing threads";
    benchfig::Set({what + ": requests", *rate, 0, 1, RateTarget, "req/s", "mean", true});
    benchfig::Set({what + ": latency", *p99, 0, 1, P99TargetMs, "ms", "p99"});
    benchfig::Set({what + ": peak memory", static_cast<double>(benchmemory::PeakResidentKb()) / 1024.0, 0, 1,
                   MemoryTargetMb, "MB", "peak"});
    benchfig::Set({what + ": answers not 2xx or 3xx", static_cast<double>(Non2xx(report)), 0, 1, std::nullopt,
                   "", "count"});
}
BENCHMARK(BM_ServeUnderLoad)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv) {
    eng::LogStream::SetQuiet(true);
    // As `mivo serve` sets it up.
    mivo::TuneHeapFor(mivo::HeapUse::Service);
    return benchfig::Main(argc, argv);
}
