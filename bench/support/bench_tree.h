// The engine benchmarks' binary tree: n named nodes ("N<i>") and n - 1 named links ("L<i>")
// from node (i - 1) / 2 to node i, made through the C interface in a new current net; and the
// files the benchmarks write, in the scratch folder they run in.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "bench_names.h"
#include "vesk/vesk.h"

namespace vesk::bench {

inline void* BuildNamedTree(long n) {
    void* net = FCreateNet(FObjectName, u"bench", 0);
    FSetCurrentNet(net);
    std::vector<void*> nodes(static_cast<std::size_t>(n));
    for (long i = 0; i < n; ++i)
        nodes[static_cast<std::size_t>(i)] =
            FCreateNode(static_cast<double>(i), static_cast<double>(i % 97), FObjectName,
                        ObjectName('N', i).c_str(), 0);
    for (long i = 1; i < n; ++i)
        FCreateLink(FOriginNode, nodes[static_cast<std::size_t>((i - 1) / 2)], FExtremityNode,
                    nodes[static_cast<std::size_t>(i)], FObjectName, ObjectName('L', i).c_str(), 0);
    return net;
}

// A file of the current folder, as the engine takes its name (the scratch folder's path is
// plain ASCII).
inline std::u16string ScratchPath(const char* name) {
    const std::string p = (std::filesystem::current_path() / name).string();
    return std::u16string(p.begin(), p.end());
}

} // namespace vesk::bench
