// One flush of the write-behind cache: 100 changed keys written to the SQLite store in one
// transaction. Target: at most 5 ms per flush.
#include "bench/BenchFolder.h"
#include "data/PlayerPrefsMgr.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace {

// Times PlayerPrefsMgr::Flush alone: 100 values are set untimed, then the flush runs and the
// store's commit counter shows how many transactions it took. A temporary folder holds the
// database for one call of the benchmark function. The figures and the verdict are printed inside
// that function, so a line can appear for each call that the library makes while it looks for a
// suitable iteration count.
constexpr double TargetMilliseconds = 5.0;
constexpr int ChangedKeys = 100;

void PrefsFlush100Keys(benchmark::State& state) {
    const auto folder = mivo::bench::MakeTempFolder();
    if (folder.empty()) {
        state.SkipWithError("no temporary folder");
        return;
    }
    eng::LogStream::SetQuiet(true);
    std::vector<double> milliseconds;
    std::uint64_t transactions = 0;
    {
        eng::KeyValueStore store(folder / "prefs.sqlite3");
        eng::KeyValueStore::SetCurrent(&store);
        mivo::PlayerPrefsMgr::ResetCache();

        // The mix of a busy app: mostly counters, some texts (JSON records), a few floats.
        std::vector<std::string> keys;
        keys.reserve(ChangedKeys);
        for (int i = 0; i < ChangedKeys; ++i)
            keys.push_back("bench.key" + std::to_string(i));
        const std::string record(300, 'j');

        int round = 0;
        for (auto _ : state) {
            // The values depend on round, so the keys change from one flush to the next: key 5 is
            // 5, then 105, then 205. The split is 70 integers, 20 texts of just over 300
            // characters and 10 floats.
            for (int i = 0; i < ChangedKeys; ++i) {
                if (i < 70)
                    mivo::PlayerPrefsMgr::SetInt(keys[i], round * ChangedKeys + i);
                else if (i < 90)
                    mivo::PlayerPrefsMgr::SetString(keys[i], record + std::to_string(round));
                else
                    mivo::PlayerPrefsMgr::SetFloat(keys[i], static_cast<float>(round) + 0.5f);
            }
            // The counter is read around the flush, so commits made elsewhere are not charged to
            // it.
            const auto commitsBefore = store.CommitCount();
            const auto start = std::chrono::steady_clock::now();
            const bool flushed = mivo::PlayerPrefsMgr::Flush();
            const auto end = std::chrono::steady_clock::now();
            transactions += store.CommitCount() - commitsBefore;
            if (!flushed) {
                state.SkipWithError("the flush failed");
                break;
            }
            const double seconds = std::chrono::duration<double>(end - start).count();
            state.SetIterationTime(seconds);
            milliseconds.push_back(seconds * 1000.0);
            ++round;
        }
        // The cache is reset while the store is still current, then the pointer is cleared before
        // the store goes out of scope.
        mivo::PlayerPrefsMgr::ResetCache();
        eng::KeyValueStore::SetCurrent(nullptr);
    }
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);

    if (milliseconds.empty())
        return;
    std::sort(milliseconds.begin(), milliseconds.end());
    double total = 0;
    for (double ms : milliseconds)
        total += ms;
    const double flushes = static_cast<double>(milliseconds.size());
    const double mean = total / flushes;
    // Rounds down: 1000 flushes give 0.99 * 999 = 989.01, so index 989, the 990th smallest. A
    // single flush gives index 0.
    const double p99 = milliseconds[static_cast<std::size_t>(0.99 * (flushes - 1))];
    const double worst = milliseconds.back();
    const double perFlush = static_cast<double>(transactions) / flushes;
    state.counters["flush_ms"] = mean;
    state.counters["p99_ms"] = p99;
    state.counters["worst_ms"] = worst;
    state.counters["target_ms"] = TargetMilliseconds;
    state.counters["transactions_per_flush"] = perFlush;
    // The verdict needs the 99th percentile, not the mean, within the target, and as many commits
    // as flushes; equal counts divide to exactly 1.0, so the comparison needs no tolerance.
    std::printf(
        "PrefsFlush: %d changed keys per flush over %zu flushes: mean %.3f ms, 99th percentile %.3f ms, "
        "worst %.3f ms (target <= %.1f ms); %.2f transactions per flush (target 1): %s\n",
        ChangedKeys, milliseconds.size(), mean, p99, worst, TargetMilliseconds, perFlush,
        p99 <= TargetMilliseconds && perFlush == 1.0 ? "met" : "MISSED");
}

} // namespace

BENCHMARK(PrefsFlush100Keys)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
