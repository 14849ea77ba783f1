// The binary net image against the text net files, and both against cgraph's text format: N
// named nodes and N - 1 named links forming a binary tree, with the engine's defaults (the
// journal on). Each save and each load runs in a process of its own, the first in it; figures
// are process CPU time per object, the median of three processes. A save starts once the
// threads that fault in memory for the net just built are done, and writes into a folder that
// holds no file of the name (saves over older files are measured by bench_netfile).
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

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "vesk/vesk.h"

namespace {

using vesk::bench::BuildNamedTree;
using vesk::bench::InChild;
using vesk::bench::ProcessCpuNs;
using vesk::bench::ScratchPath;
using vesk::bench::WaitUntilQuiet;

constexpr int kRounds = 3;

struct Result {
    double nsPerObject = 0;
    bool ok = false;
};

// The median of a few runs of the step, each in a process of its own.
Result Median(Result (*step)(long), long n) {
    std::vector<Result> runs;
    for (int round = 0; round < kRounds; ++round) {
        const Result r = InChild(step, n);
        if (!r.ok) return r;
        runs.push_back(r);
    }
    std::sort(runs.begin(), runs.end(),
              [](const Result& a, const Result& b) { return a.nsPerObject < b.nsPerObject; });
    return runs[runs.size() / 2];
}

// The files each save writes, removed before it.
const std::vector<const char*> kTextFiles = {"tree.RES", "tree.DEP", "tree.VAR"};
const std::vector<const char*> kBinaryFiles = {"tree.bin"};

template <class Save> Result TimedSave(long n, const std::vector<const char*>& files, Save save) {
    Result r;
    if (FOpenVesk(nullptr) < 0) return r;
    void* net = BuildNamedTree(n);
    for (const char* file : files)
        std::filesystem::remove(std::filesystem::current_path() / file);
    WaitUntilQuiet();
    const double start = ProcessCpuNs();
    save(net);
    r.nsPerObject = (ProcessCpuNs() - start) / static_cast<double>(2 * n - 1);
    r.ok = FErrorCode == 0;
    FCloseVesk();
    return r;
}

Result SaveText(long n) {
    return TimedSave(n, kTextFiles,
                     [](void* net) { FSaveNet(net, ScratchPath("tree").c_str(), 0); });
}

Result SaveBinary(long n) {
    return TimedSave(n, kBinaryFiles,
                     [](void* net) { FSaveBinaryNet(net, ScratchPath("tree.bin").c_str(), 0); });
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
        textSave = Median(SaveText, n);
        binarySave = Median(SaveBinary, n);
        textLoad = Median(LoadText, n);
        binaryLoad = Median(LoadBinary, n);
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
    const Result read = Median(Agread, n);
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
