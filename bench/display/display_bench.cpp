// Displaying a net in an engine window on the headless host, with the engine's defaults (the
// journal on): nodes on a grid, each linked to its right-hand neighbour, about N objects in all,
// drawn into a 2000 x 2000 backing. Reports a full redraw, and an incremental redraw after one
// node moved (which should stay flat as N grows).
#include "bench_main.h"

#include <cmath>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/win/headless_host.h"
#include "vesk/vesk.h"

namespace {

using vesk::bench::Clock;
using vesk::bench::NsSince;

constexpr int kKeepLinkPoints = 2059;
constexpr int kBackingSide = 2000;
constexpr double kStep = 10.0;

// A screen that holds the whole window.
vesk::win::ScreenMetrics Screen() {
    vesk::win::ScreenMetrics m;
    m.widthPx = m.heightPx = 2 * kBackingSide;
    return m;
}

struct GridNet {
    void* net = nullptr;
    void* space = nullptr;
    std::vector<void*> nodes;
    long side = 0;
};

// A side x side grid of nodes, each linked to its right-hand neighbour: about 2 side^2 objects.
bool BuildGrid(long objects, GridNet& g) {
    if (FOpenVesk(nullptr) < 0) return false;
    g.side = std::lround(std::sqrt(static_cast<double>(objects) / 2.0));
    g.net = FCreateNet(FObjectName, u"grid", 0);
    FSetCurrentNet(g.net);
    g.nodes.assign(static_cast<std::size_t>(g.side * g.side), nullptr);
    for (long r = 0; r < g.side; ++r)
        for (long c = 0; c < g.side; ++c)
            g.nodes[static_cast<std::size_t>(r * g.side + c)] =
                FCreateNode(static_cast<double>(c) * kStep, static_cast<double>(r) * kStep, 0);
    for (long r = 0; r < g.side; ++r)
        for (long c = 0; c + 1 < g.side; ++c)
            FCreateLink(FOriginNode, g.nodes[static_cast<std::size_t>(r * g.side + c)],
                        FExtremityNode, g.nodes[static_cast<std::size_t>(r * g.side + c + 1)], 0);
    const double extent = static_cast<double>(g.side) * kStep;
    const int window = FCreateWindow(0, FVeskWindow, 0, 0, kBackingSide, kBackingSide, 0);
    g.space = FCreateSpace(-kStep, extent, -kStep, extent, FWindowNumber, window, 0);
    FAssociateNetWithSpace(g.net, g.space);
    FDisplayNet(g.net, g.space, 0);
    int width = 0, height = 0;
    FGetEffectiveDisplayArea(window, &width, &height);
    return FErrorCode == 0 && g.space != nullptr && width == kBackingSide && height == kBackingSide;
}

// Builds and shows the grid, or tells the benchmark why not.
bool Shown(benchmark::State& state, GridNet& g) {
    if (BuildGrid(state.range(0), g)) return true;
    state.SkipWithError("the grid could not be built and shown");
    FCloseVesk();
    return false;
}

void BM_FullRedraw(benchmark::State& state) {
    vesk::win::HeadlessHost host(Screen());
    GridNet g;
    if (!Shown(state, g)) return;
    for (auto _ : state)
        FDisplayNet(g.net, g.space, FDisplayMode, 1, 0);
    state.counters["objects"] = static_cast<double>(g.side * g.side + g.side * (g.side - 1));
    FCloseVesk();
}

void BM_IncrementalRedraw(benchmark::State& state) {
    vesk::win::HeadlessHost host(Screen());
    GridNet g;
    if (!Shown(state, g)) return;
    const long middle = (g.side / 2) * g.side + g.side / 2;
    void* node = g.nodes[static_cast<std::size_t>(middle)];
    double moveNs = 0;
    long rounds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const auto start = Clock::now();
        // Moves are relative: up one unit, then back.
        FMoveNode(node, 0.0, (rounds & 1) != 0 ? -1.0 : 1.0, kKeepLinkPoints, 0);
        moveNs += NsSince(start, 1);
        ++rounds;
        state.ResumeTiming();
        FDisplayNet(g.net, g.space, 0);
    }
    if (FErrorCode != 0) state.SkipWithError("a move or a display failed");
    state.counters["move_ns"] = rounds > 0 ? moveNs / static_cast<double>(rounds) : 0.0;
    FCloseVesk();
}

} // namespace

BENCHMARK(BM_FullRedraw)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_IncrementalRedraw)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(1.0);

int main(int argc, char** argv) {
    return vesk::bench::RunInScratchFolder(argc, argv, "bench_display");
}
