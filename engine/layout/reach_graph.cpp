#include "layout/reach_graph.h"

#include "layout/prefetch.h"

namespace vesk::layout {

std::vector<Record*> OutgoingExtremities(Record* node) {
    std::vector<Record*> out;
    ForEachOutgoingExtremity(node, [&](Record* e) { out.push_back(e); });
    return out;
}

void ReachGraph::Reserve(std::size_t n) {
    nodes_.reserve(n);
    first_.reserve(n + 1);
    next_.reserve(n);
    index_.Reserve(n);
}

int ReachGraph::Add(Record* node) {
    auto [i, added] = index_.TryEmplace(node, static_cast<int>(nodes_.size()));
    if (added) nodes_.push_back(node);
    return i;
}

void ReachGraph::Close() {
    for (; closed_ < nodes_.size(); ++closed_) {
        for (std::size_t s = 1; s <= kLookahead && closed_ + s < nodes_.size(); ++s)
            PrefetchOutgoing(nodes_[closed_ + s], static_cast<int>(s));
        ForEachOutgoingExtremity(nodes_[closed_], [&](Record* e) { next_.push_back(Add(e)); });
        first_.push_back(next_.size());
    }
}

int ReachGraph::Find(const Record* node) const {
    return index_.Find(node);
}

} // namespace vesk::layout
