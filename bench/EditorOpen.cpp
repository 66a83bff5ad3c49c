// Opening the face editor at 1080 x 2340 (every layer of a sex built from the tables, the face
// applied, the first frame drawn), a frame while a finger drags a part, and a colour change:
// the drawing area and the visible part tiles redrawn in a colour never drawn before.

#include "EditorBenchWorld.h"
#include "face/FaceColor.h"
#include "face/GameWnd.h"
#include "face/ListFaceLayer.h"

#include <cstdio>
#include <string>

namespace {

using editorbench::Clock;
using editorbench::MsSince;

void OpenEditor(benchmark::State& state) {
    editorbench::World world;
    const int sex = static_cast<int>(state.range(0));
    std::vector<double> build, first;
    for (auto _ : state) {
        mivo::GameParams::Sex_ = sex;
        mivo::GameParams::SetCurSaveInfo(-1);
        auto wnd = std::make_unique<mivo::GameWnd>();
        const auto start = Clock::now();
        wnd->Open();
        build.push_back(MsSince(start));
        world.Frames(1);
        const double total = MsSince(start);
        first.push_back(total);
        state.SetIterationTime(total / 1000);
        wnd.reset();
        world.Frames(1);
    }
    const std::string who = sex == 1 ? "male" : "female";
    // The line's own counters show the last figure reported: the whole opening.
    editorbench::Report(state, "building the layers of a " + who + " face, when the editor opens", build, 0);
    editorbench::Report(state, "open the editor, " + who + " face, with first frame", first, 20);
}
BENCHMARK(OpenEditor)->Arg(1)->Arg(0)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);

void DragFrame(benchmark::State& state) {
    editorbench::World world;
    mivo::GameParams::Sex_ = 1;
    mivo::GameParams::SetCurSaveInfo(-1);
    mivo::GameWnd wnd;
    wnd.Open();
    world.Frames(30);
    // Tab 0 is the face shape, which does not drag; the eyes do, in both directions.
    wnd.OtherList_->SetSelectedIndex(3);
    wnd.OnTab();
    world.Frames(2);
    tk::Stage& stage = *world.stage;
    const tk::Vec2 centre = wnd.DrawImg_->LocalToGlobal({300, 300});
    stage.PushTouchInStageUnits(tk::TouchPhase::Down, 0, centre);
    world.Frames(1);
    std::vector<double> ms;
    int step = 0;
    for (auto _ : state) {
        // Up and down within the eye's limits, so that every frame moves the part.
        const float dy = static_cast<float>((step++ % 40) < 20 ? 4 : -4);
        const tk::Vec2 at = centre + tk::Vec2{0, dy * static_cast<float>(step % 20)};
        const auto start = Clock::now();
        stage.PushTouchInStageUnits(tk::TouchPhase::Move, 0, at);
        world.Frames(1);
        const double took = MsSince(start);
        ms.push_back(took);
        state.SetIterationTime(took / 1000);
    }
    stage.PushTouchInStageUnits(tk::TouchPhase::Up, 0, centre);
    world.Frames(1);
    editorbench::Report(state, "a frame while dragging a part, 1080x2340", ms, 8);
}
BENCHMARK(DragFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

// A colour of its own for every step, so that each change rasterises the parts of the role and
// every visible tile anew, as a first choice of a colour does.
std::string FreshTone(int step) {
    char colour[8];
    std::snprintf(colour, sizeof colour, "#%02x%02x%02x", 120 + step % 100, 80 + step / 100 % 60,
                  60 + step % 7);
    return colour;
}

void ColourChange(benchmark::State& state) {
    editorbench::World world;
    mivo::GameParams::Sex_ = 1;
    mivo::GameParams::SetCurSaveInfo(-1);
    mivo::GameWnd wnd;
    wnd.Open();
    const int tab = static_cast<int>(state.range(0));
    wnd.OtherList_->SetSelectedIndex(tab);
    wnd.OnTab();
    world.Frames(30);
    const mivo::FaceColorRole* role = wnd.ActiveColorRole();
    if (role == nullptr) {
        state.SkipWithError("the tab has no colour role");
        return;
    }
    std::vector<double> ms;
    int step = 0;
    for (auto _ : state) {
        const std::string tone = FreshTone(step++);
        const auto start = Clock::now();
        wnd.ChooseColor(*role, tone);
        world.Frames(1);
        const double took = MsSince(start);
        ms.push_back(took);
        state.SetIterationTime(took / 1000);
    }
    editorbench::Report(state, "a colour change, " + role->Role_ + ": area and tiles, 1080x2340", ms, 8);
}
// The face shape (skin on face, ears and neck), the front hair (front and back hair, brows) and
// the background (the largest picture).
BENCHMARK(ColourChange)
    ->Arg(0)
    ->Arg(1)
    ->Arg(14)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

} // namespace

int main(int argc, char** argv) {
    return editorbench::Main(argc, argv);
}
