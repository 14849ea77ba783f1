// Late binding against a direct call, and enumeration of a large collection.
#include "platform/com/collection.h"
#include "platform/com/dispatch.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using namespace vesk::com;

struct IAdder : IUnknown {
    using Base = IUnknown;
    // The identifier is computed from this string at compile time, so changing the string gives
    // the interface another identity.
    static constexpr Guid kIid = Guid::FromName("bench.IAdder");
    virtual std::int32_t Add(std::int32_t a, std::int32_t b) = 0;
};

class Adder final : public DispatchObject<Adder, IAdder, IDispatch> {
  public:
    std::int32_t Add(std::int32_t a, std::int32_t b) override { return a + b; }

    static const DispatchTable<Adder>& Table() {
        // Built once, on the first call. Only Add is bound to a method. The runs below ask for add
        // and ADD, so they reach it only if names match without regard to case.
        static const DispatchTable<Adder> table{
            {u"Subtract"}, {u"Multiply"}, {u"Add", Bind<&Adder::Add>}, {u"Divide"}};
        return table;
    }
};

// The baseline: a virtual call with its arguments and result converted.
void DirectCallWithConversion(benchmark::State& state) {
    Ptr<Adder> adder = Make<Adder>();
    IAdder* direct = adder.Get();
    const Variant args[] = {Variant(20), Variant(22)};
    Variant result;
    for (auto _ : state) {
        // Fresh variants each round, so both conversions are paid for every time.
        Variant a, b;
        ChangeType(args[0], VarType::I4, a);
        ChangeType(args[1], VarType::I4, b);
        result = Variant(direct->Add(static_cast<std::int32_t>(a.IntegerValue()),
                                     static_cast<std::int32_t>(b.IntegerValue())));
        // Without these two lines the compiler could drop the stores to result or move work on the
        // constant arguments out of the loop.
        benchmark::DoNotOptimize(result);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(DirectCallWithConversion);

void LateBoundCallByCachedName(benchmark::State& state) {
    Ptr<Adder> adder = Make<Adder>();
    IDispatch* late = adder.Get();
    // Made outside the loop, so what the binding keeps from one call can serve the next.
    NameBinding add(u"add");
    const Variant args[] = {Variant(20), Variant(22)};
    Variant result;
    for (auto _ : state) {
        add.Call(late, args, &result);
        benchmark::DoNotOptimize(result);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(LateBoundCallByCachedName);

void LateBoundCallLookingUpTheName(benchmark::State& state) {
    Ptr<Adder> adder = Make<Adder>();
    const Variant args[] = {Variant(20), Variant(22)};
    Variant result;
    for (auto _ : state) {
        CallByName(adder.Get(), u"ADD", args, &result);
        benchmark::DoNotOptimize(result);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(LateBoundCallLookingUpTheName);

using IAdders = ICollection<IAdder, "bench.IAdders">;

// A collection of a million entries walked with an enumerator; time per item.
void EnumerateMillion(benchmark::State& state) {
    Ptr<IAdders> list = Make<Collection<IAdders>>();
    Ptr<Adder> adder = Make<Adder>();
    constexpr std::int64_t kItems = 1'000'000;
    // Every entry refers to the same adder, and the filling stays outside the timed loop.
    for (std::int64_t i = 0; i < kItems; ++i)
        list->Add(adder.Get());
    const auto batch = static_cast<std::uint32_t>(state.range(0));
    std::vector<Variant> items(batch);
    for (auto _ : state) {
        IUnknown* unknown = nullptr;
        list->NewEnum(&unknown);
        // NewEnum returns a reference the caller owns; Adopt takes it over.
        Ptr<IEnumVariant> e = Ptr<IUnknown>::Adopt(unknown).As<IEnumVariant>();
        std::uint32_t fetched = 0;
        std::int64_t seen = 0;
        // Next gives S_OK only for a full batch, so the test on fetched lets a short last batch be
        // counted before the break. With a batch of 16, a round takes 62,500 full batches and one
        // more call that fetches nothing.
        while (e->Next(batch, items.data(), &fetched) == S_OK || fetched > 0) {
            seen += fetched;
            if (fetched < batch) break;
        }
        benchmark::DoNotOptimize(seen);
    }
    state.SetItemsProcessed(state.iterations() * kItems);
}
BENCHMARK(EnumerateMillion)->Arg(1)->Arg(16)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
