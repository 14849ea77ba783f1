// The part of a net reachable from some nodes along links, from origin to extremity: each
// node once, with its successors in the order the node's outgoing links are listed.
#pragma once

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "store/record.h"

namespace vesk::layout {

// The live extremity nodes of the node's outgoing links, in FGetIncidentLinks order.
std::vector<Record*> OutgoingExtremities(Record* node);

class ReachGraph {
  public:
    // Index of the node, adding it (and later its successors) when new.
    int Add(Record* node);
    // Adds everything reachable from the nodes added so far.
    void Close();

    int Size() const { return static_cast<int>(nodes_.size()); }
    Record* Node(int i) const { return nodes_[static_cast<std::size_t>(i)]; }
    const std::vector<int>& Successors(int i) const { return next_[static_cast<std::size_t>(i)]; }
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
            const std::vector<int>& next = next_[static_cast<std::size_t>(it.node)];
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
    std::vector<std::vector<int>> next_;
    std::unordered_map<const Record*, int> index_;
    std::size_t closed_ = 0;
    std::vector<unsigned> seen_;
    unsigned stamp_ = 0;
    std::vector<Item> stack_;
};

} // namespace vesk::layout
