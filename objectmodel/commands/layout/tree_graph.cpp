/*
 * Gives the nodes and links of a layout small indexes and answers questions about rank, direction,
 * position and port from arrays keyed by them. The constructor fixes the indexes and link ends.
 * RankFromRoot must run next, since OrientByRank compares its ranks, and Outgoing reads the list
 * OrientByRank builds. Position and Port stand outside that order and fill their arrays on first
 * use.
 */
#include "commands/layout/tree_graph.h"

#include <utility>

namespace vesk::objectmodel::commands {
namespace {

std::size_t GraphAt(int i) {
    return static_cast<std::size_t>(i);
}

} // namespace

TreeGraph::TreeGraph(void* root, const Objects& nodes, const Objects& links) {
    nodeIndex_.reserve(nodes.size() + 1);
    linkIndex_.reserve(links.size());
    // Indexed before anything else so that the root gets index 0, which Root() returns.
    NodeIndex(root);
    nodeEntries_.reserve(nodes.size());
    for (void* n : nodes) {
        const int i = NodeIndex(n);
        listed_[GraphAt(i)] = 1;
        nodeEntries_.push_back(i);
    }
    linkEntries_.reserve(links.size());
    for (void* l : links) {
        // A link listed twice keeps one index and one ends_ entry, but linkEntries_ still gets an
        // entry for each list position.
        const auto [found, added] = linkIndex_.try_emplace(l, static_cast<int>(links_.size()));
        if (added) {
            links_.push_back(l);
            const auto [origin, extremity] = LinkEnds(l);
            ends_.push_back({origin != nullptr ? NodeIndex(origin) : kNone,
                             extremity != nullptr ? NodeIndex(extremity) : kNone});
        }
        linkEntries_.push_back(found->second);
    }
}

int TreeGraph::NodeIndex(void* node) {
    const auto [found, added] = nodeIndex_.try_emplace(node, static_cast<int>(nodes_.size()));
    if (added) {
        nodes_.push_back(node);
        listed_.push_back(0);
    }
    return found->second;
}

int TreeGraph::OtherEnd(int link, int node) const {
    const Ends& e = ends_[GraphAt(link)];
    if (e.origin == kNone || e.extremity == kNone || e.origin == e.extremity) return kNone;
    if (e.origin == node) return e.extremity;
    if (e.extremity == node) return e.origin;
    return kNone;
}

int TreeGraph::RankFromRoot() {
    // Links by end node, both ways; the order of a breadth-first walk does not change ranks.
    std::vector<int> start(NodeTotal() + 1, 0);
    for (std::size_t l = 0; l < ends_.size(); ++l)
        if (OtherEnd(static_cast<int>(l), ends_[l].origin) != kNone) {
            // Counting one place up makes the running sum give each node's first slot. With link 0
            // between nodes 0 and 1 and link 1 between 1 and 2, start goes from 0 1 2 1 to 0 1 3
            // 4, so node 1's links sit at 1 and 2.
            ++start[static_cast<std::size_t>(ends_[l].origin) + 1];
            ++start[static_cast<std::size_t>(ends_[l].extremity) + 1];
        }
    for (std::size_t i = 1; i < start.size(); ++i)
        start[i] += start[i - 1];
    std::vector<int> incident(static_cast<std::size_t>(start.back()));
    // A separate cursor per node, because the walk below still needs start unchanged.
    std::vector<int> fill(start.begin(), start.end() - 1);
    for (std::size_t l = 0; l < ends_.size(); ++l)
        if (OtherEnd(static_cast<int>(l), ends_[l].origin) != kNone)
            for (int end : {ends_[l].origin, ends_[l].extremity})
                incident[static_cast<std::size_t>(fill[GraphAt(end)]++)] = static_cast<int>(l);

    rank_.assign(NodeTotal(), 0);
    rank_[static_cast<std::size_t>(Root())] = 1;
    int level = 1;
    std::vector<int> current{Root()};
    std::vector<int> next;
    for (;;) {
        for (int node : current) {
            const auto n = GraphAt(node);
            for (int k = start[n]; k < start[n + 1]; ++k) {
                const int other = OtherEnd(incident[GraphAt(k)], node);
                const auto o = GraphAt(other);
                // The first arrival is along a shortest path, so a rank is not overwritten. Nodes
                // reachable only through unlisted ones keep rank 0.
                if (!listed_[o] || rank_[o] != 0) continue;
                rank_[o] = level + 1;
                next.push_back(other);
            }
        }
        if (next.empty()) break;
        ++level;
        current.swap(next);
        next.clear();
    }
    return level;
}

void TreeGraph::OrientByRank() {
    for (const int l : linkEntries_) {
        Ends& e = ends_[GraphAt(l)];
        if (OtherEnd(l, e.origin) == kNone) continue;
        const int ro = Rank(e.origin);
        const int re = Rank(e.extremity);
        // A link from rank 3 to rank 2 is turned; equal ranks and unreached ends are left alone.
        if (ro == 0 || re == 0 || ro <= re) continue;
        SetIntItem(LinkHandle(l), kReverse, 1);
        FReverseLink(LinkHandle(l));
        // Keeps the stored ends in step with the engine. A link listed twice then already runs
        // downward and is not turned again.
        std::swap(e.origin, e.extremity);
    }
    // Only the order of two or more listed links needs the engine's list; one needs no asking.
    std::vector<int> only(NodeTotal(), kNone);
    std::vector<int> count(NodeTotal(), 0);
    for (std::size_t l = 0; l < ends_.size(); ++l)
        if (const int o = ends_[l].origin; o != kNone && rank_[GraphAt(o)] != 0) {
            ++count[GraphAt(o)];
            only[GraphAt(o)] = static_cast<int>(l);
        }
    outgoingStart_.assign(NodeTotal() + 1, 0);
    outgoing_.clear();
    for (std::size_t n = 0; n < NodeTotal(); ++n) {
        if (count[n] == 1) outgoing_.push_back(only[n]);
        FObjectList* list = count[n] > 1 ? FGetIncidentLinks(nodes_[n], kOutgoing) : nullptr;
        if (list != nullptr) {
            for (FListCell* c = list->first; c != nullptr; c = c->next) {
                // Links the constructor was not given have no index and are dropped.
                const auto found = linkIndex_.find(c->value);
                if (found != linkIndex_.end()) outgoing_.push_back(found->second);
            }
            FDeleteList(list);
        }
        // Written even for a node without links, so its range is empty: nodes with two, no and one
        // link give 0 2 2 3.
        outgoingStart_[n + 1] = static_cast<int>(outgoing_.size());
    }
}

std::span<const int> TreeGraph::Outgoing(int node) const {
    const auto n = GraphAt(node);
    return std::span<const int>(outgoing_).subspan(
        static_cast<std::size_t>(outgoingStart_[n]),
        static_cast<std::size_t>(outgoingStart_[n + 1] - outgoingStart_[n]));
}

Point TreeGraph::Position(int node) {
    const auto n = GraphAt(node);
    if (position_.empty()) {
        position_.resize(NodeTotal());
        positionKnown_.assign(NodeTotal(), 0);
    }
    // A separate flag is needed because any point could be a real position. A node moved after the
    // first read still answers its old place.
    if (!positionKnown_[n]) {
        position_[n] = NodePosition(nodes_[n]);
        positionKnown_[n] = 1;
    }
    return position_[n];
}

int TreeGraph::Port(int link, bool origin) {
    if (ports_.empty()) {
        ports_.resize(2 * LinkTotal());
        portsKnown_.assign(2 * LinkTotal(), 0);
    }
    const std::size_t k = 2 * GraphAt(link) + (origin ? 0 : 1);
    if (!portsKnown_[k]) {
        FEventParameter v{};
        // Preset so that a call leaving v untouched is not taken for a port number. That outcome
        // is stored as well, so it is not asked for again.
        v.kind = -1;
        FGetObjectAttribute(LinkHandle(link), origin ? FOriginPortNumber : FExtremityPortNumber,
                            &v);
        ports_[k] = v.kind == 1 ? v.integer : kNoPortRead;
        portsKnown_[k] = 1;
    }
    return ports_[k];
}

} // namespace vesk::objectmodel::commands
