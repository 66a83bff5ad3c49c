#pragma once

// The peak memory of this process, for the benchmarks that measure a whole run.

#include <fstream>
#include <string>

namespace benchmemory {

// The high-water mark of the resident set, in kilobytes, as the kernel accounts it.
inline long PeakResidentKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    return -1;
}

} // namespace benchmemory
