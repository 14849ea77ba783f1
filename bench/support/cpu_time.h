// CPU time, so that figures taken on a busy machine still compare.
#pragma once

#include <ctime>

namespace vesk::bench {

// Every thread of the process counts (the engine's journal writer and memory thread included).
inline double ProcessCpuNs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec);
}

// The calling thread only: for work that runs on it alone, timed right after work whose
// helper threads may still be busy (memory faulted in ahead of a net just built).
inline double ThreadCpuNs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec);
}

} // namespace vesk::bench
