// The graph of one engine net as the searches see it: nodes joined by links, either way.
#pragma once

#include <cstddef>
#include <unordered_map>
#include <vector>

namespace vesk::tools::algo {

struct NetGraph {
    struct Edge {
        void* link;
        std::size_t from, to;
    };
    std::vector<void*> nodes;
    std::vector<Edge> edges;
    std::unordered_map<void*, std::size_t> index; // node -> position in nodes
    // Edges at each node, by position in edges.
    std::vector<std::vector<std::size_t>> incident;

    std::size_t AddNode(void* node);
    void AddEdge(void* link, void* from, void* to);
};

// The links that lie on a cycle (those whose removal keeps their ends connected).
std::vector<std::size_t> EdgesOnCycles(const NetGraph& graph);
// The edges of a shortest path (fewest links) between two nodes; empty when none.
std::vector<std::size_t> ShortestPath(const NetGraph& graph, std::size_t from, std::size_t to);
// The edges reachable from a node following links from origin to extremity.
std::vector<std::size_t> DownstreamEdges(const NetGraph& graph, std::size_t root);

} // namespace vesk::tools::algo
