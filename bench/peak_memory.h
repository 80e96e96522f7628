#pragma once
#include <sys/resource.h>

#include <fstream>
#include <string>

// The peak resident memory of this process, and a way to start measuring it
// afresh before a run (Linux: /proc/self/clear_refs).

namespace velmora::bench {

// Lets the peak resident set start again from the present one. False when
// the system has no such means; the peak then stays that of the whole process.
inline bool restart_peak_memory() {
    std::ofstream clear("/proc/self/clear_refs");
    if (!clear) return false;
    clear << "5";
    clear.flush();
    return static_cast<bool>(clear);
}

// The process's largest resident set since the start or the last restart
// [bytes]: VmHWM, the figure getrusage answers as ru_maxrss, read from
// /proc/self/status so that a restart shows; ru_maxrss itself when that
// file is not there.
inline double peak_memory_bytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) * 1024.0;
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) * 1024.0;
}

// getrusage's ru_maxrss [bytes]: the peak over the whole process.
inline double process_peak_memory_bytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) * 1024.0;
}

}  // namespace velmora::bench
