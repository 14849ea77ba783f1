// The binary net image against the text net files, and both against cgraph's text format: N
// named nodes and N - 1 named links forming a binary tree, with the engine's defaults (the
// journal on). Each save and each load runs in a process of its own, the first in it; figures
// are CPU time per object (the saving thread's, the loading process's), the fastest of three
// processes, so that they compare on a busy machine.
//
// Ratios: binary save / text save (the binary save should be the cheaper, it writes a fifth
// of the bytes), binary load / text load, and the text save and load against agwrite and
// agread.
#include "bench_child.h"
#include "bench_tree.h"
#include "cpu_time.h"
#ifdef VESK_BENCH_CGRAPH
#include "cgraph_io.h"
#endif

#include <string>

#include <benchmark/benchmark.h>

#include "vesk/vesk.h"

namespace {

using vesk::bench::BuildNamedTree;
using vesk::bench::InChild;
using vesk::bench::ProcessCpuNs;
using vesk::bench::ScratchPath;
using vesk::bench::ThreadCpuNs;

constexpr int kRounds = 3;

struct Result {
    double nsPerObject = 0;
    bool ok = false;
};

// The fastest of a few runs of the step, each in a process of its own.
Result Fastest(Result (*step)(long), long n) {
    Result best;
    for (int round = 0; round < kRounds; ++round) {
        const Result r = InChild(step, n);
        if (!r.ok) return r;
        if (round == 0 || r.nsPerObject < best.nsPerObject) best = r;
    }
    return best;
}

// A save runs on the caller's thread alone; the engine's memory thread may still be faulting
// in pages for the tree just built, so only the caller's CPU time counts.
template <class Save> Result TimedSave(long n, Save save) {
    Result r;
    if (FOpenVesk(nullptr) < 0) return r;
    void* net = BuildNamedTree(n);
    const double start = ThreadCpuNs();
    save(net);
    r.nsPerObject = (ThreadCpuNs() - start) / static_cast<double>(2 * n - 1);
    r.ok = FErrorCode == 0;
    FCloseVesk();
    return r;
}

Result SaveText(long n) {
    return TimedSave(n, [](void* net) { FSaveNet(net, ScratchPath("tree").c_str(), 0); });
}

Result SaveBinary(long n) {
    return TimedSave(n, [](void* net) { FSaveBinaryNet(net, ScratchPath("tree.bin").c_str(), 0); });
}

template <class Load> Result TimedLoad(long n, Load load) {
    Result r;
    if (FOpenVesk(nullptr) < 0) return r;
    const double start = ProcessCpuNs();
    void* net = load();
    r.nsPerObject = (ProcessCpuNs() - start) / static_cast<double>(2 * n - 1);
    FObjectList* links = net != nullptr ? FGetObjectsInNetByType(net, F_LINK_TYPE) : nullptr;
    r.ok = FErrorCode == 0 && links != nullptr && links->count == n - 1;
    FDeleteList(links);
    FCloseVesk();
    return r;
}

Result LoadText(long n) {
    return TimedLoad(n, [] {
        return FLoadNet(ScratchPath("tree").c_str(), FTopology, FDependency, FDrawings, 0);
    });
}

Result LoadBinary(long n) {
    return TimedLoad(n,
                     [] { return FLoadBinaryNet(FFileName, ScratchPath("tree.bin").c_str(), 0); });
}

#ifdef VESK_BENCH_CGRAPH
Result Agwrite(long n) {
    const double ns = vesk::bench::CgraphWriteTree(n, "tree.gv", kRounds);
    return {ns, ns >= 0};
}

Result Agread(long n) {
    const double ns = vesk::bench::CgraphReadTree(n, "tree.gv");
    return {ns, ns >= 0};
}
#endif

double Ratio(const Result& a, const Result& b) {
    return b.nsPerObject > 0 ? a.nsPerObject / b.nsPerObject : 0;
}

void BM_BinaryAgainstText(benchmark::State& state) {
    const long n = state.range(0);
    Result textSave, binarySave, textLoad, binaryLoad;
    for (auto _ : state) {
        textSave = Fastest(SaveText, n);
        binarySave = Fastest(SaveBinary, n);
        textLoad = Fastest(LoadText, n);
        binaryLoad = Fastest(LoadBinary, n);
    }
    if (!textSave.ok || !binarySave.ok || !textLoad.ok || !binaryLoad.ok)
        state.SkipWithError("the net did not save and load back");
    state.counters["text_save_cpu_ns"] = textSave.nsPerObject;
    state.counters["binary_save_cpu_ns"] = binarySave.nsPerObject;
    state.counters["text_load_cpu_ns"] = textLoad.nsPerObject;
    state.counters["binary_load_cpu_ns"] = binaryLoad.nsPerObject;
    state.counters["binary_to_text_save"] = Ratio(binarySave, textSave);
    state.counters["binary_to_text_load"] = Ratio(binaryLoad, textLoad);
#ifdef VESK_BENCH_CGRAPH
    const Result write = InChild(Agwrite, n);
    const Result read = Fastest(Agread, n);
    if (!write.ok || !read.ok) state.SkipWithError("cgraph did not write and read the tree");
    state.counters["agwrite_cpu_ns"] = write.nsPerObject;
    state.counters["agread_cpu_ns"] = read.nsPerObject;
    state.counters["text_save_to_agwrite"] = Ratio(textSave, write);
    state.counters["binary_save_to_agwrite"] = Ratio(binarySave, write);
    state.counters["text_load_to_agread"] = Ratio(textLoad, read);
    state.counters["binary_load_to_agread"] = Ratio(binaryLoad, read);
#endif
}
BENCHMARK(BM_BinaryAgainstText)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace
