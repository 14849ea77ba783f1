// CPU time, so that figures taken on a busy machine still compare.
#pragma once

#include <chrono>
#include <ctime>
#include <thread>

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

// Waits, at most two seconds, until no thread of the process uses the processor any more (the
// engine's memory thread faulting in pages for a net just built), so that process CPU time
// taken next counts only what comes next.
inline void WaitUntilQuiet() {
    using namespace std::chrono_literals;
    for (int i = 0; i < 200; ++i) {
        const double before = ProcessCpuNs();
        std::this_thread::sleep_for(10ms);
        if (ProcessCpuNs() - before < 0.2e6) return;
    }
}

} // namespace vesk::bench
