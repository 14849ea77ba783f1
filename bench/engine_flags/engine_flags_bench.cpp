// Flags on a built network through the C interface, with the engine's defaults (the journal
// on): N nodes on a chain of links, one FCreateFlag on the default node group (a flag with its
// pole on every node), then FGetObjectFlag and FMoveFlag once per node, then a node cutting
// every tenth link at its middle. Reports the time per flag made, per look-up, per move and per
// cut; each should stay flat as N grows.
#include "bench_main.h"

#include <chrono>
#include <vector>

#include <benchmark/benchmark.h>

#include "vesk/vesk.h"

namespace {

using vesk::bench::Clock;

constexpr int kStandardPole = 2056;

using vesk::bench::NsSince;

void BM_EngineFlags(benchmark::State& state) {
    const long n = state.range(0);
    std::vector<void*> nodes(static_cast<std::size_t>(n));
    std::vector<void*> flags(static_cast<std::size_t>(n));
    std::vector<void*> links(static_cast<std::size_t>(n - 1));
    double createNs = 0, getNs = 0, moveNs = 0, cutNs = 0;
    for (auto _ : state) {
        if (FOpenVesk(nullptr) < 0) {
            state.SkipWithError("the engine does not open");
            return;
        }
        void* net = FCreateNet(FObjectName, u"bench", 0);
        FSetCurrentNet(net);
        for (long i = 0; i < n; ++i) {
            nodes[static_cast<std::size_t>(i)] = FCreateNode(static_cast<double>(i), 0.0, 0);
            if (i > 0)
                links[static_cast<std::size_t>(i - 1)] =
                    FCreateLink(FOriginNode, nodes[static_cast<std::size_t>(i - 1)], FExtremityNode,
                                nodes[static_cast<std::size_t>(i)], 0);
        }

        auto start = Clock::now();
        FCreateFlag(FDefaultFlagModel, kStandardPole, FDefaultNodeGroup, 0);
        createNs = NsSince(start, n);
        if (FErrorCode != 0) state.SkipWithError("the flags were refused");

        start = Clock::now();
        for (long i = 0; i < n; ++i)
            flags[static_cast<std::size_t>(i)] =
                FGetObjectFlag(nodes[static_cast<std::size_t>(i)], FDefaultFlagModel);
        getNs = NsSince(start, n);
        benchmark::DoNotOptimize(flags.data());
        for (void* flag : flags)
            if (flag == nullptr) state.SkipWithError("a node has no flag");

        start = Clock::now();
        for (long i = 0; i < n; ++i)
            FMoveFlag(flags[static_cast<std::size_t>(i)], 0.5, 1.0, 0);
        moveNs = NsSince(start, n);
        if (FErrorCode != 0) state.SkipWithError("a move failed");

        start = Clock::now();
        long cuts = 0;
        for (long i = 0; i + 1 < n; i += 10, ++cuts) {
            void* first = nullptr;
            void* second = nullptr;
            FCreateNodeCuttingLink(static_cast<double>(i) + 0.5, 0.0,
                                   links[static_cast<std::size_t>(i)], &first, &second, 0);
        }
        cutNs = NsSince(start, cuts);
        if (FErrorCode != 0) state.SkipWithError("a cut failed");
        FCloseVesk();
    }
    state.counters["ns_per_flag_with_pole"] = createNs;
    state.counters["ns_per_get_object_flag"] = getNs;
    state.counters["ns_per_flag_move"] = moveNs;
    state.counters["ns_per_cut"] = cutNs;
}

BENCHMARK(BM_EngineFlags)->Apply(vesk::bench::OneRoundPerNetSize);

} // namespace

int main(int argc, char** argv) {
    return vesk::bench::RunInScratchFolder(argc, argv, "vesk_engine_flags");
}
