// Saving and loading a net: N named nodes and N - 1 named links forming a binary tree, saved
// with FSaveNet (every file of the set) and loaded back with FLoadNet into a new net, with the
// engine's defaults (the journal on).
//
// Each step runs in a process of its own, forked before the engine was ever opened in it, so
// that the memory figures start from nothing: the loading child reports the peak resident bytes
// while it loads (VmHWM, its peak cleared just before) against the resident bytes the loaded net
// keeps afterwards.
//
// Graphviz's cgraph writes (agwrite) and reads (agread) the same tree in the same way, and the
// engine's figures are given beside it as ratios of process CPU time per object. The save is
// set beside a save through agwrite that does what the engine's does: the nodes carry the same
// positions ("pos"), and the text is written aside, synced and renamed over the file. The plain
// agwrite (no positions, closed, neither synced nor renamed) is reported too. Those saves start
// with no file of an earlier size to replace, on either side.
//
// A second engine save, in a process of its own right after the first, builds the same tree
// and saves it over the files the first has just written, as a program saving its net again
// does; it is set beside the save into the folder without them. The two take turns three
// times, each in a fresh process, and the ratio is of the medians: one process of either side
// can cost half again as much as the next on a shared machine (the save set beside agwrite is
// the first, one process as agwrite's). Each timed save starts once the engine's threads that
// fault in memory for the tree just built are done.
#include "bench_child.h"
#include "bench_main.h"
#include "bench_memory.h"
#include "bench_names.h"
#include "bench_tree.h"
#include "cgraph_tree.h"
#include "cpu_time.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include "platform/text/utf.h"
#include "vesk/vesk.h"

namespace {

using vesk::bench::InChild;
using vesk::bench::StatusKb;
using vesk::bench::Timer;
using vesk::bench::WaitUntilQuiet;

struct Result {
    double nsPerObject = 0;
    double cpuNsPerObject = 0;
    double systemNsPerObject =
        0;                    // of the CPU time, the kernel's (writes into the page cache, sync)
    double residentAfter = 0; // bytes the loaded net added
    double peakDuring = 0;    // peak bytes above the start while loading
    std::uintmax_t fileBytes = 0;
    bool ok = false;
};

// The process's CPU time in the kernel so far.
double SystemNs() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_stime.tv_sec) * 1e9 +
           static_cast<double>(usage.ru_stime.tv_usec) * 1e3;
}

std::u16string Base() {
    return vesk::text::FromUtf8((std::filesystem::current_path() / "tree").string());
}

constexpr const char* kSetFiles[] = {"tree.RES", "tree.DEP", "tree.VAR"};

// The tree saved into the folder, with no file of the set there first or over the files the
// last save left.
Result SaveTree(long n, bool over) {
    Result r;
    if (FOpenVesk(nullptr) < 0) return r;
    void* net = vesk::bench::BuildNamedTree(n);
    bool there = true;
    for (const char* file : kSetFiles) {
        if (!over) unlink(file);
        there = there && access(file, F_OK) == 0;
    }
    if (over && !there) {
        FCloseVesk();
        return r;
    }
    WaitUntilQuiet();
    const double systemBefore = SystemNs();
    const Timer timer;
    FSaveNet(net, Base().c_str(), 0);
    r.nsPerObject = timer.WallNs(2 * n - 1);
    r.cpuNsPerObject = timer.CpuNs(2 * n - 1);
    r.systemNsPerObject = (SystemNs() - systemBefore) / static_cast<double>(2 * n - 1);
    r.ok = FErrorCode == 0;
    std::error_code error;
    for (const char* file : kSetFiles)
        r.fileBytes += std::filesystem::file_size(std::filesystem::current_path() / file, error);
    FCloseVesk();
    return r;
}

Result Save(long n) {
    return SaveTree(n, false);
}

Result SaveOver(long n) {
    return SaveTree(n, true);
}

constexpr int kTurns = 3;

struct Turns {
    Result first; // the first save into the empty folder, set beside agwrite as before
    Result empty; // the median of the saves into the empty folder
    Result over;  // the median of the saves over the files
};

// The saves into the empty folder and over the files taking turns, each save over right after
// the one whose files it replaces.
Turns SaveInTurns(long n) {
    std::vector<Result> saves, overs;
    for (int turn = 0; turn < kTurns; ++turn) {
        saves.push_back(InChild(Save, n));
        overs.push_back(InChild(SaveOver, n));
    }
    const auto median = [](std::vector<Result> runs) {
        if (std::ranges::any_of(runs, [](const Result& r) { return !r.ok; })) return Result{};
        std::ranges::sort(runs, {}, &Result::cpuNsPerObject);
        return runs[runs.size() / 2];
    };
    return {saves.front(), median(saves), median(overs)};
}

