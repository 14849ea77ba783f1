// The baseline the engine's figures are read against: the same binary tree of named nodes and
// named links built, written and read by Graphviz's cgraph, timed in the same way. Each step
// is meant to run in a fresh process (bench_child.h), as the engine's steps do.
#pragma once

#include <graphviz/cgraph.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench_main.h"
#include "bench_memory.h"

namespace vesk::bench {

struct CgraphFigures {
    double nodeNs = 0, linkNs = 0;       // wall time per node, per link
    double nodeCpuNs = 0, linkCpuNs = 0; // process CPU time per node, per link
    double residentPerPair = 0;          // resident bytes the tree added, per node and link
    bool ok = false;
};

inline std::string CgraphName(char prefix, long i) {
    return prefix + std::to_string(i);
}

// Node i's parent is (i - 1) / 2; link i joins them, as in the engine's benchmarks.
inline Agraph_t* BuildCgraphTree(long n, CgraphFigures& out) {
    std::vector<std::string> nodeNames, linkNames;
    nodeNames.reserve(static_cast<std::size_t>(n));
    linkNames.reserve(static_cast<std::size_t>(n));
    for (long i = 0; i < n; ++i) {
        nodeNames.push_back(CgraphName('N', i));
        linkNames.push_back(CgraphName('L', i));
    }
    std::vector<Agnode_t*> nodes(static_cast<std::size_t>(n));
    const std::size_t before = ResidentBytes();
    char graphName[] = "bench";
    Agraph_t* g = agopen(graphName, Agdirected, nullptr);
    Timer timer;
    for (long i = 0; i < n; ++i)
        nodes[static_cast<std::size_t>(i)] =
            agnode(g, nodeNames[static_cast<std::size_t>(i)].data(), 1);
    out.nodeNs = timer.WallNs(n);
    out.nodeCpuNs = timer.CpuNs(n);
    timer = Timer();
    long made = 0;
    for (long i = 1; i < n; ++i)
        made += agedge(g, nodes[static_cast<std::size_t>((i - 1) / 2)],
                       nodes[static_cast<std::size_t>(i)],
                       linkNames[static_cast<std::size_t>(i)].data(), 1) != nullptr;
    out.linkNs = timer.WallNs(n - 1);
    out.linkCpuNs = timer.CpuNs(n - 1);
    out.residentPerPair = (static_cast<double>(ResidentBytes()) - static_cast<double>(before)) /
                          static_cast<double>(n);
    out.ok = agnnodes(g) == n && made == n - 1;
    return g;
}

// A tree built, then closed: the creation figures alone.
inline CgraphFigures CgraphBuild(long n) {
    CgraphFigures f;
    agclose(BuildCgraphTree(n, f));
    return f;
}

struct CgraphFileFigures {
    double wallNs = 0, cpuNs = 0; // per object
    double residentAfter = 0;     // bytes the read graph added
    double peakDuring = 0;        // peak bytes above the start while reading
    bool ok = false;
};

inline constexpr const char* kCgraphFile = "tree.gv";

// Builds the tree and times agwrite of it to kCgraphFile.
inline CgraphFileFigures CgraphWrite(long n) {
    CgraphFileFigures f;
    CgraphFigures build;
    Agraph_t* g = BuildCgraphTree(n, build);
    std::FILE* file = std::fopen(kCgraphFile, "w");
    if (file == nullptr) return f;
    Timer timer;
    const int written = agwrite(g, file);
    const bool closed = std::fclose(file) == 0;
    f.wallNs = timer.WallNs(2 * n - 1);
    f.cpuNs = timer.CpuNs(2 * n - 1);
    f.ok = build.ok && written == 0 && closed;
    agclose(g);
    return f;
}

// Times agread of kCgraphFile, with the memory it took.
inline CgraphFileFigures CgraphRead(long n) {
    CgraphFileFigures f;
    std::FILE* file = std::fopen(kCgraphFile, "r");
    if (file == nullptr) return f;
    const long before = StatusKb("VmRSS:");
    ResetPeakResident();
    Timer timer;
    Agraph_t* g = agread(file, nullptr);
    f.wallNs = timer.WallNs(2 * n - 1);
    f.cpuNs = timer.CpuNs(2 * n - 1);
    f.peakDuring = 1024.0 * static_cast<double>(StatusKb("VmHWM:") - before);
    f.residentAfter = 1024.0 * static_cast<double>(StatusKb("VmRSS:") - before);
    std::fclose(file);
    f.ok = g != nullptr && agnnodes(g) == n && agnedges(g) == n - 1;
    if (g != nullptr) agclose(g);
    return f;
}

} // namespace vesk::bench
