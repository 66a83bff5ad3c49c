// Per-frame costs of the UI toolkit on a window-sized tree: a tap (hit test and bubbling),
// scrolling a long virtual list, a frame of many tweens, painting, and building a window from
// its package. Each figure is printed with the target it should stay under.

#include "bench/Figures.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "toolkit/Button.h"
#include "toolkit/List.h"
#include "toolkit/Packages.h"
#include "toolkit/Painter.h"
#include "toolkit/Shape.h"
#include "toolkit/Stage.h"
#include "toolkit/TextField.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// Takes every drawing call and does nothing, so only the tree walk is measured.
class NullPainter final : public tk::Painter {
public:
    void Save() override {}
    void Restore() override {}
    void Transform(const tk::Affine&) override {}
    void ClipRect(const tk::Rect&) override {}
    void MultiplyOpacity(float) override {}
    // The drawing operations count their calls, while the state operations such as Save and
    // ClipRect do not.
    void DrawPicture(const tk::Picture&, const tk::Rect&, bool, bool) override { ++calls; }
    void DrawText(std::string_view, const tk::TextStyle&, const tk::Rect&) override { ++calls; }
    // Returns a default size whatever the text, so no font work enters the measurement.
    tk::Vec2 MeasureText(std::string_view, const tk::TextStyle&, float) override { return {}; }
    void FillRect(const tk::Rect&, const tk::Color&, float) override { ++calls; }
    void StrokeRect(const tk::Rect&, const tk::Color&, float, float) override { ++calls; }
    void FillEllipse(const tk::Rect&, const tk::Color&) override { ++calls; }
    long calls = 0;
};

// A full-screen window of 20 panels with 20 buttons each (a title text in every button): about
// 840 elements, more than any window of the app has.
tk::Component* BuildWindow(tk::Stage& stage) {
    // The unique_ptr hands the element to the tree. The pointer kept here is borrowed and must not
    // be used after the stage is gone.
    auto* window = stage.Root().AddChild(std::make_unique<tk::Component>());
    window->SetSize({750, 1624});
    // The panels stack 80 units apart and fill 1600 of the 1624 units of height. The buttons step
    // by 37 and are 36 wide, which leaves a gap of 1 unit, and the last one spans 703 to 739 of
    // the 750.
    for (int p = 0; p < 20; ++p) {
        auto* panel = window->AddChild(std::make_unique<tk::Component>());
        panel->SetPosition({0, static_cast<float>(p) * 80});
        panel->SetSize({750, 80});
        for (int b = 0; b < 20; ++b) {
            auto* button = panel->AddChild(std::make_unique<tk::Button>());
            button->SetPosition({static_cast<float>(b) * 37, 0});
            button->SetSize({36, 80});
            auto* title = button->AddChild(std::make_unique<tk::TextField>());
            title->SetName("title");
            title->SetSize({36, 80});
            button->onClick.Add([](tk::EventContext&) {}).Release();
        }
    }
    return window;
}

// Measures the loop body's mean time by the clock, since paused parts are left out by the
// library but not by a plain stopwatch, and records it with its target.
class Stopwatch {
public:
    Stopwatch(benchmark::State& state, std::string what, double targetMicroseconds)
        : state_(state), what_(std::move(what)), target_(targetMicroseconds) {}
    // Publishes the result when the benchmark function returns, so the object must be created
    // before the loop and live past it. The sum is divided by the iteration count, with at least 1
    // to avoid a division by zero: 30 microseconds over 3 iterations give a mean of 10.
    ~Stopwatch() {
        const double iterations =
            static_cast<double>(std::max<benchmark::IterationCount>(1, state_.iterations()));
        const double mean = total_ / iterations;
        state_.counters["target_us"] = target_;
        state_.SetLabel(what_);
        benchfig::Set({what_, mean, mean, 1, target_, "us", "mean"});
    }
    void Start() { start_ = std::chrono::steady_clock::now(); }
    // Adds the time since the latest Start, so the two must be called in pairs. Work done between
    // a Stop and the next Start stays out of the mean.
    void Stop() {
        total_ +=
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start_).count();
    }

private:
    // Held by reference and used in the destructor, so the state must outlive the stopwatch.
    benchmark::State& state_;
    std::string what_;
    double target_;
    double total_ = 0;
    std::chrono::steady_clock::time_point start_;
};

