// Cutting links with nodes through the C interface, with the engine's defaults (journal on,
// event mask 0): a chain of N nodes joined by N - 1 links, then a node cutting every tenth
// link at its middle. Reports the time per cut, which should stay flat as N grows.
#include "bench_main.h"

#include <chrono>
#include <vector>

#include <benchmark/benchmark.h>

#include "vesk/vesk.h"

namespace {

using Clock = std::chrono::steady_clock;

void BM_EngineCut(benchmark::State& state) {
    const long n = state.range(0);
    std::vector<void*> nodes(static_cast<std::size_t>(n));
    std::vector<void*> links(static_cast<std::size_t>(n - 1));
    double cutNs = 0;
    for (auto _ : state) {
        if (FOpenVesk(nullptr) < 0) {
            state.SkipWithError("the engine does not open");
            return;
        }
        void* net = FCreateNet(FObjectName, u"bench", 0);
        FSetCurrentNet(net);
        for (long i = 0; i < n; ++i)
            nodes[static_cast<std::size_t>(i)] = FCreateNode(10.0 * static_cast<double>(i), 0.0, 0);
        for (long i = 1; i < n; ++i)
            links[static_cast<std::size_t>(i - 1)] =
                FCreateLink(FOriginNode, nodes[static_cast<std::size_t>(i - 1)], FExtremityNode,
                            nodes[static_cast<std::size_t>(i)], 0);

        const auto start = Clock::now();
        long cuts = 0;
        for (long i = 0; i + 1 < n; i += 10, ++cuts) {
            void* first = nullptr;
            void* second = nullptr;
            FCreateNodeCuttingLink(10.0 * static_cast<double>(i) + 5.0, 0.0,
                                   links[static_cast<std::size_t>(i)], &first, &second, 0);
        }
        cutNs = std::chrono::duration<double, std::nano>(Clock::now() - start).count() /
                static_cast<double>(cuts);
        if (FErrorCode != 0) state.SkipWithError("a cut failed");
        FCloseVesk();
    }
    state.counters["ns_per_cut"] = cutNs;
}

BENCHMARK(BM_EngineCut)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return vesk::bench::RunInScratchFolder(argc, argv, "vesk_engine_cut");
}
