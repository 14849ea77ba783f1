#include "platform/gis/network.h"

#include <algorithm>
#include <deque>
#include <unordered_set>

namespace vesk::gis {
namespace {

std::string Named(ElementType type, ElementId eid) {
    return std::string(type == ElementType::Junction ? "junction " : "edge ") + std::to_string(eid);
}

} // namespace

void Network::AddJunction(const Element& e, Point at) {
    if (!junctions_.emplace(e.eid, Junction{e, at, {}}).second || edges_.contains(e.eid))
        throw Error("network \"" + name_ + "\": element id " + std::to_string(e.eid) +
                    " is used twice");
    by_feature_[{e.class_id, e.oid, 1}].push_back(e.eid);
}

void Network::AddEdge(const Element& e, ElementId from, ElementId to) {
    if (!edges_.emplace(e.eid, Edge{e, from, to}).second || junctions_.contains(e.eid))
        throw Error("network \"" + name_ + "\": element id " + std::to_string(e.eid) +
                    " is used twice");
    by_feature_[{e.class_id, e.oid, 2}].push_back(e.eid);
}

void Network::Finish() {
    for (auto& [eid, edge] : edges_) {
        for (ElementId end : {edge.from, edge.to}) {
            auto it = junctions_.find(end);
            if (it == junctions_.end())
                throw Error("network \"" + name_ + "\": edge " + std::to_string(eid) +
                            " ends at junction " + std::to_string(end) + ", which does not exist");
        }
        junctions_[edge.from].edges.push_back(eid);
        if (edge.to != edge.from) junctions_[edge.to].edges.push_back(eid);
    }
    for (auto& [eid, j] : junctions_)
        std::sort(j.edges.begin(), j.edges.end());
    for (auto& entry : by_feature_) {
        auto type = ElementType(entry.first.type);
        std::sort(entry.second.begin(), entry.second.end(), [&](ElementId a, ElementId b) {
            return At(a, type).sub_id < At(b, type).sub_id;
        });
    }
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
    if (!junctions_.contains(start))
        throw NotFound("network \"" + name_ + "\": no " + Named(ElementType::Junction, start));
    TraceResult result{std::vector<ElementId>{}, std::vector<ElementId>{}};
    std::unordered_set<ElementId> barrier(barriers.begin(), barriers.end());
    if (barrier.contains(start)) return result;
    std::unordered_set<ElementId> seen_junction{start};
    std::unordered_set<ElementId> seen_edge;
    std::deque<ElementId> queue{start};
    result.junctions->push_back(start);
    while (!queue.empty()) {
        const Junction& j = junctions_.at(queue.front());
        queue.pop_front();
        for (ElementId eid : j.edges) {
            if (!seen_edge.insert(eid).second) continue;
            result.edges->push_back(eid);
            const Edge& edge = edges_.at(eid);
            ElementId far = edge.from == j.e.eid ? edge.to : edge.from;
            if (barrier.contains(far) || !seen_junction.insert(far).second) continue;
            result.junctions->push_back(far);
            queue.push_back(far);
        }
    }
    return result;
}

} // namespace vesk::gis
