// Process CPU time, so that figures taken on a busy machine still compare: every thread of the
// process counts (the engine's journal writer and memory thread included).
#pragma once

#include <ctime>

namespace vesk::bench {

inline double ProcessCpuNs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec);
}

} // namespace vesk::bench
