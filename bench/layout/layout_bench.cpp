// Automatic layouts of a binary tree of N nodes through the C interface, timed as a caller
// sees them (every node moved once, its bends added), with the engine's defaults (journal
// on): the tree and radial layouts at 10^4, 10^5 and 10^6 nodes, the general layout at 10^3
// (every pair exactly) and 10^4 (far field from the grid).
#include "bench_main.h"

#include <chrono>
#include <vector>

#include <benchmark/benchmark.h>

#include "vesk/vesk.h"

namespace {

using vesk::bench::Clock;
using vesk::bench::NsSince;

enum Layout { kTree, kRadial, kGeneral };

constexpr int kDropLinkPoints = 2058;
constexpr int kLinksEndingAtNode = 2044;

std::vector<void*> g_nodes;

// Opens the engine and builds the tree; the list of its links, or null.
FObjectList* BuildTree(long n) {
    if (FOpenVesk(nullptr) < 0) return nullptr;
    void* net = FCreateNet(FObjectName, u"bench", 0);
    FSetCurrentNet(net);
    std::vector<void*>& nodes = g_nodes;
    nodes.assign(static_cast<std::size_t>(n), nullptr);
    for (long i = 0; i < n; ++i)
        nodes[static_cast<std::size_t>(i)] =
            FCreateNode(static_cast<double>(i % 1000), static_cast<double>(i / 1000), 0);
    FObjectList* links = FCreateList();
    for (long i = 1; i < n; ++i)
        FInsertObjectInList(FCreateLink(FOriginNode, nodes[static_cast<std::size_t>((i - 1) / 2)],
                                        FExtremityNode, nodes[static_cast<std::size_t>(i)], 0),
                            links, 0);
    return links;
}

void Run(benchmark::State& state, Layout layout) {
    const long n = state.range(0);
    double ns = 0;
    double engineNs = 0;
    for (auto _ : state) {
        FObjectList* links = BuildTree(n);
        if (links == nullptr) {
            state.SkipWithError("the engine does not open");
            return;
        }
        const auto start = Clock::now();
        switch (layout) {
        case kTree:
            if (FTkApplyTreeLayout(0, 1e6, 0, 1e6, links, 1, 0, 0.5) != 0)
                state.SkipWithError("refused");
            break;
        case kRadial:
            FTkApplyRadialLayout(0, 1e6, 0, 1e6, links, 0, 0.0, -1);
            break;
        case kGeneral:
            FTkApplyGeneralLayout(0, 1e6, 0, 1e6, links, nullptr);
            break;
        }
        ns = NsSince(start, n);
        state.SetIterationTime(ns * n / 1e9);
        if (FErrorCode != 0) state.SkipWithError("an engine call failed");
        // What the engine's own calls cost for the same tree: every node moved once the way a
        // layout moves it and, below the root, one bend on its incoming link.
        const auto moves = Clock::now();
        for (long i = 0; i < n; ++i) {
            void* node = g_nodes[static_cast<std::size_t>(i)];
            FMoveNode(node, static_cast<double>(i), 1.0, kDropLinkPoints, FMoveMode, F_ABSOLUTE, 0);
            if (i == 0) continue;
            FObjectList* in = FGetIncidentLinks(node, kLinksEndingAtNode);
            FAddLinkPoint(in->first->value, 1, FLinkPoint, static_cast<double>(i), 2.0, 0);
            FDeleteList(in);
        }
        engineNs = NsSince(moves, n);
        FDeleteList(links);
        FCloseVesk();
    }
    state.counters["ns_per_node"] = ns;
    state.counters["moves_ns_per_node"] = engineNs;
}

void BM_TreeLayout(benchmark::State& state) {
    Run(state, kTree);
}
void BM_RadialLayout(benchmark::State& state) {
    Run(state, kRadial);
}
void BM_GeneralLayout(benchmark::State& state) {
    Run(state, kGeneral);
}

BENCHMARK(BM_TreeLayout)->Apply(vesk::bench::OneRoundPerNetSize)->UseManualTime();
BENCHMARK(BM_RadialLayout)->Apply(vesk::bench::OneRoundPerNetSize)->UseManualTime();
BENCHMARK(BM_GeneralLayout)
    ->Arg(1'000)
    ->Arg(10'000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

} // namespace

int main(int argc, char** argv) {
    return vesk::bench::RunInScratchFolder(argc, argv, "vesk_layout");
}
