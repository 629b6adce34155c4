#pragma once

// What a benchmark's own process used, for the figures it prints: its
// processor time, and its peak resident memory, which Linux keeps as VmHWM
// in /proc/self/status and starts over from the current size when "5" is
// written to /proc/self/clear_refs, so one program can measure two stages
// apart (building a fixture, then the run it serves).

#include <sys/resource.h>

#include <chrono>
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

//! Processor time of this process so far, user and system, seconds: on a
//! busy machine it shows what the work costs apart from waiting for a processor.
inline double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

//! The machine's load average over 1, 5 and 15 minutes, as /proc/loadavg gives it:
//! figures taken while other programs load the machine say so.
inline std::string LoadAverage() {
    std::ifstream file("/proc/loadavg");
    std::string one, five, fifteen;
    file >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

//! A span of a steady clock in seconds.
inline double Seconds(std::chrono::steady_clock::duration span) { return std::chrono::duration<double>(span).count(); }

}  // namespace tallyvane::bench
