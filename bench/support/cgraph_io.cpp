/*
 * Builds a named binary tree in cgraph and times only the writing of it, or times reading such a
 * file back and checks its counts. Both give process CPU time divided by 2n - 1 objects, and -1 on
 * failure, so a caller tests the sign before comparing figures.
 */
#include "cgraph_io.h"

#include "cpu_time.h"

#include <cstdio>
#include <string>
#include <vector>

#include <graphviz/cgraph.h>

namespace vesk::bench {

namespace {

std::string Name(char prefix, long i) {
    return prefix + std::to_string(i);
}

} // namespace

double CgraphWriteTree(long n, const std::string& file, int rounds) {
    Agraph_t* g = agopen(const_cast<char*>("bench"), Agdirected, nullptr);
    std::vector<Agnode_t*> nodes(static_cast<std::size_t>(n));
    for (long i = 0; i < n; ++i)
        nodes[static_cast<std::size_t>(i)] = agnode(g, Name('N', i).data(), 1);
    for (long i = 1; i < n; ++i)
        agedge(g, nodes[static_cast<std::size_t>((i - 1) / 2)], nodes[static_cast<std::size_t>(i)],
               Name('L', i).data(), 1);
    double fastest = -1;
    for (int round = 0; round < rounds; ++round) {
        FILE* out = std::fopen(file.c_str(), "w");
        if (out == nullptr) {
            fastest = -1;
            break;
        }
        const double start = ProcessCpuNs();
        const int written = agwrite(g, out);
        // Closing belongs to the timed span and to the success test, since buffered output may
        // reach the file only here.
        const bool closed = std::fclose(out) == 0;
        const double ns = (ProcessCpuNs() - start) / static_cast<double>(2 * n - 1);
        if (written != 0 || !closed) {
            fastest = -1;
            break;
        }
        // The first round must be taken as it is: no time is below the starting -1. With zero
        // rounds that -1 is returned.
        if (round == 0 || ns < fastest) fastest = ns;
    }
    agclose(g);
    return fastest;
}

double CgraphReadTree(long n, const std::string& file) {
    FILE* in = std::fopen(file.c_str(), "r");
    if (in == nullptr) return -1;
    const double start = ProcessCpuNs();
    Agraph_t* g = agread(in, nullptr);
    const double ns = (ProcessCpuNs() - start) / static_cast<double>(2 * n - 1);
    std::fclose(in);
    const bool ok = g != nullptr && agnnodes(g) == n && agnedges(g) == n - 1;
    if (g != nullptr) agclose(g);
    return ok ? ns : -1;
}

} // namespace vesk::bench
