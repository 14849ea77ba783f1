// Importing an exchange file of N node records and N - 1 link records (a binary tree), then
// saving the net it built as a binary image and loading that image back into a new net, with
// the engine's defaults (the journal on).
//
// Each step runs in a process of its own, forked before the engine was ever opened in it, so
// that no step warms the caches or the allocator for the next.
#include "bench_child.h"
#include "bench_main.h"
#include "bench_tree.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <benchmark/benchmark.h>

#include "vesk/vesk.h"

namespace {

using vesk::bench::Clock;
using vesk::bench::InChild;
using vesk::bench::NsSince;
using vesk::bench::ScratchPath;

struct Result {
    double nsPerObject = 0;
    double fileBytesPerObject = 0;
    bool ok = false;
};

void WriteExchangeFile(long n) {
    std::ofstream out("tree.txt", std::ios::binary);
    for (long i = 0; i < n; ++i)
        out << "N;N" << i << ";;;" << i << ';' << i % 97 << '\n';
    for (long i = 1; i < n; ++i)
        out << "L;L" << i << ";;;N" << (i - 1) / 2 << ";;;N" << i << ";;\n";
}

long Count(void* net, int type) {
    FObjectList* list = net != nullptr ? FGetObjectsInNetByType(net, type) : nullptr;
    const long count = list != nullptr ? list->count : 0;
    FDeleteList(list);
    return count;
}

Result Import(long n) {
    Result r;
    if (FOpenVesk(nullptr) < 0) return r;
    void* net = FCreateNet(FObjectName, u"bench", 0);
    FSetCurrentNet(net);
    const std::u16string file = ScratchPath("tree.txt");
    const auto start = Clock::now();
    FLoadExchangeFile(file.c_str(), u';', u'#', nullptr);
    r.nsPerObject = NsSince(start, 2 * n - 1);
    r.ok = Count(net, F_NODE_TYPE) == n && Count(net, F_LINK_TYPE) == n - 1;
    // The net is saved here for the next steps, untimed.
    FSaveBinaryNet(net, ScratchPath("tree.bin").c_str(), 0);
    FCloseVesk();
    return r;
}

Result Save(long n) {
    Result r;
    if (FOpenVesk(nullptr) < 0) return r;
    void* net = FLoadBinaryNet(FFileName, ScratchPath("tree.bin").c_str(), 0);
    const auto start = Clock::now();
    FSaveBinaryNet(net, ScratchPath("again.bin").c_str(), 0);
    r.nsPerObject = NsSince(start, 2 * n - 1);
    r.ok = net != nullptr && FErrorCode == 0;
    std::error_code error;
    r.fileBytesPerObject = static_cast<double>(std::filesystem::file_size("again.bin", error)) /
                           static_cast<double>(2 * n - 1);
    FCloseVesk();
    return r;
}

Result Load(long n) {
    Result r;
    if (FOpenVesk(nullptr) < 0) return r;
    const auto start = Clock::now();
    void* net = FLoadBinaryNet(FFileName, ScratchPath("again.bin").c_str(), 0);
    r.nsPerObject = NsSince(start, 2 * n - 1);
    r.ok = net != nullptr && Count(net, F_NODE_TYPE) == n && Count(net, F_LINK_TYPE) == n - 1;
    FCloseVesk();
    return r;
}

void BM_ImportSaveLoad(benchmark::State& state) {
    const long n = state.range(0);
    WriteExchangeFile(n);
    Result import, save, load;
    for (auto _ : state) {
        import = InChild(Import, n);
        save = InChild(Save, n);
        load = InChild(Load, n);
    }
    if (!import.ok || !save.ok || !load.ok)
        state.SkipWithError("the net did not import, save and load back");
    state.counters["import_ns_per_object"] = import.nsPerObject;
    state.counters["save_ns_per_object"] = save.nsPerObject;
    state.counters["load_ns_per_object"] = load.nsPerObject;
    state.counters["file_bytes_per_object"] = save.fileBytesPerObject;
}
BENCHMARK(BM_ImportSaveLoad)->Apply(vesk::bench::OneRoundPerNetSize);

} // namespace

int main(int argc, char** argv) {
    return vesk::bench::RunInScratchFolder(argc, argv, "bench_exchange_binary");
}
