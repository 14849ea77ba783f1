// The object model's own layout commands on nets of 10^4 and 10^5 nodes, timed as a caller
// sees them: the tree layout of a binary tree beside the engine's tree layout of the same
// tree, and the lane separation of a chain whose every step is drawn twice.
#include "bench_main.h"

#include "commands/layout/separate_links.h"
#include "commands/layout/tree_layout.h"

#include <benchmark/benchmark.h>
#include <vector>

#include "vesk/vesk.h"

namespace {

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

// Each phase works on a fresh tree of its own and is timed in process CPU time: the machine
// is shared, and wall time counts other work.
void BM_TreeLayoutCommand(benchmark::State& state) {
    const long n = state.range(0);
    double ns = 0, engineNs = 0, floorNs = 0;
    for (auto _ : state) {
        Net net;
        if (!BuildTree(net, n)) {
            state.SkipWithError("the engine does not open");
            return;
        }
        TreeLayoutOptions options;
        options.bendRatio = -0.5;
        const Timer command;
        LayOutTree(net.nodes.front(), net.space, net.nodes, net.links, options);
        ns = command.CpuNs(n);
        state.SetIterationTime(ns * n / 1e9);
        FCloseVesk();

        // The engine's own tree layout of the same tree, with its bends.
        Net same;
        BuildTree(same, n);
        FObjectList* links = FCreateList();
        for (void* l : same.links)
            FInsertObjectInList(l, links, 0);
        const Timer engine;
        FTkApplyTreeLayout(0, 1e6, 0, 1e6, links, 2, 0, 0.5);
        engineNs = engine.CpuNs(n);
        FDeleteList(links);
        FCloseVesk();

        // What the calls the command cannot avoid cost: every node moved once and the two
        // bends of each link set in one call.
        Net bare;
        BuildTree(bare, n);
        const Timer floor;
        for (long i = 0; i < n; ++i) {
            void* node = bare.nodes[static_cast<std::size_t>(i)];
            FMoveNode(node, static_cast<double>(i), 1.0, 2058, FMoveMode, F_ABSOLUTE, 0);
        }
        for (void* l : bare.links)
            FAddLinkPoint(l, 1, FLinkPoint, 1.0, 2.0, FLinkPoint, 1.0, 3.0, 0);
        floorNs = floor.CpuNs(n);
        FCloseVesk();
    }
    state.counters["ns_per_node"] = ns;
    state.counters["engine_tree_ns_per_node"] = engineNs;
    state.counters["ratio_to_engine"] = ns / engineNs;
    state.counters["move_and_bend_calls_ns_per_node"] = floorNs;
}

void BM_SeparateLanes(benchmark::State& state) {
    const long n = state.range(0);
    double ns = 0;
    for (auto _ : state) {
        Net net;
        if (!Open(net)) {
            state.SkipWithError("the engine does not open");
            return;
        }
        for (long i = 0; i < n; ++i)
            net.nodes.push_back(FCreateNode(static_cast<double>(i) * 10.0, 0.0, 0));
        for (long i = 1; i < n; ++i) {
            net.links.push_back(Link(net.nodes[static_cast<std::size_t>(i - 1)],
                                     net.nodes[static_cast<std::size_t>(i)]));
            net.links.push_back(Link(net.nodes[static_cast<std::size_t>(i - 1)],
                                     net.nodes[static_cast<std::size_t>(i)]));
        }
        const Timer start;
        SeparateOverlappingLinks(net.space, net.links, LaneOptions{2.0, 1.0, 0.0});
        ns = start.CpuNs(n);
        state.SetIterationTime(ns * n / 1e9);
        FCloseVesk();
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
