// Picking one point of a space shown in a 2000 x 2000 window: a grid of nodes with links to
// their right and lower neighbours (about N objects), drawn once, then the node in the middle,
// or the empty middle of a grid cell, picked again and again. The time per pick should stay flat as
// N grows: the space's index hands the picker only the graphics near the point.
#include <cmath>

#include "bench_main.h"
#include "platform/win/headless_host.h"
#include "vesk/vesk.h"

namespace {

constexpr double kStep = 10.0;

void BM_PickOnePoint(benchmark::State& state) {
    vesk::win::HeadlessHost host;
    const long objects = state.range(0);
    const int side = static_cast<int>(std::sqrt(static_cast<double>(objects) / 3.0));
    if (FOpenVesk(nullptr) < 0) {
        state.SkipWithError("the engine does not open");
        return;
    }
    void* net = FCreateNet(FObjectName, u"bench", 0);
    FSetCurrentNet(net);
    std::vector<void*> nodes(static_cast<std::size_t>(side) * side);
    for (int i = 0; i < side; ++i)
        for (int j = 0; j < side; ++j)
            nodes[static_cast<std::size_t>(i) * side + j] =
                FCreateNode(j * kStep, i * kStep, FSymbol, u"#79", 0);
    for (int i = 0; i < side; ++i)
        for (int j = 0; j < side; ++j) {
            void* at = nodes[static_cast<std::size_t>(i) * side + j];
            if (j + 1 < side)
                FCreateLink(FOriginNode, at, FExtremityNode,
                            nodes[static_cast<std::size_t>(i) * side + j + 1], 0);
            if (i + 1 < side)
                FCreateLink(FOriginNode, at, FExtremityNode,
                            nodes[static_cast<std::size_t>(i + 1) * side + j], 0);
        }
    const double extent = (side - 1) * kStep;
    const int window = FCreateWindow(0, FVeskWindow, 0, 0, 2000, 2000, 0);
    void* space =
        FCreateSpace(-kStep, extent + kStep, -kStep, extent + kStep, FWindowNumber, window, 0);
    FAssociateNetWithSpace(net, space);
    FDisplayNet(nullptr, space, 0);
    const int middle = side / 2;
    void* expected = nodes[static_cast<std::size_t>(middle) * side + middle];
    // Between four nodes nothing lies: the picker then looks for labels alone.
    const double offset = state.range(1) != 0 ? kStep / 2 : 0.0;
    const double x = middle * kStep + offset;
    FPickResult r{};
    for (auto _ : state) {
        FGetObjectAtPoint(space, x, x, &r);
        benchmark::DoNotOptimize(r);
    }
    if (r.object != (offset == 0 ? expected : nullptr))
        state.SkipWithError("the pick did not find what lies there");
    state.counters["objects"] = static_cast<double>(3L * side * side - 2L * side);
    FCloseVesk();
}

// Second argument: 0 on the middle node, 1 in the empty middle of a grid cell.
BENCHMARK(BM_PickOnePoint)
    ->Args({10'000, 0})
    ->Args({100'000, 0})
    ->Args({10'000, 1})
    ->Args({100'000, 1})
    ->Unit(benchmark::kMicrosecond);

} // namespace
