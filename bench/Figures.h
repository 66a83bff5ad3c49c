#pragma once
// The figures a benchmark binary collects while its benchmarks run, printed beside their targets
// once all of them have run. Missed targets are reported; the run itself still succeeds, since
// slower machines are expected to miss some.

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace benchfig {

struct Figure {
    std::string what;
    double median = 0;
    double p99 = 0;
    std::size_t samples = 0;
    std::optional<double> target; // none: shown for comparison only
    std::string unit = "ms";
    std::string statistic = "median";
};

inline std::vector<Figure>& Figures() {
    static std::vector<Figure> figures;
    return figures;
}

inline double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// Adds a figure, replacing an earlier run's figure of the same name.
inline void Set(Figure figure) {
    auto& figures = Figures();
    auto it =
        std::find_if(figures.begin(), figures.end(), [&](const Figure& f) { return f.what == figure.what; });
    if (it == figures.end())
        figures.push_back(std::move(figure));
    else
        *it = std::move(figure);
}

// Records the median and 99th percentile of a run's times in milliseconds under `what`, and shows
// them as counters of the benchmark's own line. A target of 0 or less means none. Returns the figure.
inline Figure Report(benchmark::State& state, const std::string& what, std::vector<double> ms,
                     double target) {
    std::sort(ms.begin(), ms.end());
    const double median = ms.empty() ? 0 : ms[ms.size() / 2];
    const double p99 = ms.empty() ? 0 : ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
    state.counters["median_ms"] = median;
    state.counters["p99_ms"] = p99;
    if (target > 0)
        state.counters["target_ms"] = target;
    Figure figure{what, median, p99, ms.size(), target > 0 ? std::optional<double>(target) : std::nullopt};
    Set(figure);
    return figure;
}

inline void Print(const Figure& f) {
    std::printf("%-62s %s %9.3f %s", f.what.c_str(), f.statistic.c_str(), f.median, f.unit.c_str());
    if (f.samples > 1)
        std::printf("  p99 %9.3f  (%zu samples)", f.p99, f.samples);
    if (f.target)
        std::printf("  target <= %g %s  %s", *f.target, f.unit.c_str(),
                    f.median <= *f.target ? "met" : "MISSED");
    std::printf("\n");
}

// The whole main() of a benchmark binary: runs the benchmarks named on the command line (all by
// default), then prints every figure.
inline int Main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const Figure& f : Figures())
        Print(f);
    return 0;
}

} // namespace benchfig
