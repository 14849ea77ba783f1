// Building a network through the C interface: N named nodes and N - 1 named links forming a
// binary tree, every node found back by name and by number (in creation order, then in a
// shuffled order), the links of the net listed, every node renamed in a shuffled order, every
// other node deleted with its links, then the engine closed (which deletes the net with
// everything else).
//
// Each case runs twice: with the journal as the engine's defaults leave it (on, writing a line
// per call to its file in the scratch folder) and with the journal off (second argument 0).
//
// Two regimes are reported:
//  - Cold: the first round in a fresh process (a child forked before this process ever opened
//    the engine), so creation includes the kernel's first touch of every page, and the
//    resident bytes the network added are measured.
//    The same tree is built by Graphviz's cgraph in a fresh process of its own, and the cold
//    figures are given beside it as ratios (engine / cgraph, process CPU time per object and
//    resident bytes per node-and-link pair).
//  - Steady: rounds repeated in one process; the first warms up, the later ones are averaged.
//    The store keeps its slabs between rounds, so no page is faulted anew; but freed slots are
//    reused first in, first out, so after the deletions a round's records lie scattered over
//    the slabs, and creating and finding them meets more memory misses than in a cold round.
#include "bench_child.h"
#include "bench_main.h"
#include "bench_memory.h"
#include "bench_names.h"
#include "cgraph_tree.h"
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "graph/object_record.h"
#include "store/object_index.h"
#include "store/registry.h"
#include "vesk/vesk.h"

namespace {

using vesk::bench::Clock;

using vesk::bench::NsSince;

using vesk::bench::ResidentBytes;
using vesk::bench::Timer;

using vesk::bench::ObjectName;

// Names and the shuffled order are made before timing so that only the engine's work counts.
struct Input {
    explicit Input(long n) : n(n) {
        const auto size = static_cast<std::size_t>(n);
        nodeNames.resize(size);
        linkNames.resize(size);
        newNames.resize(size);
        for (long i = 0; i < n; ++i) {
            nodeNames[static_cast<std::size_t>(i)] = ObjectName('N', i);
            linkNames[static_cast<std::size_t>(i)] = ObjectName('L', i);
            newNames[static_cast<std::size_t>(i)] = ObjectName('R', i);
        }
        shuffled.resize(size);
        std::iota(shuffled.begin(), shuffled.end(), 0L);
        std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937_64(42));
        nodes.resize(size);
    }
    long n;
    std::vector<std::u16string> nodeNames, linkNames, newNames;
    std::vector<long> shuffled;
    std::vector<void*> nodes;
};

struct Round {
    double nodeCpu, linkCpu; // process CPU time per node, per link
    double node, link, nameInOrder, numberInOrder, nameShuffled, numberShuffled, list, rename,
        deletion, close;
    double residentPerPair; // resident bytes the network added, per node-and-link pair
    double storePerPair;    // the store's slabs, per pair
    double indexPerPair;    // the four indexes' slot arrays, per pair
    double dependentRead;   // one read at a random place of a table the name index's size
    double orderPerPair;    // the type lists' creation-order sets, per pair
    double textPerPair;     // the chunks of short texts (names), per pair
    bool ok;
};

template <class Order> long FindAll(Input& in, Order order, double& nameNs, double& numberNs) {
    long found = 0;
    auto start = Clock::now();
    for (long k = 0; k < in.n; ++k) {
        const auto i = static_cast<std::size_t>(order(k));
        found += FGetObjectByName(F_NODE_TYPE, in.nodeNames[i].c_str()) == in.nodes[i];
    }
    nameNs = NsSince(start, in.n);
    start = Clock::now();
    for (long k = 0; k < in.n; ++k) {
        const auto i = static_cast<std::size_t>(order(k));
        found += FGetObjectByNumber(F_NODE_TYPE, static_cast<int>(i + 1)) == in.nodes[i];
    }
    numberNs = NsSince(start, in.n);
    return found;
}

// The floor under a find in random order: each read of a random 8-byte slot of a table of
// `bytes` waits for the one before (a walk of one random cycle through the table), as a find
// waits for its slot before it reads the object the slot names.
double DependentReadNs(std::size_t bytes, long steps) {
    const std::size_t slots = std::max<std::size_t>(bytes / sizeof(std::size_t), 2);
    std::vector<std::size_t> order(slots);
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::shuffle(order.begin() + 1, order.end(), std::mt19937_64(7));
    std::vector<std::size_t> next(slots);
    for (std::size_t i = 0; i < slots; ++i)
        next[order[i]] = order[(i + 1) % slots];
    std::size_t at = 0;
    const auto start = Clock::now();
    for (long k = 0; k < steps; ++k)
        at = next[at];
    benchmark::DoNotOptimize(at);
    return NsSince(start, steps);
}

