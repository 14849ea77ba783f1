// Building a network through the C interface: N named nodes and N - 1 named links forming a
// binary tree, every node found back by name and by number, the links of the net listed, then
// the engine closed (which deletes the net with everything else). Reports time per object and
// the heap (and the resident memory) taken per node-and-link pair while the network stands.
#include <malloc.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "vesk/vesk.h"

namespace {

using Clock = std::chrono::steady_clock;

double NsSince(Clock::time_point start, long count) {
    return std::chrono::duration<double, std::nano>(Clock::now() - start).count() /
           static_cast<double>(count);
}

std::size_t HeapInUse() {
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

// Resident bytes: the store's chunks are allocated with room to align them, and mallinfo counts
// that untouched room too; the resident set counts what the network really occupies.
std::size_t ResidentBytes() {
    long pages = 0, resident = 0;
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return static_cast<std::size_t>(resident) * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

std::u16string Name(char prefix, long i) {
    std::u16string s(1, static_cast<char16_t>(prefix));
    for (char c : std::to_string(i))
        s.push_back(static_cast<char16_t>(c));
    return s;
}

void BM_EngineBuild(benchmark::State& state) {
    const long n = state.range(0);
    // Names are made before timing so that only the engine's work is measured.
    std::vector<std::u16string> nodeNames(static_cast<std::size_t>(n));
    std::vector<std::u16string> linkNames(static_cast<std::size_t>(n));
    for (long i = 0; i < n; ++i) {
        nodeNames[static_cast<std::size_t>(i)] = Name('N', i);
        linkNames[static_cast<std::size_t>(i)] = Name('L', i);
    }
    std::vector<void*> nodes(static_cast<std::size_t>(n));
    double nodeNs = 0, linkNs = 0, nameNs = 0, numberNs = 0, listNs = 0, closeNs = 0;
    double bytesPerPair = 0, residentPerPair = 0;
    for (auto _ : state) {
        FSetVeskDefault(FLogRecording, 0, 0);
        if (FOpenVesk(nullptr) < 0) {
            state.SkipWithError("the engine does not open");
            return;
        }
        FSetVeskDefault(FLogRecording, 0, 0);
        const std::size_t heapBefore = HeapInUse();
        const std::size_t residentBefore = ResidentBytes();
        void* net = FCreateNet(FObjectName, u"bench", 0);
        FSetCurrentNet(net);

        auto start = Clock::now();
        for (long i = 0; i < n; ++i)
            nodes[static_cast<std::size_t>(i)] =
                FCreateNode(static_cast<double>(i), 0.0, FObjectName,
                            nodeNames[static_cast<std::size_t>(i)].c_str(), FObjectNumber,
                            static_cast<int>(i + 1), 0);
        nodeNs = NsSince(start, n);

        start = Clock::now();
        for (long i = 1; i < n; ++i)
            FCreateLink(FOriginNode, nodes[static_cast<std::size_t>((i - 1) / 2)], FExtremityNode,
                        nodes[static_cast<std::size_t>(i)], FObjectName,
                        linkNames[static_cast<std::size_t>(i)].c_str(), FObjectNumber,
                        static_cast<int>(i), 0);
        linkNs = NsSince(start, n - 1);
        bytesPerPair = static_cast<double>(HeapInUse() - heapBefore) / static_cast<double>(n);
        residentPerPair =
            (static_cast<double>(ResidentBytes()) - static_cast<double>(residentBefore)) /
            static_cast<double>(n);

        long found = 0;
        start = Clock::now();
        for (long i = 0; i < n; ++i)
            found +=
                FGetObjectByName(F_NODE_TYPE, nodeNames[static_cast<std::size_t>(i)].c_str()) ==
                nodes[static_cast<std::size_t>(i)];
        nameNs = NsSince(start, n);
        start = Clock::now();
        for (long i = 0; i < n; ++i)
            found += FGetObjectByNumber(F_NODE_TYPE, static_cast<int>(i + 1)) ==
                     nodes[static_cast<std::size_t>(i)];
        numberNs = NsSince(start, n);
        if (found != 2 * n) state.SkipWithError("a node was not found back");

        start = Clock::now();
        FObjectList* links = FGetObjectsInNetByType(net, F_LINK_TYPE);
        if (links == nullptr || links->count != n - 1) state.SkipWithError("links missing");
        FDeleteList(links);
        listNs = NsSince(start, n - 1);

        start = Clock::now();
        FCloseVesk();
        closeNs = NsSince(start, 2 * n - 1);
    }
    state.counters["ns_per_node"] = nodeNs;
    state.counters["ns_per_link"] = linkNs;
    state.counters["ns_per_find_name"] = nameNs;
    state.counters["ns_per_find_number"] = numberNs;
    state.counters["ns_per_listed_link"] = listNs;
    state.counters["ns_per_object_closed"] = closeNs;
    state.counters["bytes_per_pair"] = bytesPerPair;
    state.counters["resident_bytes_per_pair"] = residentPerPair;
}

BENCHMARK(BM_EngineBuild)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // The engine writes its log files into the current folder.
    const auto folder =
        std::filesystem::temp_directory_path() / ("vesk_engine_build_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    std::filesystem::current_path(folder);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::current_path(std::filesystem::temp_directory_path());
    std::filesystem::remove_all(folder);
    return 0;
}
