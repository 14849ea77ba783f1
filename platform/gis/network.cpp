/*
 * Holds a graph of junctions and edges under one shared set of element ids and walks it outward
 * from a start junction. Elements go into hash maps while the graph is built; Finish then checks
 * edge ends, numbers junctions densely and packs the incident edges into one flat array. Trace
 * reads that array, so it throws until Finish has run, and adding an element makes Finish
 * necessary again.
 */
#include "platform/gis/network.h"

#include <algorithm>

namespace vesk::gis {
namespace {

std::string Named(ElementType type, ElementId eid) {
    return std::string(type == ElementType::Junction ? "junction " : "edge ") + std::to_string(eid);
}

} // namespace

// An id may be used once across junctions and edges together, so both maps are checked. The
// junction's dense index stays 0 until Finish assigns it.
void Network::AddJunction(const Element& e, Point at) {
    finished_ = false;
    if (!junctions_.emplace(e.eid, Junction{e, at, 0}).second || edges_.contains(e.eid))
        throw Error("network \"" + name_ + "\": element id " + std::to_string(e.eid) +
                    " is used twice");
    by_feature_[{e.class_id, e.oid, 1}].push_back(e.eid);
}

// The end junctions may be added after the edge, since their existence is checked only in Finish.
void Network::AddEdge(const Element& e, ElementId from, ElementId to) {
    finished_ = false;
    if (!edges_.emplace(e.eid, Edge{e, from, to}).second || junctions_.contains(e.eid))
        throw Error("network \"" + name_ + "\": element id " + std::to_string(e.eid) +
                    " is used twice");
    by_feature_[{e.class_id, e.oid, 2}].push_back(e.eid);
}

void Network::Finish() {
    for (auto& [eid, edge] : edges_) {
        for (ElementId end : {edge.from, edge.to}) {
            if (!junctions_.contains(end))
                throw Error("network \"" + name_ + "\": edge " + std::to_string(eid) +
                            " ends at junction " + std::to_string(end) + ", which does not exist");
        }
    }
    junction_ids_.clear();
    for (auto& [eid, j] : junctions_)
        junction_ids_.push_back(eid);
    // Hash map order is arbitrary; sorting makes the dense numbering depend only on the ids.
    std::sort(junction_ids_.begin(), junction_ids_.end());
    for (std::uint32_t i = 0; i < junction_ids_.size(); ++i)
        junctions_.at(junction_ids_[i]).index = i;
    std::vector<ElementId> edge_ids;
    for (auto& [eid, e] : edges_)
        edge_ids.push_back(eid);
    std::sort(edge_ids.begin(), edge_ids.end());
    // Counted, then placed: edges in ascending eid land in ascending order per junction.
    start_.assign(junction_ids_.size() + 1, 0);
    // Counts go one slot late so that the running sum turns them into start offsets. With
    // junctions 10, 20, 30 and edges 10-20 and 20-30, the counts 0, 1, 2, 1 become 0, 1, 3, 4:
    // junction 20 owns steps 1 and 2.
    for (ElementId eid : edge_ids) {
        const Edge& e = edges_.at(eid);
        ++start_[junctions_.at(e.from).index + 1];
        // A loop edge counts once at its junction; the placing pass below must apply the same test
        // or the slots would not match.
        if (e.to != e.from) ++start_[junctions_.at(e.to).index + 1];
    }
    for (std::size_t i = 1; i < start_.size(); ++i)
        start_[i] += start_[i - 1];
    steps_.assign(start_.back(), {});
    // The next free slot of each junction, a copy so that start_ keeps its offsets.
    std::vector<std::uint32_t> fill(start_.begin(), start_.end() - 1);
    for (std::uint32_t k = 0; k < edge_ids.size(); ++k) {
        const Edge& e = edges_.at(edge_ids[k]);
        std::uint32_t from = junctions_.at(e.from).index, to = junctions_.at(e.to).index;
        steps_[fill[from]++] = {edge_ids[k], k, to};
        if (to != from) steps_[fill[to]++] = {edge_ids[k], k, from};
    }
    // Until this sort a feature's ids stand in the order they were added, which Eid with a
    // negative sub-id and ComplexEdge would expose.
    for (auto& entry : by_feature_) {
        auto type = ElementType(entry.first.type);
        std::sort(entry.second.begin(), entry.second.end(), [&](ElementId a, ElementId b) {
            return At(a, type).sub_id < At(b, type).sub_id;
        });
    }
    finished_ = true;
}

ElementId Network::Eid(ClassId class_id, ObjectId oid, std::int32_t sub_id,
                       ElementType type) const {
    auto it = by_feature_.find({class_id, oid, static_cast<int>(type)});
    if (it == by_feature_.end() || it->second.empty()) return 0;
    if (sub_id < 0) return it->second.front();
    for (ElementId eid : it->second) // one feature's few elements
        if (At(eid, type).sub_id == sub_id) return eid;
    return 0;
}

const Element& Network::At(ElementId eid, ElementType type) const {
    if (type == ElementType::Junction) {
        auto it = junctions_.find(eid);
        if (it != junctions_.end()) return it->second.e;
    } else {
        auto it = edges_.find(eid);
        if (it != edges_.end()) return it->second.e;
    }
    throw NotFound("network \"" + name_ + "\": no " + Named(type, eid));
}

// The span views the stored list, so adding another edge of the same feature can invalidate it.
std::span<const ElementId> Network::ComplexEdge(ClassId class_id, ObjectId oid) const {
    auto it = by_feature_.find({class_id, oid, 2});
    if (it == by_feature_.end()) return {};
    return it->second;
}

std::pair<ElementId, ElementId> Network::EdgeEnds(ElementId edge) const {
    auto it = edges_.find(edge);
    if (it == edges_.end())
        throw NotFound("network \"" + name_ + "\": no " + Named(ElementType::Edge, edge));
    return {it->second.from, it->second.to};
}

Point Network::JunctionPoint(ElementId junction) const {
    auto it = junctions_.find(junction);
    if (it == junctions_.end())
        throw NotFound("network \"" + name_ + "\": no " + Named(ElementType::Junction, junction));
    return it->second.at;
}

std::vector<ElementId> Network::ElementIds(ElementType type) const {
    std::vector<ElementId> out;
    if (type == ElementType::Junction)
        for (auto& [eid, j] : junctions_)
            out.push_back(eid);
    else
        for (auto& [eid, e] : edges_)
            out.push_back(eid);
    std::sort(out.begin(), out.end());
    return out;
}

TraceResult Network::Trace(ElementId start, std::span<const ElementId> barriers) const {
    if (!finished_) throw Error("network \"" + name_ + "\": not finished");
    auto first = junctions_.find(start);
    if (first == junctions_.end())
        throw NotFound("network \"" + name_ + "\": no " + Named(ElementType::Junction, start));
    TraceResult result{std::vector<ElementId>{}, std::vector<ElementId>{}};
    enum : char { kNew, kReached, kBarrier };
    std::vector<char> state(junction_ids_.size(), kNew);
    // Barrier ids that are not junctions of this network are ignored.
    for (ElementId b : barriers)
        if (auto it = junctions_.find(b); it != junctions_.end())
            state[it->second.index] = kBarrier;
    std::uint32_t at = first->second.index;
    if (state[at] == kBarrier) return result;
    std::vector<char> edge_seen(edges_.size(), 0);
    std::vector<std::uint32_t> queue{at};
    state[at] = kReached;
    std::vector<ElementId>& junctions = *result.junctions;
    std::vector<ElementId>& edges = *result.edges;
    for (std::size_t head = 0; head < queue.size(); ++head) {
        std::uint32_t j = queue[head];
        junctions.push_back(junction_ids_[j]);
        for (std::uint32_t k = start_[j]; k < start_[j + 1]; ++k) {
            const Step& step = steps_[k];
            // An edge between two junctions has a step at each end; this keeps it from being
            // listed twice.
            if (edge_seen[step.edge_index]) continue;
            edge_seen[step.edge_index] = 1;
            edges.push_back(step.edge);
            // A barrier is never queued, though the edge leading to it is already kept. In
            // 10-20-30 with a barrier at 30, a trace from 10 gives junctions 10 and 20 and both
            // edges.
            if (state[step.far] != kNew) continue;
            state[step.far] = kReached;
            queue.push_back(step.far);
        }
    }
    return result;
}

} // namespace vesk::gis
