// The same binary trees as the engine benchmarks build (named nodes "N<i>", named edges
// "L<i>" from node (i - 1) / 2 to node i), written and read with cgraph as the baseline of
// the net file benchmarks. Only benchmarks link libcgraph.
#pragma once

#include <string>

namespace vesk::bench {

// Builds the tree of n nodes, then writes it to the file `rounds` times; the nanoseconds of
// process CPU time per object of the fastest write, or a negative value when one failed.
double CgraphWriteTree(long n, const std::string& file, int rounds);
// Reads the file back; the nanoseconds of process CPU time per object, or a negative value
// when the graph read is not the tree of n nodes.
double CgraphReadTree(long n, const std::string& file);

} // namespace vesk::bench
