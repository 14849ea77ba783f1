// Record store costs at 10^3, 10^5 and 10^6 records: creating a record into its type list and
// a relation, removing and reinserting chain members, and the n-th member of a chain.
//
// The chain benchmarks take a second argument: 0 sweeps every record of the store in turn, so
// beyond the caches it measures memory traffic; 1 works on the same 1024 records of a store of
// the given size, which shows whether the store's own cost grows with its size.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "store/store.h"

namespace vesk {
namespace {

constexpr int kChainLength = 8; // members per owner where many short chains are measured
constexpr std::size_t kHotRecords = 1024;

// How many of `count` items (of `per_item` records each) the loop cycles over.
std::size_t Span(const benchmark::State& state, std::size_t count, std::size_t per_item) {
    return state.range(1) != 0 ? std::min(count, kHotRecords / per_item) : count;
}

// Bytes a record's fields need at their natural widths: tag, attributes, link fields.
double FieldBytes(int type) {
    const TypeInfo& t = g_types[type];
    int bytes = 4;
    for (int a = t.first_attribute; a < t.first_attribute + t.attribute_count; ++a)
        bytes += g_attributes[a].kind == kInt ? 4 : 8;
    int links = 0;
    for (int r = 0; r < kRelationCount; ++r) {
        const RelationInfo& ri = g_relations[r];
        bool owner_shared = ri.sharing == Sharing::OwnerOne || ri.sharing == Sharing::OwnerChain;
        if (ri.owner_type == type && (!owner_shared || ri.group == r))
            links += ri.doubly_linked ? 2 : 1;
        if (ri.member_type == type && (ri.sharing != Sharing::Member || ri.group == r))
            links += 1 + (ri.doubly_linked ? 1 : 0) + (ri.owner_stored ? 1 : 0);
    }
    if (t.list != ListForm::None) links += t.list == ListForm::Double ? 2 : 1;
    return bytes + static_cast<double>(sizeof(LinkWord)) * links;
}

Record* NewListed(int type) {
    Record* r = RecAllocate(type);
    if (g_types[type].list != ListForm::None) RecAddToTypeList(type, r);
    return r;
}

void Release(Record* r) {
    if (g_types[r->tag].list != ListForm::None)
        RecUnlinkAndFree(r->tag, r);
    else
        RecFree(r);
}

// A common record created into its (double) type list and the double chain of its net.
void BM_CreateRecordInListAndRelation(benchmark::State& state) {
    BuildSchema();
    const auto n = static_cast<std::size_t>(state.range(0));
    Record* net = NewListed(T_RESEAU);
    std::vector<Record*> records(n);
    double bytes_per_record = 0;
    // One untimed round first: the timed rounds measure the store on memory it already holds,
    // not the system's first touch of fresh pages.
    for (Record*& r : records)
        r = RecAllocate(T_OBJAPP);
    for (Record* r : records)
        RecFree(r);
    for (auto _ : state) {
        for (std::size_t i = 0; i < n; ++i) {
            Record* r = RecAllocate(T_OBJAPP);
            RecAddToTypeList(T_OBJAPP, r);
            RecInsertMember(R_RESEAU_OBJAPP, net, r);
            records[i] = r;
        }
        state.PauseTiming();
        StoreMemory m = GetStoreMemory();
        bytes_per_record = double(m.slab_bytes + m.registry_bytes) / double(m.live_records);
        for (Record* r : records) {
            RecRemoveMember(R_RESEAU_OBJAPP, net, r);
            RecUnlinkAndFree(T_OBJAPP, r);
        }
        state.ResumeTiming();
    }
    Release(net);
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(n));
    state.counters["bytes_per_record"] = bytes_per_record;
    state.counters["field_bytes"] = FieldBytes(T_OBJAPP);
    state.counters["overhead_bytes"] = bytes_per_record - FieldBytes(T_OBJAPP);
}

// Removing a member from a double chain of n and putting it back at the front.
void BM_RemoveInsertDoubleChain(benchmark::State& state) {
    BuildSchema();
    const auto n = static_cast<std::size_t>(state.range(0));
    Record* net = NewListed(T_RESEAU);
    std::vector<Record*> members(n);
    for (auto& m : members) {
        m = NewListed(T_OBJAPP);
        RecInsertMember(R_RESEAU_OBJAPP, net, m);
    }
    const std::size_t span = Span(state, n, 1);
    std::size_t i = 0;
    for (auto _ : state) {
        Record* m = members[i];
        RecRemoveMember(R_RESEAU_OBJAPP, net, m);
        RecInsertMember(R_RESEAU_OBJAPP, net, m);
        if (++i == span) i = 0;
    }
    state.SetItemsProcessed(state.iterations() * 2);
    for (Record* m : members) {
        RecRemoveMember(R_RESEAU_OBJAPP, net, m);
        Release(m);
    }
    Release(net);
}

// Owners each holding kChainLength members, n records in all.
struct ShortChains {
    std::vector<Record*> owners;
    std::vector<Record*> created; // owners and members in creation order
};

ShortChains MakeShortChains(int rel, std::size_t n) {
    const RelationInfo& ri = g_relations[rel];
    ShortChains s;
    for (std::size_t k = 0; k < n / kChainLength; ++k) {
        Record* owner = NewListed(ri.owner_type);
        s.owners.push_back(owner);
        s.created.push_back(owner);
        for (int j = 0; j < kChainLength; ++j) {
            Record* m = NewListed(ri.member_type);
            RecInsertMember(rel, owner, m);
            s.created.push_back(m);
        }
    }
    return s;
}

// Newest first, so that leaving a singly linked type list never walks it.
void FreeShortChains(int rel, ShortChains& s) {
    for (Record* owner : s.owners)
        while (Record* m = RecFirstMember(rel, owner))
            RecRemoveMember(rel, owner, m);
    for (auto it = s.created.rbegin(); it != s.created.rend(); ++it)
        Release(*it);
}

// Removing the oldest member of a single chain (a walk from the owner) and reinserting it.
void BM_RemoveInsertSingleChain(benchmark::State& state) {
    BuildSchema();
    const int rel = R_RESEAU_SOUSRESEAU;
    ShortChains s = MakeShortChains(rel, static_cast<std::size_t>(state.range(0)));
    const std::size_t span = Span(state, s.owners.size(), kChainLength + 1);
    std::size_t k = 0;
    for (auto _ : state) {
        Record* owner = s.owners[k];
        Record* oldest = RecGetNthMember(rel, 1, owner);
        RecRemoveMember(rel, owner, oldest);
        RecInsertMember(rel, owner, oldest);
        if (++k == span) k = 0;
    }
    state.SetItemsProcessed(state.iterations() * 2);
    FreeShortChains(rel, s);
}

template <int Rel> void BM_NthMember(benchmark::State& state) {
    BuildSchema();
    ShortChains s = MakeShortChains(Rel, static_cast<std::size_t>(state.range(0)));
    const std::size_t span = Span(state, s.owners.size(), kChainLength + 1);
    std::size_t k = 0;
    int nth = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(RecGetNthMember(Rel, nth, s.owners[k]));
        if (++k == span) k = 0;
        if (++nth > kChainLength) nth = 1;
    }
    state.SetItemsProcessed(state.iterations());
    FreeShortChains(Rel, s);
}

void Sizes(benchmark::internal::Benchmark* b) {
    b->ArgName("records")->Arg(1000)->Arg(100000)->Arg(1000000);
}
void SizesHot(benchmark::internal::Benchmark* b) {
    b->ArgNames({"records", "hot"})->ArgsProduct({{1000, 100000, 1000000}, {0, 1}});
}

BENCHMARK(BM_CreateRecordInListAndRelation)->Apply(Sizes);
BENCHMARK(BM_RemoveInsertDoubleChain)->Apply(SizesHot);
BENCHMARK(BM_RemoveInsertSingleChain)->Apply(SizesHot);
BENCHMARK(BM_NthMember<R_RESEAU_OBJAPP>)->Name("BM_NthMemberDoubleChain")->Apply(SizesHot);
BENCHMARK(BM_NthMember<R_RESEAU_SOUSRESEAU>)->Name("BM_NthMemberSingleChain")->Apply(SizesHot);

} // namespace
} // namespace vesk

BENCHMARK_MAIN();
