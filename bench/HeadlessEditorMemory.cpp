// Peak memory of a whole headless run of the app at 1080 x 2340 with the editor open: the
// start flow, a male face recoloured on three tabs, saved, the history, and the face reopened.
// Recolouring must not pile up rasters: they stay within the renderer's one budget.

#include "PeakMemory.h"
#include "app/HeadlessRunner.h"
#include "engine/Log.h"

#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>

namespace {

constexpr const char* Script = R"(size 1080x2340
ads none
wait-window MainWnd 10000
tap MainWnd/_MaleBtn
wait-window GameWnd
wait 500
tap GameWnd/_Bottom/_ColorList/#7
wait 100
tap GameWnd/_Bottom/_ColorList/#3
wait 100
tap GameWnd/_Bottom/_OtherList/#1
wait 100
tap GameWnd/_Bottom/_ColorList/#5
wait 100
tap GameWnd/_Bottom/_ColorList/#12
wait 100
tap GameWnd/_Bottom/_OtherList/#14
wait 100
tap GameWnd/_Bottom/_ColorList/#9
wait 100
tap GameWnd/_SaveBtn
wait-window SaveWnd
wait 500
tap SaveWnd/_HomeBtn
wait-window MainWnd
wait 500
tap MainWnd/_HistoryBtn
wait-window HistoryWnd
wait 500
tap HistoryWnd/_List/#0
wait-window GameWnd
wait 500
)";

} // namespace

int main() {
    constexpr double TargetMb = 150;
    eng::LogStream::SetQuiet(true);
    mivo::HeadlessOptions options;
    std::ostringstream out;
    std::ostringstream err;
    const auto result = mivo::RunHeadlessScript(Script, "editor-memory", options, out, err);
    if (result.exitCode != 0) {
        std::cerr << "HeadlessEditorMemory: the run failed\n" << err.str();
        return 1;
    }
    const double peakMb = static_cast<double>(benchmemory::PeakResidentKb()) / 1024.0;
    std::printf("headless run with the editor at 1080x2340, 5 recolours, save, history, reopen: peak memory "
                "%.1f MB (target <= %.0f MB) %s\n",
                peakMb, TargetMb, peakMb <= TargetMb ? "met" : "MISSED");
    return 0;
}
