#include "layout/reach_graph.h"

#include "layout/layout_common.h"
#include "store/registry.h"
#include "vesk/vesk.h"

namespace vesk::layout {

namespace {
constexpr int kLinksFromNode = 2045;
} // namespace

std::vector<Record*> OutgoingExtremities(Record* node) {
    std::vector<Record*> out;
    if (!IsRecordOfType(T_NOEUD, node)) return out;
    FObjectList* links = FGetIncidentLinks(node, kLinksFromNode);
    for (void* link : ListValues(links)) {
        Record* o = nullptr;
        Record* e = nullptr;
        LinkEnds(link, &o, &e);
        if (e != nullptr) out.push_back(e);
    }
    FDeleteList(links);
    return out;
}

int ReachGraph::Add(Record* node) {
    auto [it, added] = index_.try_emplace(node, static_cast<int>(nodes_.size()));
    if (added) {
        nodes_.push_back(node);
        next_.emplace_back();
    }
    return it->second;
}

void ReachGraph::Close() {
    for (; closed_ < nodes_.size(); ++closed_) {
        std::vector<int> next;
        for (Record* e : OutgoingExtremities(nodes_[closed_]))
            next.push_back(Add(e));
        next_[closed_] = std::move(next);
    }
}

int ReachGraph::Find(const Record* node) const {
    auto it = index_.find(node);
    return it != index_.end() ? it->second : -1;
}

} // namespace vesk::layout
