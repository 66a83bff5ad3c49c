// Saving a face at 1080 x 2340: the drawing area moves to the capture layer, the capture
// camera renders it, the capture is read and encoded, the 200 x 200 thumbnail is resampled and
// written, and the list of saved faces is stored.

#include "EditorBenchWorld.h"
#include "face/GameWnd.h"
#include "toolkit/Controller.h"

namespace {

using editorbench::Clock;
using editorbench::MsSince;

void SaveFace(benchmark::State& state) {
    editorbench::World world;
    mivo::GameParams::Sex_ = 1;
    mivo::GameParams::SetCurSaveInfo(-1);
    mivo::GameWnd wnd;
    wnd.Open();
    world.Frames(30);
    std::vector<double> total, thumb;
    for (auto _ : state) {
        const std::size_t before = mivo::GameParams::SaveInfos_.size();
        const auto start = Clock::now();
        wnd.MergeImg();
        int frames = 0;
        while (wnd.IsSave_()->SelectedIndex() == 1 && frames++ < 10)
            world.Frames(1);
        const double took = MsSince(start);
        total.push_back(took);
        state.SetIterationTime(took / 1000);
        if (mivo::GameParams::SaveInfos_.size() < before)
            state.SkipWithError("the save did not complete");
        const auto t = Clock::now();
        benchmark::DoNotOptimize(mivo::GameParams::ScaleTexture(world.capture->screenShot, 200, 200));
        thumb.push_back(MsSince(t));
    }
    editorbench::Report(state, "save: capture, thumbnail, PNG, store write", total, 40);
    editorbench::Report(state, "  the 200x200 resampling alone", thumb, 0);
}
BENCHMARK(SaveFace)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char** argv) {
    return editorbench::Main(argc, argv);
}
