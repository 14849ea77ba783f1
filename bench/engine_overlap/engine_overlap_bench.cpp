// Separating coinciding nodes and making coinciding links parallels through the C interface,
// with the engine's defaults (journal on, event mask 0), over the default groups: N nodes on a
// grid with one in ten put on another, and N links with one in ten doubled. Reports the time
// per node and per link, which should stay flat as N grows.
#include "bench_main.h"

#include <chrono>
#include <vector>

#include <benchmark/benchmark.h>

#include "vesk/vesk.h"

namespace {

using vesk::bench::Clock;

constexpr int kKeepLinkPoints = 2059;

double GridX(long i) {
    return 10.0 * static_cast<double>(i % 1000);
}
double GridY(long i) {
    return 10.0 * static_cast<double>(i / 1000);
}

// The nodes: every tenth on the node before it.
std::vector<void*> BuildNodes(long n) {
    std::vector<void*> nodes(static_cast<std::size_t>(n));
    for (long i = 0; i < n; ++i) {
        const long at = i % 10 == 9 ? i - 1 : i;
        nodes[static_cast<std::size_t>(i)] = FCreateNode(GridX(at), GridY(at), 0);
    }
    return nodes;
}

void BM_SeparateOverlappingNodes(benchmark::State& state) {
    const long n = state.range(0);
    double ns = 0;
    for (auto _ : state) {
        if (FOpenVesk(nullptr) < 0) {
            state.SkipWithError("the engine does not open");
            return;
        }
        FSetCurrentNet(FCreateNet(FObjectName, u"bench", 0));
        BuildNodes(n);
        const auto start = Clock::now();
        FSeparateOverlappingNodes(FDefaultNodeGroup, FDefaultNodeGroup, 3.0, 0.0, kKeepLinkPoints,
                                  0.5);
        ns = std::chrono::duration<double, std::nano>(Clock::now() - start).count() /
             static_cast<double>(n);
        if (FErrorCode != 0) state.SkipWithError("separating failed");
        FCloseVesk();
    }
    state.counters["ns_per_node"] = ns;
}

void BM_ParallelOverlappingLinks(benchmark::State& state) {
    const long n = state.range(0);
    double ns = 0;
    for (auto _ : state) {
        if (FOpenVesk(nullptr) < 0) {
            state.SkipWithError("the engine does not open");
            return;
        }
        FSetCurrentNet(FCreateNet(FObjectName, u"bench", 0));
        // N links on a chain of nodes; every tenth link doubles the one before it.
        std::vector<void*> nodes(static_cast<std::size_t>(n + 1));
        for (long i = 0; i <= n; ++i)
            nodes[static_cast<std::size_t>(i)] = FCreateNode(GridX(i), GridY(i), 0);
        for (long i = 0; i < n; ++i) {
            const long at = i % 10 == 9 ? i - 1 : i;
            FCreateLink(FOriginNode, nodes[static_cast<std::size_t>(at)], FExtremityNode,
                        nodes[static_cast<std::size_t>(at + 1)], 0);
        }
        const auto start = Clock::now();
        FParallelOverlappingLinks(FDefaultLinkGroup, FDefaultLinkGroup, 2.0, 0.0, 2085, 2073, 0.0);
        ns = std::chrono::duration<double, std::nano>(Clock::now() - start).count() /
             static_cast<double>(n);
        if (FErrorCode != 0) state.SkipWithError("making parallels failed");
        FCloseVesk();
    }
    state.counters["ns_per_link"] = ns;
}

BENCHMARK(BM_SeparateOverlappingNodes)->Apply(vesk::bench::OneRoundPerNetSize);
BENCHMARK(BM_ParallelOverlappingLinks)->Apply(vesk::bench::OneRoundPerNetSize);

} // namespace

int main(int argc, char** argv) {
    return vesk::bench::RunInScratchFolder(argc, argv, "vesk_engine_overlap");
}
