// The object model's own layout commands on nets of 10^4 and 10^5 nodes, timed as a caller
// sees them: the tree layout of a binary tree beside the engine's tree layout of the same
// tree, and the lane separation of a chain whose every step is drawn twice. Each figure is the
// fastest of three rounds, each phase in a process of its own, so that no phase inherits the
// caches or the allocator another left warm.
#include "bench_child.h"
#include "bench_main.h"

#include "commands/layout/separate_links.h"
#include "commands/layout/tree_layout.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <vector>

#include "vesk/vesk.h"

namespace {

using vesk::bench::InChild;
using vesk::bench::Timer;
using vesk::objectmodel::commands::LaneOptions;
using vesk::objectmodel::commands::LayOutTree;
using vesk::objectmodel::commands::Objects;
using vesk::objectmodel::commands::SeparateOverlappingLinks;
using vesk::objectmodel::commands::TreeLayoutOptions;

struct Net {
    void* space = nullptr;
    Objects nodes;
    Objects links;
};

// Opens the engine with a net shown in a space; false when it does not open.
bool Open(Net& net) {
    if (FOpenVesk(nullptr) < 0) return false;
    void* n = FCreateNet(FObjectName, u"bench", 0);
    FSetCurrentNet(n);
    net.space = FCreateSpace(-1e7, 1e7, -1e7, 1e7, FObjectName, u"bench view", 0);
    FAssociateNetWithSpace(n, net.space);
    return true;
}

void* Link(void* a, void* b) {
    return FCreateLink(FOriginNode, a, FExtremityNode, b, 0);
}

// A binary tree: node i hangs below node (i - 1) / 2.
bool BuildTree(Net& net, long n) {
    if (!Open(net)) return false;
    for (long i = 0; i < n; ++i)
        net.nodes.push_back(
            FCreateNode(static_cast<double>(i % 1000), static_cast<double>(i / 1000), 0));
    for (long i = 1; i < n; ++i)
        net.links.push_back(Link(net.nodes[static_cast<std::size_t>((i - 1) / 2)],
                                 net.nodes[static_cast<std::size_t>(i)]));
    return true;
}

// A phase's process CPU time per node; not ok when the engine does not open.
struct Phase {
    double ns = 0;
    bool ok = false;
};

// Each phase works on a fresh tree of its own.
Phase CommandPhase(long n) {
    Net net;
    if (!BuildTree(net, n)) return {};
    TreeLayoutOptions options;
    options.bendRatio = -0.5;
    const Timer timer;
    LayOutTree(net.nodes.front(), net.space, net.nodes, net.links, options);
    const double ns = timer.CpuNs(n);
    FCloseVesk();
    return {ns, true};
}

// The engine's own tree layout of the same tree, with its bends.
Phase EnginePhase(long n) {
    Net net;
    if (!BuildTree(net, n)) return {};
    FObjectList* links = FCreateList();
    for (void* l : net.links)
        FInsertObjectInList(l, links, 0);
    const Timer timer;
    FTkApplyTreeLayout(0, 1e6, 0, 1e6, links, 2, 0, 0.5);
    const double ns = timer.CpuNs(n);
    FDeleteList(links);
    FCloseVesk();
    return {ns, true};
}

// What the calls the command cannot avoid cost: every node moved once and the two bends of
// each link set in one call.
Phase FloorPhase(long n) {
    Net net;
    if (!BuildTree(net, n)) return {};
    const Timer timer;
    for (long i = 0; i < n; ++i) {
        void* node = net.nodes[static_cast<std::size_t>(i)];
        FMoveNode(node, static_cast<double>(i), 1.0, 2058, FMoveMode, F_ABSOLUTE, 0);
    }
    for (void* l : net.links)
        FAddLinkPoint(l, 1, FLinkPoint, 1.0, 2.0, FLinkPoint, 1.0, 3.0, 0);
    const double ns = timer.CpuNs(n);
    FCloseVesk();
    return {ns, true};
}

// The phases take turns, three rounds, and each keeps its fastest: on a shared machine the
// slower rounds measure the neighbours.
void BM_TreeLayoutCommand(benchmark::State& state) {
    const long n = state.range(0);
    constexpr int kRounds = 3;
    double ns = 0, engineNs = 0, floorNs = 0;
    for (auto _ : state) {
        double best[3] = {1e18, 1e18, 1e18};
        for (int round = 0; round < kRounds; ++round) {
            const Phase got[3] = {InChild(CommandPhase, n), InChild(EnginePhase, n),
                                  InChild(FloorPhase, n)};
            for (int k = 0; k < 3; ++k) {
                if (!got[k].ok) {
                    state.SkipWithError("the engine does not open");
                    return;
                }
                best[k] = std::min(best[k], got[k].ns);
            }
        }
        ns = best[0];
        engineNs = best[1];
        floorNs = best[2];
        state.SetIterationTime(ns * n / 1e9);
    }
    state.counters["ns_per_node"] = ns;
    state.counters["engine_tree_ns_per_node"] = engineNs;
    state.counters["ratio_to_engine"] = ns / engineNs;
    state.counters["move_and_bend_calls_ns_per_node"] = floorNs;
}

// The lane separation of a chain whose every step is drawn twice.
Phase LanesPhase(long n) {
    Net net;
    if (!Open(net)) return {};
    for (long i = 0; i < n; ++i)
        net.nodes.push_back(FCreateNode(static_cast<double>(i) * 10.0, 0.0, 0));
    for (long i = 1; i < n; ++i) {
        net.links.push_back(Link(net.nodes[static_cast<std::size_t>(i - 1)],
                                 net.nodes[static_cast<std::size_t>(i)]));
        net.links.push_back(Link(net.nodes[static_cast<std::size_t>(i - 1)],
                                 net.nodes[static_cast<std::size_t>(i)]));
    }
    const Timer timer;
    SeparateOverlappingLinks(net.space, net.links, LaneOptions{2.0, 1.0, 0.0});
    const double ns = timer.CpuNs(n);
    FCloseVesk();
    return {ns, true};
}

void BM_SeparateLanes(benchmark::State& state) {
    const long n = state.range(0);
    double ns = 0;
    for (auto _ : state) {
        ns = 1e18;
        for (int round = 0; round < 3; ++round) {
            const Phase got = InChild(LanesPhase, n);
            if (!got.ok) {
                state.SkipWithError("the engine does not open");
                return;
            }
            ns = std::min(ns, got.ns);
        }
        state.SetIterationTime(ns * n / 1e9);
    }
    state.counters["ns_per_node"] = ns;
}

BENCHMARK(BM_TreeLayoutCommand)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
BENCHMARK(BM_SeparateLanes)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

} // namespace

int main(int argc, char** argv) {
    return vesk::bench::RunInScratchFolder(argc, argv, "vesk_layout_commands");
}