// Renames every node in the shuffled order. No export renames objects yet: this is the
// engine's own setter, with its re-indexing, and nothing journaled.
bool RenameAll(Input& in, double& ns) {
    const auto start = Clock::now();
    for (long k = 0; k < in.n; ++k) {
        const auto i = static_cast<std::size_t>(in.shuffled[static_cast<std::size_t>(k)]);
        vesk::SetNodeName(vesk::GetObjectCommonRecord(static_cast<vesk::Record*>(in.nodes[i])),
                          in.newNames[i].c_str());
    }
    ns = NsSince(start, in.n);
    for (std::size_t i = 0; i < in.nodes.size(); i += in.nodes.size() / 64 + 1)
        if (FGetObjectByName(F_NODE_TYPE, in.newNames[i].c_str()) != in.nodes[i] ||
            FGetObjectByName(F_NODE_TYPE, in.nodeNames[i].c_str()) != nullptr)
            return false;
    return true;
}

// Every other node goes, with the link to its parent and those to its children.
bool DeleteHalf(Input& in, double& ns) {
    const auto start = Clock::now();
    long deleted = 0;
    for (long i = 1; i < in.n; i += 2, ++deleted)
        FDeleteNode(in.nodes[static_cast<std::size_t>(i)]);
    ns = NsSince(start, deleted);
    return FErrorCode == 0;
}

Round RunRound(Input& in, bool journal) {
    const long n = in.n;
    Round r{};
    if (!journal) FSetVeskDefault(FLogRecording, 0, 0);
    if (FOpenVesk(nullptr) < 0) return r;
    if (!journal) FSetVeskDefault(FLogRecording, 0, 0);
    const std::size_t residentBefore = ResidentBytes();
    void* net = FCreateNet(FObjectName, u"bench", 0);
    FSetCurrentNet(net);

    Timer timer;
    for (long i = 0; i < n; ++i)
        in.nodes[static_cast<std::size_t>(i)] =
            FCreateNode(static_cast<double>(i), 0.0, FObjectName,
                        in.nodeNames[static_cast<std::size_t>(i)].c_str(), FObjectNumber,
                        static_cast<int>(i + 1), 0);
    r.node = timer.WallNs(n);
    r.nodeCpu = timer.CpuNs(n);

    timer = Timer();
    for (long i = 1; i < n; ++i)
        FCreateLink(FOriginNode, in.nodes[static_cast<std::size_t>((i - 1) / 2)], FExtremityNode,
                    in.nodes[static_cast<std::size_t>(i)], FObjectName,
                    in.linkNames[static_cast<std::size_t>(i)].c_str(), FObjectNumber,
                    static_cast<int>(i), 0);
    r.link = timer.WallNs(n - 1);
    r.linkCpu = timer.CpuNs(n - 1);

    const double pairs = static_cast<double>(n);
    r.residentPerPair =
        (static_cast<double>(ResidentBytes()) - static_cast<double>(residentBefore)) / pairs;
    // Slabs in use, the engine's own records included; kept between rounds.
    r.storePerPair = static_cast<double>(vesk::GetStoreMemory().slab_bytes) / pairs;
    double index = 0;
    for (auto i : {vesk::ObjectIndex::NodeName, vesk::ObjectIndex::NodeNumber,
                   vesk::ObjectIndex::LinkName, vesk::ObjectIndex::LinkNumber}) {
        index += static_cast<double>(vesk::GetObjectIndexStats(i).bytes);
    }
    r.indexPerPair = index / pairs;
    const double nameIndexBytes =
        static_cast<double>(vesk::GetObjectIndexStats(vesk::ObjectIndex::NodeName).bytes);
    r.orderPerPair = static_cast<double>(vesk::GetStoreMemory().order_bytes) / pairs;
    r.textPerPair = static_cast<double>(vesk::GetStoreMemory().text_bytes) / pairs;

    long found = FindAll(
        in, [](long k) { return k; }, r.nameInOrder, r.numberInOrder);
    found += FindAll(
        in, [&](long k) { return in.shuffled[static_cast<std::size_t>(k)]; }, r.nameShuffled,
        r.numberShuffled);

    auto start = Clock::now();
    FObjectList* links = FGetObjectsInNetByType(net, F_LINK_TYPE);
    const bool listed = links != nullptr && links->count == n - 1;
    FDeleteList(links);
    r.list = NsSince(start, n - 1);

    const bool renamed = RenameAll(in, r.rename);
    const bool deleted = DeleteHalf(in, r.deletion);

    // What is left: the even nodes, and the links between two of them.
    long left = (n + 1) / 2;
    for (long i = 2; i < n; i += 2)
        left += ((i - 1) / 2) % 2 == 0;
    start = Clock::now();
    FCloseVesk();
    r.close = NsSince(start, left);
    // Last, so that its table leaves the caches as the timed steps found them.
    r.dependentRead = DependentReadNs(static_cast<std::size_t>(nameIndexBytes), n);
    r.ok = found == 4 * n && listed && renamed && deleted;
    return r;
}

