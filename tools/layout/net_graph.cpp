/*
 * Builds a graph from opaque node and link pointers and runs searches on it. Nodes and edges are
 * known by their positions in the vectors, which the methods here only append to, and incident
 * runs parallel to nodes. AddEdge goes through AddNode and so adds missing ends by itself. The
 * searches only read the graph, and a start or target position has to be below nodes.size().
 */
#include "layout/net_graph.h"

#include <algorithm>
#include <deque>
#include <limits>

namespace vesk::tools::algo {

std::size_t NetGraph::AddNode(void* node) {
    const auto [it, added] = index.emplace(node, nodes.size());
    if (added) {
        nodes.push_back(node);
        incident.emplace_back();
    }
    return it->second;
}

void NetGraph::AddEdge(void* link, void* from, void* to) {
    const std::size_t a = AddNode(from), b = AddNode(to);
    // edges.size() is the position the edge gets from the push_back below, so the incident lists
    // must be filled first. A link from a node to itself is listed once.
    incident[a].push_back(edges.size());
    if (b != a) incident[b].push_back(edges.size());
    edges.push_back({link, a, b});
}

std::vector<std::size_t> EdgesOnCycles(const NetGraph& graph) {
    // Bridges by depth-first search, without recursion so that long chains cannot overflow.
    constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();
    const std::size_t n = graph.nodes.size();
    // order is a node's visit number; low is the smallest visit number found so far from the node
    // or its descendants without going back over the edge that led there.
    std::vector<std::size_t> order(n, kNone), low(n, 0);
    std::vector<bool> bridge(graph.edges.size(), false);
    std::size_t counter = 0;
    struct Frame {
        std::size_t node, viaEdge, next;
    };
    for (std::size_t start = 0; start < n; ++start) {
        if (order[start] != kNone) continue;
        std::vector<Frame> stack{{start, kNone, 0}};
        order[start] = low[start] = counter++;
        while (!stack.empty()) {
            Frame& f = stack.back();
            if (f.next < graph.incident[f.node].size()) {
                const std::size_t e = graph.incident[f.node][f.next++];
                // Skips the one edge used to come here, not the neighbour: a second link between
                // the same two nodes still counts as a way back and puts both links on a cycle.
                if (e == f.viaEdge) continue;
                const NetGraph::Edge& edge = graph.edges[e];
                const std::size_t other = edge.from == f.node ? edge.to : edge.from;
                if (order[other] == kNone) {
                    order[other] = low[other] = counter++;
                    // May move the frames in memory, so f must not be used after this.
                    stack.push_back({other, e, 0});
                } else {
                    low[f.node] = std::min(low[f.node], order[other]);
                }
                continue;
            }
            const Frame done = f;
            stack.pop_back();
            if (stack.empty()) break;
            Frame& parent = stack.back();
            low[parent.node] = std::min(low[parent.node], low[done.node]);
            // With links 0-1, 1-2, 2-0 and 2-3 added in this order, node 3 keeps low 3, above
            // order 2 of its parent, so 2-3 is a bridge. Node 2 gets low 0 over 2-0, so the other
            // three stay on a cycle.
            if (low[done.node] > order[parent.node]) bridge[done.viaEdge] = true;
        }
    }
    std::vector<std::size_t> onCycles;
    for (std::size_t e = 0; e < graph.edges.size(); ++e)
        if (!bridge[e]) onCycles.push_back(e);
    return onCycles;
}

std::vector<std::size_t> ShortestPath(const NetGraph& graph, std::size_t from, std::size_t to) {
    constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();
    std::vector<std::size_t> via(graph.nodes.size(), kNone);
    std::vector<bool> seen(graph.nodes.size(), false);
    std::deque<std::size_t> queue{from};
    seen[from] = true;
    while (!queue.empty() && !seen[to]) {
        const std::size_t node = queue.front();
        queue.pop_front();
        for (const std::size_t e : graph.incident[node]) {
            const NetGraph::Edge& edge = graph.edges[e];
            const std::size_t other = edge.from == node ? edge.to : edge.from;
            if (seen[other]) continue;
            seen[other] = true;
            // The search goes breadth first, so the edge that first reaches a node ends a path
            // with the fewest links; it is kept for the walk back from to.
            via[other] = e;
            queue.push_back(other);
        }
    }
    std::vector<std::size_t> path;
    // A path from a node to itself is empty too, so callers cannot tell it from no path.
    if (!seen[to] || from == to) return path;
    for (std::size_t node = to; node != from;) {
        const std::size_t e = via[node];
        path.push_back(e);
        node = graph.edges[e].from == node ? graph.edges[e].to : graph.edges[e].from;
    }
    std::reverse(path.begin(), path.end());
    return path;
}

std::vector<std::size_t> DownstreamEdges(const NetGraph& graph, std::size_t root) {
    std::vector<bool> seen(graph.nodes.size(), false);
    std::vector<std::size_t> edges, stack{root};
    seen[root] = true;
    while (!stack.empty()) {
        const std::size_t node = stack.back();
        stack.pop_back();
        for (const std::size_t e : graph.incident[node]) {
            const NetGraph::Edge& edge = graph.edges[e];
            // Follows links only away from their origin and enters each node once, so the result
            // is a tree. From root 0 with links 0 to 1, 0 to 2 and 1 to 2, the last one is left
            // out.
            if (edge.from != node || seen[edge.to]) continue;
            seen[edge.to] = true;
            edges.push_back(e);
            stack.push_back(edge.to);
        }
    }
    return edges;
}

} // namespace vesk::tools::algo
