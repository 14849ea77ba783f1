// The part of a net reachable from some nodes along links, from origin to extremity: each
// node once, with its successors in the order the node's outgoing links are listed.
#pragma once

#include <algorithm>
#include <span>
#include <vector>

#include "layout/layout_common.h"
#include "layout/link_tree.h"
#include "layout/record_index.h"
#include "store/record.h"
#include "store/registry.h"

namespace vesk::layout {

// Calls fn(extremity) for the live extremity nodes of the node's outgoing links, in
// FGetIncidentLinks order; nothing for anything that is not a node.
template <class Fn> void ForEachOutgoingExtremity(Record* node, Fn&& fn) {
    if (!IsRecordOfType(T_NOEUD, node)) return;
    ForEachIncidentLink(node, R_NOEUD_ARC_ORIG, [&](Record* link) {
        Record* o = nullptr;
        Record* e = nullptr;
        LinkEndsOf(link, &o, &e);
        if (e != nullptr) fn(e);
    });
}

// The same as a list.
std::vector<Record*> OutgoingExtremities(Record* node);

class ReachGraph {
  public:
    // Starts from the tree's nodes in the given order, each once: node k of the graph is
    // tree.nodes[order[k]]. They are found through the tree's own index, which must outlive
    // the graph, rather than a copy of it.
    void SeedFromTree(const LinkTree& tree, const std::vector<int>& order);
    // Index of the node, adding it (and later its successors) when new.
    int Add(Record* node);
    // Adds everything reachable from the nodes added so far.
    void Close();

    int Size() const { return static_cast<int>(nodes_.size()); }
    Record* Node(int i) const { return nodes_[static_cast<std::size_t>(i)]; }
    // Once closed.
    std::span<const int> Successors(int i) const {
        const auto at = static_cast<std::size_t>(i);
        return std::span<const int>(next_).subspan(first_[at], first_[at + 1] - first_[at]);
    }
    int Find(const Record* node) const;

    // Calls visit(index, depth) for i and every node reachable from it, each once, depth
    // first in successor order; depth counts the links below i.
    template <class Visit> void Walk(int i, Visit&& visit) {
        if (++stamp_ == 0) {
            std::fill(seen_.begin(), seen_.end(), 0);
            stamp_ = 1;
        }
        seen_.resize(nodes_.size(), 0);
        stack_.clear();
        stack_.push_back({i, 0});
        while (!stack_.empty()) {
            const Item it = stack_.back();
            stack_.pop_back();
            unsigned& mark = seen_[static_cast<std::size_t>(it.node)];
            if (mark == stamp_) continue;
            mark = stamp_;
            visit(it.node, it.depth);
            const std::span<const int> next = Successors(it.node);
            for (auto n = next.rbegin(); n != next.rend(); ++n)
                if (seen_[static_cast<std::size_t>(*n)] != stamp_)
                    stack_.push_back({*n, it.depth + 1});
        }
    }

  private:
    struct Item {
        int node;
        int depth;
    };
    std::vector<Record*> nodes_;
    // The successors of node i are next_[first_[i]] to next_[first_[i + 1]] (closed nodes).
    std::vector<int> next_;
    std::vector<std::size_t> first_{0};
    RecordIndex index_; // the nodes that are not the seed's
    const RecordIndex* treeIndex_ = nullptr;
    std::vector<int> treePlace_; // graph index of each tree node, -1 outside the seed
    std::size_t closed_ = 0;
    std::vector<unsigned> seen_;
    unsigned stamp_ = 0;
    std::vector<Item> stack_;
};

} // namespace vesk::layout