void Report(benchmark::State& state, const Round& r, bool withResident) {
    state.counters["ns_per_node"] = r.node;
    state.counters["ns_per_link"] = r.link;
    state.counters["cpu_ns_per_node"] = r.nodeCpu;
    state.counters["cpu_ns_per_link"] = r.linkCpu;
    state.counters["ns_find_name_in_order"] = r.nameInOrder;
    state.counters["ns_find_number_in_order"] = r.numberInOrder;
    state.counters["ns_find_name_shuffled"] = r.nameShuffled;
    state.counters["ns_find_number_shuffled"] = r.numberShuffled;
    state.counters["ns_dependent_read_floor"] = r.dependentRead;
    state.counters["ns_per_listed_link"] = r.list;
    state.counters["ns_per_node_renamed"] = r.rename;
    state.counters["ns_per_node_deleted"] = r.deletion;
    state.counters["ns_per_object_closed"] = r.close;
    // Later rounds reuse the memory of the first, so only a cold round adds resident bytes.
    if (withResident) state.counters["resident_bytes_per_pair"] = r.residentPerPair;
    state.counters["store_slab_bytes_per_pair"] = r.storePerPair;
    state.counters["index_bytes_per_pair"] = r.indexPerPair;
    state.counters["order_bytes_per_pair"] = r.orderPerPair;
    state.counters["text_bytes_per_pair"] = r.textPerPair;
}

// The first round in a child forked from a process that never opened the engine: nothing the
// round touches is resident yet.
void BM_EngineBuildCold(benchmark::State& state) {
    for (auto _ : state) {
        int fds[2];
        if (pipe(fds) != 0) {
            state.SkipWithError("no pipe");
            return;
        }
        const pid_t child = fork();
        if (child == 0) {
            close(fds[0]);
            Input in(state.range(0));
            const Round r = RunRound(in, state.range(1) != 0);
            const ssize_t written = write(fds[1], &r, sizeof r);
            _exit(written == static_cast<ssize_t>(sizeof r) ? 0 : 1);
        }
        close(fds[1]);
        Round r{};
        const bool read_all = child > 0 && read(fds[0], &r, sizeof r) == sizeof r;
        close(fds[0]);
        int status = 0;
        if (child > 0) waitpid(child, &status, 0);
        if (!read_all || !r.ok) {
            state.SkipWithError("the cold round failed");
            return;
        }
        Report(state, r, true);
        const auto base = vesk::bench::InChild(vesk::bench::CgraphBuild, state.range(0));
        if (!base.ok) {
            state.SkipWithError("the cgraph round failed");
            return;
        }
        state.counters["cgraph_cpu_ns_per_node"] = base.nodeCpuNs;
        state.counters["cgraph_cpu_ns_per_link"] = base.linkCpuNs;
        state.counters["cgraph_resident_bytes_per_pair"] = base.residentPerPair;
        state.counters["node_cpu_ratio"] = r.nodeCpu / base.nodeCpuNs;
        state.counters["link_cpu_ratio"] = r.linkCpu / base.linkCpuNs;
        state.counters["resident_ratio"] = r.residentPerPair / base.residentPerPair;
    }
}

// Rounds in this process: one to warm up, then the mean of the following ones.
void BM_EngineBuildSteady(benchmark::State& state) {
    constexpr int kMeasured = 3;
    Input in(state.range(0));
    for (auto _ : state) {
        const bool journal = state.range(1) != 0;
        if (!RunRound(in, journal).ok) {
            state.SkipWithError("the warm-up round failed");
            return;
        }
        Round sum{};
        for (int round = 0; round < kMeasured; ++round) {
            const Round r = RunRound(in, journal);
            if (!r.ok) {
                state.SkipWithError("a round failed");
                return;
            }
            sum.node += r.node / kMeasured;
            sum.link += r.link / kMeasured;
            sum.nodeCpu += r.nodeCpu / kMeasured;
            sum.linkCpu += r.linkCpu / kMeasured;
            sum.nameInOrder += r.nameInOrder / kMeasured;
            sum.numberInOrder += r.numberInOrder / kMeasured;
            sum.nameShuffled += r.nameShuffled / kMeasured;
            sum.numberShuffled += r.numberShuffled / kMeasured;
            sum.dependentRead += r.dependentRead / kMeasured;
            sum.list += r.list / kMeasured;
            sum.rename += r.rename / kMeasured;
            sum.deletion += r.deletion / kMeasured;
            sum.close += r.close / kMeasured;
            sum.storePerPair = r.storePerPair;
            sum.indexPerPair = r.indexPerPair;
            sum.orderPerPair = r.orderPerPair;
            sum.textPerPair = r.textPerPair;
        }
        Report(state, sum, false);
    }
}

// Sizes 10^4 to 10^6, the journal on (as the defaults leave it) and off.
void Sizes(benchmark::internal::Benchmark* b) {
    b->ArgNames({"n", "journal"});
    for (long n : {10'000L, 100'000L, 1'000'000L})
        for (long journal : {1L, 0L})
            b->Args({n, journal});
}

// Cold cases first: their children must fork before this process opens the engine.
BENCHMARK(BM_EngineBuildCold)->Apply(Sizes)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineBuildSteady)->Apply(Sizes)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return vesk::bench::RunInScratchFolder(argc, argv, "vesk_engine_build");
}
