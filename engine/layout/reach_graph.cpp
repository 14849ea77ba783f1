/*
 * Numbers nodes in the order they arrive and lists their successors in one flat array. Seeding or
 * adding gives the starting nodes; closing then walks the node list while it grows, so nodes met
 * on the way get their turn too.
 */
#include "layout/reach_graph.h"

#include "layout/prefetch.h"
#include "store/relation.h"

namespace vesk::layout {

std::vector<Record*> OutgoingExtremities(Record* node) {
    std::vector<Record*> out;
    ForEachOutgoingExtremity(node, [&](Record* e) { out.push_back(e); });
    return out;
}

void ReachGraph::SeedFromTree(const LinkTree& tree, const std::vector<int>& order) {
    treeIndex_ = &tree.index;
    treePlace_.assign(tree.nodes.size(), -1);
    nodes_.reserve(order.size());
    first_.reserve(order.size() + 1);
    next_.reserve(order.size());
    for (int i : order) {
        treePlace_[static_cast<std::size_t>(i)] = static_cast<int>(nodes_.size());
        nodes_.push_back(tree.nodes[static_cast<std::size_t>(i)].node);
    }
}

// Asks Find first, since index_ does not hold the seed's nodes and would number one of them a
// second time. What index_ refuses comes back as -1 and is not listed.
int ReachGraph::Add(Record* node) {
    if (const int g = Find(node); g != -1) return g;
    auto [i, added] = index_.TryEmplace(node, static_cast<int>(nodes_.size()));
    if (added) nodes_.push_back(node);
    return i;
}

void ReachGraph::Close() {
    for (; closed_ < nodes_.size(); ++closed_) {
        FetchAhead(closed_, nodes_.size(),
                   [&](std::size_t i, int level) { PrefetchOutgoing(nodes_[i], level); });
        Record* node = nodes_[closed_];
        if (!IsRecordOfType(T_NOEUD, node)) {
            first_.push_back(next_.size());
            continue;
        }
        ForEachIncidentLink(node, R_NOEUD_ARC_ORIG, [&](Record* link) {
            StandInForQuery(); // the ends of the link
            Record* e = RecGetOwner(R_NOEUD_ARC_EXT, link);
            // A node already in the graph was live when it came, and nothing changed since.
            int g = Find(e);
            if (g == -1 && LiveEnd(e) != nullptr) g = Add(e);
            if (g != -1) next_.push_back(g);
        });
        // With two successors for node 0 and none for node 1, first_ reads 0, 2, 2.
        first_.push_back(next_.size());
    }
}

int ReachGraph::Find(const Record* node) const {
    if (treeIndex_ != nullptr) {
        const int t = treeIndex_->Find(node);
        // A tree node left out of the seed's order has place -1 and is sought in index_ instead.
        if (t != -1 && treePlace_[static_cast<std::size_t>(t)] != -1)
            return treePlace_[static_cast<std::size_t>(t)];
    }
    return index_.Find(node);
}

} // namespace vesk::layout