Result Load(long n) {
    Result r;
    if (FOpenVesk(nullptr) < 0) return r;
    const long before = StatusKb("VmRSS:");
    vesk::bench::ResetPeakResident();
    const Timer timer;
    void* net = FLoadNet(Base().c_str(), FTopology, FDependency, FDrawings, 0);
    r.nsPerObject = timer.WallNs(2 * n - 1);
    r.cpuNsPerObject = timer.CpuNs(2 * n - 1);
    r.peakDuring = 1024.0 * static_cast<double>(StatusKb("VmHWM:") - before);
    r.residentAfter = 1024.0 * static_cast<double>(StatusKb("VmRSS:") - before);
    FObjectList* links = net != nullptr ? FGetObjectsInNetByType(net, F_LINK_TYPE) : nullptr;
    r.ok = net != nullptr && FErrorCode == 0 && links != nullptr && links->count == n - 1;
    FDeleteList(links);
    FCloseVesk();
    return r;
}

constexpr const char* kSavedGraph = "saved.gv";

// agwrite as a save: the tree with the engine's node positions, written to a new file beside the
// target through stdio, flushed, synced, closed and renamed over it. Only the building and the
// positions are left out of the time.
vesk::bench::CgraphFileFigures CgraphSave(long n) {
    vesk::bench::CgraphFileFigures f;
    vesk::bench::CgraphFigures build;
    Agraph_t* g = vesk::bench::BuildCgraphTree(n, build);
    char pos[] = "pos", none[] = "";
    Agsym_t* position = agattr(g, AGNODE, pos, none);
    long i = 0;
    for (Agnode_t* node = agfstnode(g); node != nullptr; node = agnxtnode(g, node), ++i) {
        // The engine's tree puts node i at (i, i % 97); cgraph gives its nodes back in creation
        // order.
        std::string at = std::to_string(i) + "," + std::to_string(i % 97);
        agxset(node, position, at.data());
    }
    unlink(kSavedGraph);
    const std::string aside = std::string(".") + kSavedGraph + ".tmp";
    vesk::bench::Timer timer;
    std::FILE* file = std::fopen(aside.c_str(), "w");
    bool ok = file != nullptr && agwrite(g, file) == 0;
    ok = file != nullptr && std::fflush(file) == 0 && fsync(fileno(file)) == 0 && ok;
    ok = file != nullptr && std::fclose(file) == 0 && ok;
    ok = ok && std::rename(aside.c_str(), kSavedGraph) == 0;
    f.wallNs = timer.WallNs(2 * n - 1);
    f.cpuNs = timer.CpuNs(2 * n - 1);
    f.ok = build.ok && position != nullptr && i == n && ok;
    agclose(g);
    return f;
}

void BM_SaveAndLoad(benchmark::State& state) {
    const long n = state.range(0);
    Result save, empty, over, load;
    vesk::bench::CgraphFileFigures write, read, saved;
    for (auto _ : state) {
        const Turns turns = SaveInTurns(n);
        save = turns.first;
        empty = turns.empty;
        over = turns.over;
        load = InChild(Load, n);
        saved = InChild(CgraphSave, n);
        unlink(vesk::bench::kCgraphFile);
        write = InChild(vesk::bench::CgraphWrite, n);
        read = InChild(vesk::bench::CgraphRead, n);
    }
    if (!save.ok || !empty.ok || !over.ok || !load.ok)
        state.SkipWithError("the net did not save, save again and load back");
    if (!write.ok || !read.ok || !saved.ok)
        state.SkipWithError("cgraph did not write and read back");
    state.counters["save_ns_per_object"] = save.nsPerObject;
    state.counters["load_ns_per_object"] = load.nsPerObject;
    state.counters["save_cpu_ns_per_object"] = save.cpuNsPerObject;
    state.counters["save_system_ns_per_object"] = save.systemNsPerObject;
    state.counters["save_over_cpu_ns_per_object"] = over.cpuNsPerObject;
    state.counters["save_over_system_ns_per_object"] = over.systemNsPerObject;
    state.counters["save_empty_median_cpu_ns_per_object"] = empty.cpuNsPerObject;
    state.counters["save_over_to_empty"] = over.cpuNsPerObject / empty.cpuNsPerObject;
    state.counters["load_cpu_ns_per_object"] = load.cpuNsPerObject;
    state.counters["agwrite_cpu_ns_per_object"] = saved.cpuNs;
    state.counters["plain_agwrite_cpu_ns_per_object"] = write.cpuNs;
    state.counters["agread_cpu_ns_per_object"] = read.cpuNs;
    state.counters["save_to_agwrite"] = save.cpuNsPerObject / saved.cpuNs;
    state.counters["save_to_plain_agwrite"] = save.cpuNsPerObject / write.cpuNs;
    state.counters["load_to_agread"] = load.cpuNsPerObject / read.cpuNs;
    state.counters["agread_bytes_per_object"] = read.residentAfter / static_cast<double>(2 * n - 1);
    state.counters["file_bytes_per_object"] =
        static_cast<double>(save.fileBytes) / static_cast<double>(2 * n - 1);
    state.counters["net_bytes_per_object"] = load.residentAfter / static_cast<double>(2 * n - 1);
    state.counters["peak_to_net"] =
        load.residentAfter > 0 ? load.peakDuring / load.residentAfter : 0;
}
BENCHMARK(BM_SaveAndLoad)->Apply(vesk::bench::OneRoundPerNetSize);

} // namespace

int main(int argc, char** argv) {
    return vesk::bench::RunInScratchFolder(argc, argv, "bench_netfile");
}
