// One flush of the write-behind cache: 100 changed keys written to the SQLite store in one
// transaction. Target: at most 5 ms per flush.
#include "bench/BenchFolder.h"
#include "bench/Figures.h"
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

// Changes 100 keys through PlayerPrefsMgr in each iteration, then times only the Flush that
// follows and hands the seconds to the library with SetIterationTime. The store lives in a
// temporary folder and is the current one for the whole run. Its commit counter is read on both
// sides of the flush to count transactions. After the loop the samples give a reported figure, a
// 99th percentile set against the target, and a mean of transactions per flush.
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
            for (int i = 0; i < ChangedKeys; ++i) {
                // The split is 70 integers, 20 texts and 10 floats. The values depend on the
                // round, so the next flush gets new ones: key 3 is 3 in round 0 and 103 in round
                // 1, key 95 is 0.5 and then 1.5.
                if (i < 70)
                    mivo::PlayerPrefsMgr::SetInt(keys[i], round * ChangedKeys + i);
                else if (i < 90)
                    mivo::PlayerPrefsMgr::SetString(keys[i], record + std::to_string(round));
                else
                    mivo::PlayerPrefsMgr::SetFloat(keys[i], static_cast<float>(round) + 0.5f);
            }
            const auto commitsBefore = store.CommitCount();
            const auto start = std::chrono::steady_clock::now();
            const bool flushed = mivo::PlayerPrefsMgr::Flush();
            const auto end = std::chrono::steady_clock::now();
            transactions += store.CommitCount() - commitsBefore;
            if (!flushed) {
                state.SkipWithError("the flush failed");
                // Leaves only the loop, so the cache reset and the folder removal below still run.
                break;
            }
            const double seconds = std::chrono::duration<double>(end - start).count();
            state.SetIterationTime(seconds);
            milliseconds.push_back(seconds * 1000.0);
            ++round;
        }
        mivo::PlayerPrefsMgr::ResetCache();
        // Cleared while the store is still alive, because the store is destroyed at the end of
        // this block and the current pointer would otherwise dangle.
        eng::KeyValueStore::SetCurrent(nullptr);
    }
    std::error_code ec;
    // The store is already destroyed here. With the error code overload, a failed removal is not
    // thrown.
    std::filesystem::remove_all(folder, ec);

    // Without a sample the division below would be by zero.
    if (milliseconds.empty())
        return;
    const double perFlush = static_cast<double>(transactions) / static_cast<double>(milliseconds.size());
    state.counters["transactions_per_flush"] = perFlush;
    const benchfig::Figure flush = benchfig::Report(state, "a flush of 100 changed keys", milliseconds, 0);
    benchfig::Set(
        {"a flush of 100 changed keys, 99th percentile", flush.p99, 0, 1, TargetMilliseconds, "ms", "p99"});
    benchfig::Set({"transactions per flush", perFlush, 0, 1, 1.0, "", "mean"});
}

} // namespace

BENCHMARK(PrefsFlush100Keys)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return benchfig::Main(argc, argv);
}
