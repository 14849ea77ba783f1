// The main program of an engine benchmark: the engine writes its log files
// into the current folder, so each run works in a scratch folder of its own.
#pragma once

#include <benchmark/benchmark.h>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace vesk::bench {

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
