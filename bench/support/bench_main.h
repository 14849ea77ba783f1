// The main program of an engine benchmark: the engine writes its log files
// into the current folder, so each run works in a scratch folder of its own.
#pragma once

#include <benchmark/benchmark.h>
#include <chrono>
#include <filesystem>
#include <string>
#include <time.h>
#include <unistd.h>

namespace vesk::bench {

using Clock = std::chrono::steady_clock;

// Nanoseconds per item since start.
inline double NsSince(Clock::time_point start, long count) {
    return std::chrono::duration<double, std::nano>(Clock::now() - start).count() /
           static_cast<double>(count);
}

// Wall and process CPU time since it was made. On a machine shared with other work the CPU
// time is the figure to compare; it counts the engine's helper threads too.
class Timer {
  public:
    Timer() : wall_(Clock::now()), cpu_(CpuNow()) {}
    double WallNs(long count) const { return NsSince(wall_, count); }
    double CpuNs(long count) const { return (CpuNow() - cpu_) / static_cast<double>(count); }

  private:
    static double CpuNow() {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec);
    }
    Clock::time_point wall_;
    double cpu_;
};

// The net sizes every engine benchmark runs at, one cold round each.
inline void OneRoundPerNetSize(benchmark::internal::Benchmark* b) {
    b->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Iterations(1)->Unit(benchmark::kMillisecond);
}

// after runs once the benchmarks have, still in the scratch folder.
inline int RunInScratchFolder(int argc, char** argv, const std::string& name,
                              void (*after)() = nullptr) {
    const auto folder =
        std::filesystem::temp_directory_path() / (name + "_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    std::filesystem::current_path(folder);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    if (after != nullptr) after();
    benchmark::Shutdown();
    std::filesystem::current_path(std::filesystem::temp_directory_path());
    std::filesystem::remove_all(folder);
    return 0;
}

} // namespace vesk::bench
