// Filter effects on a shown net: N nodes in one space, each with a value of a discrete property
// whose ten entries each carry a line colour. Times disabling and enabling one entry (each in
// turn) and the whole property, per object carrying the effects, and setting each node's value.
// With the engine's defaults: the journal is on. Every figure should stay flat as N grows.
#include "bench_main.h"

#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "vesk/vesk.h"

namespace {

using vesk::bench::Clock;
using vesk::bench::NsSince;

constexpr int kEntries = 10;

void* DiscreteColourProperty() {
    void* property = FCreateProperty(FDefaultNodeGroup, F_DISCRETE, 1, 0);
    for (int v = 0; v < kEntries; ++v) {
        const std::u16string name = u"v" + std::u16string(1, static_cast<char16_t>(u'0' + v));
        FAddDiscreteFilter(property, v + 1, FDiscreteFilter, name.c_str(), v, FGraphicEffect,
                           FLineColor, v + 2, 0);
    }
    return property;
}

void BM_Filters(benchmark::State& state) {
    const long n = state.range(0);
    std::vector<void*> nodes(static_cast<std::size_t>(n));
    double entryOffNs = 0, entryOnNs = 0, propertyOffNs = 0, propertyOnNs = 0, setNs = 0;
    for (auto _ : state) {
        if (FOpenVesk(nullptr) < 0) {
            state.SkipWithError("the engine does not open");
            return;
        }
        void* net = FCreateNet(FObjectName, u"bench", 0);
        FSetCurrentNet(net);
        void* space = FCreateSpace(-1.0, static_cast<double>(n) + 1, -1.0, 1.0, 0);
        FAssociateNetWithSpace(net, space);
        for (long i = 0; i < n; ++i)
            nodes[static_cast<std::size_t>(i)] = FCreateNode(static_cast<double>(i), 0.0, 0);
        void* property = DiscreteColourProperty();

        auto start = Clock::now();
        for (long i = 0; i < n; ++i)
            FSetPropertyValue(property, nodes[static_cast<std::size_t>(i)],
                              static_cast<int>(i % kEntries));
        setNs = NsSince(start, n);

        // One entry at a time, each in turn: every node carries the effect of one entry, so the
        // time per object is the total over the nodes.
        start = Clock::now();
        for (int e = 1; e <= kEntries; ++e)
            FDisableDiscreteFilter(property, e);
        entryOffNs = NsSince(start, n);
        start = Clock::now();
        for (int e = 1; e <= kEntries; ++e)
            FEnableDiscreteFilter(property, e);
        entryOnNs = NsSince(start, n);

        start = Clock::now();
        FDisableProperty(property);
        propertyOffNs = NsSince(start, n);
        start = Clock::now();
        FEnableProperty(property);
        propertyOnNs = NsSince(start, n);
        if (FErrorCode != 0) state.SkipWithError("a call failed");
        FCloseVesk();
    }
    state.counters["ns_per_value_set"] = setNs;
    state.counters["ns_per_object_entry_disabled"] = entryOffNs;
    state.counters["ns_per_object_entry_enabled"] = entryOnNs;
    state.counters["ns_per_object_property_disabled"] = propertyOffNs;
    state.counters["ns_per_object_property_enabled"] = propertyOnNs;
}

BENCHMARK(BM_Filters)->Arg(10'000)->Arg(100'000)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return vesk::bench::RunInScratchFolder(argc, argv, "vesk_filters");
}
