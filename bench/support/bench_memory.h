// The process's memory as the kernel counts it: resident bytes now, and the peak since it was
// last cleared.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

namespace vesk::bench {

inline std::size_t ResidentBytes() {
    long pages = 0, resident = 0;
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return static_cast<std::size_t>(resident) * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

// A value in kB from /proc/self/status ("VmRSS:", "VmHWM:").
inline long StatusKb(const char* key) {
    std::ifstream in("/proc/self/status");
    std::string line;
    const std::size_t n = std::strlen(key);
    while (std::getline(in, line))
        if (line.compare(0, n, key) == 0) return std::stol(line.substr(n + 1));
    return 0;
}

// Starts VmHWM again from the present resident size.
inline void ResetPeakResident() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

} // namespace vesk::bench
