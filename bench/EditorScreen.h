// The face editor's screen as the renderer benchmarks draw it, and the figures they print.

#pragma once

#include "bench/Figures.h"
#include "engine/Log.h"
#include "toolkit/Component.h"
#include "toolkit/Image.h"
#include "toolkit/Shape.h"
#include "toolkit/Stage.h"
#include "toolkit/StageRenderer.h"
#include "toolkit/TextField.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace editorscreen {

inline constexpr int ScreenWidth = 1080;
inline constexpr int ScreenHeight = 2340;

// One part per face layer, placed roughly where the editor puts them (drawing-area units).
struct Part {
    const char* name;
    float x, y;
};
inline constexpr Part Parts[] = {
    {"Bg_2", 0, 0},          {"B.Hair_1", 126, 40}, {"Body_1", 96, 320},   {"Clothes_1", 90, 380},
    {"Ear_1", 120, 220},     {"Face_1", 150, 120},  {"Blush_1", 190, 300}, {"Mouth_1", 272, 330},
    {"Beard_1", 240, 340},   {"Nose_1", 277, 290},  {"Eye_1", 190, 230},   {"E.Brow_1", 180, 190},
    {"Glasses_1", 170, 215}, {"F.Hair_1", 137, 60}, {"Hat_1", 150, 10},
};
inline constexpr int LabelCount = 30;

// The editor's screen at 1080 x 2340: a backdrop, the drawing area scaled to the width, and
// tab labels below it with the texts `labelText` gives for their indices.
struct EditorScreen {
    explicit EditorScreen(const std::function<std::string(int)>& labelText) {
        eng::LogStream::SetQuiet(true);
        stage.SetScreenSize(ScreenWidth, ScreenHeight);
        cameras.SetScreenSize(ScreenWidth, ScreenHeight);

        auto backdrop = std::make_unique<tk::Shape>();
        backdrop->SetSize(stage.Size());
        backdrop->SetFillColor({0.96f, 0.93f, 0.88f, 1});
        stage.Root().AddChild(std::move(backdrop));

        auto drawing = std::make_unique<tk::Component>();
        drawing->SetSize({600, 600});
        drawing->SetPosition({0, 120});
        drawing->SetScale({1.25f, 1.25f});
        for (const Part& part : Parts) {
            auto image = std::make_unique<tk::Image>();
            image->SetPicture(
                tk::LoadPictureFile(std::string(MIVO_BENCH_ASSETS) + "/UI/Game/" + part.name + ".svg"));
            image->SizeToPicture();
            image->SetPosition({part.x, part.y});
            drawing->AddChild(std::move(image));
        }
        area = stage.Root().AddChild(std::move(drawing));

        for (int i = 0; i < LabelCount; ++i) {
            auto label = std::make_unique<tk::TextField>();
            label->SetText(labelText(i));
            label->SetFontSize(28);
            label->SetSize({140, 44});
            label->SetPosition(
                {10.0f + static_cast<float>(i % 5) * 148, 900.0f + static_cast<float>(i / 5) * 60});
            labels.push_back(stage.Root().AddChild(std::move(label)));
        }
    }

    tk::Stage stage;
    tk::UICameras cameras;
    tk::StageRenderer renderer{stage};
    tk::Component* area = nullptr;
    std::vector<tk::TextField*> labels;
};

using benchfig::Figure;
using benchfig::Figures;
using benchfig::Report;

// Runs one iteration's work under the clock: its milliseconds go to `ms` and to the manual
// iteration time, and are returned.
template <class F> double TimeIteration(benchmark::State& state, std::vector<double>& ms, F&& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    ms.push_back(took.count());
    state.SetIterationTime(took.count() / 1000);
    return took.count();
}

} // namespace editorscreen
