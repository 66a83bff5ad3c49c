// Loading a 1,000-row table of the face part shape, from memory and from a resource file.
// Target: at most 5 ms per load.

#include "bench/Figures.h"
#include "data/TableLoader.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "tests/data/TableTestSupport.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

// Builds a 1,000-row table as text and times how long it takes to become rows, once parsed
// straight from memory and once read as a resource below a temporary root. Both benchmarks pass
// their load as a callable to Measure, which checks the row count, averages the clocked time and
// records the mean with its target.
constexpr double TargetMs = 5.0;
constexpr int Rows = 1000;

std::string FaceTable() {
    std::string text = "编号\t名称\tX\tY\t层\t性别\t小图\t大图\t排序\r\n"
                       "_ID\t_Name\t_X\t_Y\t_FaceLayer\t_Sex\t_ImgFileSM\t_ImgFile\t_Sort\r\n";
    // The numbers follow from the row index, so each run loads the same text. Row 20 has layer 4,
    // X 740 % 400 - 200 = 140, Y 1060 % 600 - 300 = 160, sex 2 and sort 20. The small image is
    // quoted and the large one is not, so both field forms get parsed.
    for (int i = 1; i <= Rows; ++i) {
        const int layer = i % 16;
        text += std::to_string(i) + "\t部件" + std::to_string(layer) + "_" + std::to_string(i) + "\t" +
                std::to_string((i * 37) % 400 - 200) + "\t" + std::to_string((i * 53) % 600 - 300) + "\t" +
                std::to_string(layer) + "\t" + std::to_string(i % 3) + "\t\"sm/part_" + std::to_string(i) +
                "\"\tpictures/part_" + std::to_string(i) + ".png\t" + std::to_string(i % 40) + "\r\n";
    }
    return text;
}

template <class Load> void Measure(benchmark::State& state, const std::string& what, Load load) {
    double totalMs = 0;
    std::int64_t loads = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        auto rows = load();
        const auto end = std::chrono::steady_clock::now();
        // Checked after the clock stops. An incomplete load returns before any figure is recorded.
        if (!rows || rows->size() != Rows) {
            state.SkipWithError("the table did not load all its rows");
            return;
        }
        benchmark::DoNotOptimize(rows);
        totalMs += std::chrono::duration<double, std::milli>(end - start).count();
        ++loads;
    }
    // The rows are freed at the end of each iteration, after the second clock reading, so this
    // mean leaves out their destruction.
    const double meanMs = loads > 0 ? totalMs / static_cast<double>(loads) : 0;
    state.counters["ms_per_load"] = meanMs;
    state.counters["target_ms"] = TargetMs;
    benchfig::Set(
        {"face table, " + std::to_string(Rows) + " rows, " + what, meanMs, 0, 1, TargetMs, "ms", "mean"});
}

void BM_FaceTableFromMemory(benchmark::State& state) {
    const std::string text = FaceTable();
    Measure(state, "from memory",
            [&] { return mivo::LoadLocalTable::ParseTable<mivo::test::FaceRow>(text, "face"); });
}
BENCHMARK(BM_FaceTableFromMemory)->Unit(benchmark::kMillisecond);

void BM_FaceTableFromResource(benchmark::State& state) {
    // The process id keeps the folders of runs in parallel apart.
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("mivo-bench-tables-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "cfg");
    // The unnamed stream closes at the end of this statement, so the file is complete before the
    // first load. Binary mode keeps the line ends as written.
    std::ofstream(root / "cfg" / "face.txt", std::ios::binary) << FaceTable();
    const std::filesystem::path previous = eng::Resources::Root();
    eng::Resources::SetRoot(root);
    Measure(state, "from a resource",
            [] { return mivo::LoadLocalTable::ProcessTable<mivo::test::FaceRow>("face"); });
    // Restored before the folder goes, so the root does not name a removed folder.
    eng::Resources::SetRoot(previous);
    std::filesystem::remove_all(root);
}
BENCHMARK(BM_FaceTableFromResource)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    eng::LogStream::SetQuiet(true);
    return benchfig::Main(argc, argv);
}
