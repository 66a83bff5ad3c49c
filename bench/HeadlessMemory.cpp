// Peak memory of the headless runner showing one busy component: fifteen face-part pictures
// and thirty text labels at 1080 x 2340, rendered for a few frames.

#include "PeakMemory.h"
#include "app/HeadlessRunner.h"
#include "engine/Log.h"

#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>

int main() {
    constexpr double TargetMb = 150;
    eng::LogStream::SetQuiet(true);
    mivo::HeadlessOptions options;
    options.component = "Sample/FifteenParts";
    std::ostringstream out;
    std::ostringstream err;
    const auto result = mivo::RunHeadlessScript("size 1080x2340\nwait 500\n", "memory", options, out, err);
    if (result.exitCode != 0) {
        std::cerr << "HeadlessMemory: the run failed\n" << err.str();
        return 1;
    }
    const double peakMb = static_cast<double>(benchmemory::PeakResidentKb()) / 1024.0;
    std::printf("headless runner, 15 SVG parts + 30 labels at 1080x2340: peak memory %.1f MB (target <= %.0f "
                "MB) %s\n",
                peakMb, TargetMb, peakMb <= TargetMb ? "met" : "MISSED");
    return 0;
}
