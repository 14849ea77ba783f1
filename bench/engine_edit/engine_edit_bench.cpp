// Editing a built network through the C interface: a binary tree of N nodes, half of its nodes
// deleted one by one (each with its links, at once: the event mask is 0), then every remaining
// node moved once with its links. Reports the time per deletion and per move; both should stay
// flat as N grows.
#include "bench_main.h"
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "vesk/vesk.h"

namespace {

using vesk::bench::Clock;

constexpr int kKeepLinkPoints = 2059;

using vesk::bench::NsSince;

void BM_EngineEdit(benchmark::State& state) {
    const long n = state.range(0);
    std::vector<void*> nodes(static_cast<std::size_t>(n));
    double deleteNs = 0, moveNs = 0;
    for (auto _ : state) {
        FSetVeskDefault(FLogRecording, 0, 0);
        if (FOpenVesk(nullptr) < 0) {
            state.SkipWithError("the engine does not open");
            return;
        }
        FSetVeskDefault(FLogRecording, 0, 0);
        void* net = FCreateNet(FObjectName, u"bench", 0);
        FSetCurrentNet(net);
        for (long i = 0; i < n; ++i)
            nodes[static_cast<std::size_t>(i)] = FCreateNode(static_cast<double>(i), 0.0, 0);
        for (long i = 1; i < n; ++i)
            FCreateLink(FOriginNode, nodes[static_cast<std::size_t>((i - 1) / 2)], FExtremityNode,
                        nodes[static_cast<std::size_t>(i)], 0);

        // Every other node goes, each with the links to its parent and its children.
        auto start = Clock::now();
        long deleted = 0;
        for (long i = 1; i < n; i += 2, ++deleted)
            FDeleteNode(nodes[static_cast<std::size_t>(i)]);
        deleteNs = NsSince(start, deleted);
        if (FErrorCode != 0) state.SkipWithError("a deletion failed");

        start = Clock::now();
        long moved = 0;
        for (long i = 0; i < n; i += 2, ++moved)
            FMoveNode(nodes[static_cast<std::size_t>(i)], 1.0, 2.0, kKeepLinkPoints, 0);
        moveNs = NsSince(start, moved);
        if (FErrorCode != 0) state.SkipWithError("a move failed");
        FCloseVesk();
    }
    state.counters["ns_per_node_deleted"] = deleteNs;
    state.counters["ns_per_node_moved"] = moveNs;
}

BENCHMARK(BM_EngineEdit)->Arg(10'000)->Arg(100'000)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return vesk::bench::RunInScratchFolder(argc, argv, "vesk_engine_edit");
}
