#pragma once

// The process's peak resident memory, for benchmarks that print it: Linux
// keeps it as VmHWM in /proc/self/status and starts it over from the current
// size when "5" is written to /proc/self/clear_refs, so one program can
// measure two stages apart (building a fixture, then the run it serves).

#include <sys/resource.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace tallyvane::bench {

//! The peak resident memory since the process started or the last ResetPeakMemory, MB.
inline double PeakMemoryMb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with("VmHWM:")) return std::atof(line.c_str() + 6) / 1024.0;
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

//! Starts the peak over from the memory resident now.
inline void ResetPeakMemory() { std::ofstream("/proc/self/clear_refs") << "5"; }

}  // namespace tallyvane::bench
