// Copying and clearing a whole net through the C interface, with the engine's defaults (the
// journal on): a net of N named, numbered nodes and N - 1 links with a link point each is
// duplicated into an empty net; the copy is cleared at once (event mask 0), copied again and
// cleared under deletion events with their notifications dispatched, copied again and deleted.
// Each phase runs once after a first copy was made and cleared, so that records are reused as
// in a long session. Reports nanoseconds per object (node or link); each should stay flat as N
// grows.
#include "bench_main.h"

#include <chrono>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/win/headless_host.h"
#include "platform/win/message_queue.h"
#include "vesk/vesk.h"

namespace {

using vesk::bench::Clock;

constexpr int kDeletionEvents = 16 | 64;

using vesk::bench::NsSince;

void SetEventMask(int mask) {
    FSetVeskDefault(FVeskEventGeneration, mask, 0);
}

void BuildSource(void* net, long n) {
    FSetCurrentNet(net);
    std::vector<void*> nodes(static_cast<std::size_t>(n));
    for (long i = 0; i < n; ++i) {
        const std::u16string name =
            u"n" + std::u16string(std::to_string(i).begin(), std::to_string(i).end());
        nodes[static_cast<std::size_t>(i)] =
            FCreateNode(static_cast<double>(i), 0.0, FObjectName, name.c_str(), FObjectNumber,
                        static_cast<int>(i + 1), 0);
    }
    for (long i = 1; i < n; ++i) {
        void* link =
            FCreateLink(FOriginNode, nodes[static_cast<std::size_t>(i - 1)], FExtremityNode,
                        nodes[static_cast<std::size_t>(i)], FObjectNumber, static_cast<int>(i), 0);
        FAddLinkPoint(link, 1, FLinkPoint, static_cast<double>(i) - 0.5, 1.0, 0);
    }
}

void BM_EngineClone(benchmark::State& state) {
    const long n = state.range(0);
    const long objects = 2 * n - 1;
    double duplicateNs = 0, clearNs = 0, deferredNs = 0, deleteNs = 0;
    vesk::win::HeadlessHost host;
    for (auto _ : state) {
        if (FOpenVesk(nullptr) < 0) {
            state.SkipWithError("the engine does not open");
            return;
        }
        void* source = FCreateNet(FObjectName, u"source", 0);
        BuildSource(source, n);
        void* copy = FCreateNet(FObjectName, u"copy", 0);
        auto duplicate = [&] {
            FObjectList* list = FDuplicateNet(source, copy);
            if (list == nullptr || list->count != objects) state.SkipWithError("copy incomplete");
            FDeleteList(list);
        };

        // Steady state: the records of a first copy are freed and taken again.
        duplicate();
        FClearNet(copy);

        auto start = Clock::now();
        duplicate();
        duplicateNs = NsSince(start, objects);

        start = Clock::now();
        FClearNet(copy);
        clearNs = NsSince(start, objects);

        duplicate();
        SetEventMask(kDeletionEvents);
        start = Clock::now();
        FClearNet(copy);
        while (vesk::win::Pump() > 0) {
        }
        deferredNs = NsSince(start, objects);
        SetEventMask(0);

        duplicate();
        start = Clock::now();
        FDeleteNet(copy);
        deleteNs = NsSince(start, objects);
        if (FErrorCode != 0) state.SkipWithError("a call failed");
        FCloseVesk();
    }
    state.counters["ns_duplicate"] = duplicateNs;
    state.counters["ns_clear"] = clearNs;
    state.counters["ns_clear_deferred"] = deferredNs;
    state.counters["ns_delete_net"] = deleteNs;
}

BENCHMARK(BM_EngineClone)->Apply(vesk::bench::OneRoundPerNetSize);

} // namespace

int main(int argc, char** argv) {
    return vesk::bench::RunInScratchFolder(argc, argv, "vesk_engine_clone");
}