void TapOnAWindow(benchmark::State& state) {
    eng::LogStream::SetQuiet(true);
    tk::Stage stage;
    BuildWindow(stage);
    Stopwatch watch(state, "a tap (down, up, click) on an 840-element window", 50);
    for (auto _ : state) {
        watch.Start();
        // Both touches are queued before one ProcessInput handles them. They share the id and the
        // point, which lies in the panel at 1440 to 1520 and in its button at 666 to 702, counted
        // from zero the 18th of each.
        stage.PushTouchInStageUnits(tk::TouchPhase::Down, 0, {700, 1500});
        stage.PushTouchInStageUnits(tk::TouchPhase::Up, 0, {700, 1500});
        stage.ProcessInput();
        watch.Stop();
    }
}
BENCHMARK(TapOnAWindow)->Unit(benchmark::kMicrosecond);

void ScrollAVirtualList(benchmark::State& state) {
    eng::LogStream::SetQuiet(true);
    // The packages are shared by the whole process and another benchmark adds the same one, so
    // each starts from an empty set.
    tk::Packages::Clear();
    tk::Packages::Add("UI/Sample");
    tk::Stage stage;
    auto* list = stage.Root().AddChild(std::make_unique<tk::List>());
    list->SetSize({670, 1200});
    list->SetLayout(tk::ListLayout::Grid);
    list->SetDefaultItem("ui://Sample/Cell");
    list->SetVirtual(true);
    // Set before the item count, so the renderer is in place when the list first learns that it
    // has items.
    list->itemRenderer = [](int index, tk::Component& cell) { cell.SetText(std::to_string(index)); };
    list->SetNumItems(1000);
    float position = 0;
    Stopwatch watch(state, "one scroll step of a 1000-item virtual grid", 20);
    for (auto _ : state) {
        // Moves on by 37 units and returns to the top once past the end. With a maximum of 100 the
        // positions would be 37, 74, 0, 37. This happens before the clock starts.
        position += 37;
        if (position > list->MaxScroll())
            position = 0;
        watch.Start();
        list->SetScrollPosition(position);
        watch.Stop();
    }
}
BENCHMARK(ScrollAVirtualList)->Unit(benchmark::kMicrosecond);

void AFrameOfTweens(benchmark::State& state) {
    tk::Stage stage;
    std::vector<tk::Element*> boxes;
    for (int i = 0; i < 500; ++i)
        boxes.push_back(stage.Root().AddChild(std::make_unique<tk::Shape>()));
    for (auto* box : boxes)
        stage.Tweens().Move(*box, {100, 100}, 1e6f).SetEase(tk::Ease::BackInOut);
    Stopwatch watch(state, "a frame with 500 running tweens", 100);
    for (auto _ : state) {
        watch.Start();
        stage.Update(0.016);
        watch.Stop();
    }
}
BENCHMARK(AFrameOfTweens)->Unit(benchmark::kMicrosecond);

void PaintAWindow(benchmark::State& state) {
    tk::Stage stage;
    BuildWindow(stage);
    NullPainter painter;
    Stopwatch watch(state, "walking and painting an 840-element window", 300);
    for (auto _ : state) {
        watch.Start();
        // The mask has only bit 5 set, the value 32. Layer 5 is the one that CommonUtils names as
        // the normal layer of the drawing area.
        stage.Paint(painter, 1u << 5);
        watch.Stop();
    }
    // Makes the call count an observed result, so the compiler cannot drop the counting.
    benchmark::DoNotOptimize(painter.calls);
}
BENCHMARK(PaintAWindow)->Unit(benchmark::kMicrosecond);

void BuildAWindowFromItsPackage(benchmark::State& state) {
    eng::LogStream::SetQuiet(true);
    tk::Packages::Clear();
    tk::Packages::Add("UI/Sample");
    tk::Stage stage;
    Stopwatch watch(state, "creating the sample gallery (about 130 elements) from its package", 3000);
    for (auto _ : state) {
        watch.Start();
        // The gallery is destroyed at the end of the iteration, after Stop, so the recorded mean
        // covers creation only. The library's own time includes the destruction too.
        auto gallery = tk::Packages::Create("Sample", "Gallery");
        watch.Stop();
        benchmark::DoNotOptimize(gallery.get());
    }
}
BENCHMARK(BuildAWindowFromItsPackage)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    // Must come before the benchmarks run, because they add their package by the relative name
    // UI/Sample.
    eng::Resources::SetRoot(MIVO_BENCH_ASSETS);
    return benchfig::Main(argc, argv);
}
