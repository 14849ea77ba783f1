// The geometric network: junction and edge elements numbered by element id, each naming the
// feature (class id, object id, sub-id) it stands for, edges with their two end junctions.
// Every lookup is hashed; the trace walks prepared adjacency lists.
#pragma once

#include "platform/gis/geometry.h"
#include "platform/gis/value.h"

#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace vesk::gis {

class Dataset;

struct Element {
    ElementId eid = 0;
    ElementType type = ElementType::Junction;
    ClassId class_id = 0;
    ObjectId oid = 0;
    // 0 for a simple feature's one element; 1, 2, ... along a complex edge.
    std::int32_t sub_id = 0;
};

// Junction and edge lists of one trace; either may be absent.
struct TraceResult {
    std::optional<std::vector<ElementId>> junctions;
    std::optional<std::vector<ElementId>> edges;
};

class Network {
  public:
    explicit Network(std::string name) : name_(std::move(name)) {}

    const std::string& Name() const { return name_; }

    // Building, then Finish, which checks that every edge's ends are junctions of this
    // network. Errors name the element.
    void AddJunction(const Element& e, Point at);
    void AddEdge(const Element& e, ElementId from, ElementId to);
    void Finish();

    // The element id of a feature's element; sub-id -1 asks for the whole feature (its first
    // element). 0 when there is none.
    ElementId Eid(ClassId class_id, ObjectId oid, std::int32_t sub_id, ElementType type) const;
    // Throws NotFound for an id that is not an element of the type.
    const Element& At(ElementId eid, ElementType type) const;
    // The edge elements of a complex edge feature, by ascending sub-id.
    std::span<const ElementId> ComplexEdge(ClassId class_id, ObjectId oid) const;
    std::pair<ElementId, ElementId> EdgeEnds(ElementId edge) const;
    Point JunctionPoint(ElementId junction) const;
    std::size_t JunctionCount() const { return junctions_.size(); }
    // Every element id of a type, ascending (for copying a network elsewhere).
    std::vector<ElementId> ElementIds(ElementType type) const;
    std::size_t EdgeCount() const { return edges_.size(); }

    // Breadth-first from a junction: at each junction its edges by ascending eid. An edge is
    // kept when reached; its far junction joins unless it is a barrier. A barrier start gives
    // empty lists.
    TraceResult Trace(ElementId start, std::span<const ElementId> barriers) const;

    // The classes of the network's features.
    Dataset* Container() const { return container_; }
    void SetContainer(Dataset* d) { container_ = d; }

  private:
    struct Junction {
        Element e;
        Point at;
        std::uint32_t index = 0; // dense position, for the trace
    };
    struct Edge {
        Element e;
        ElementId from, to;
    };
    struct FeatureKey {
        ClassId class_id;
        ObjectId oid;
        int type;
        bool operator==(const FeatureKey&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const FeatureKey& k) const {
            return std::hash<ObjectId>()(k.oid * 1000003 + k.class_id * 4 + k.type);
        }
    };

    std::string name_;
    Dataset* container_ = nullptr;
    std::unordered_map<ElementId, Junction> junctions_;
    std::unordered_map<ElementId, Edge> edges_;
    // Per feature: its element ids by ascending sub-id.
    std::unordered_map<FeatureKey, std::vector<ElementId>, KeyHash> by_feature_;
    // The trace's adjacency, made by Finish: junctions by dense position, and for each its
    // incident edges by ascending eid (from start_[j] to start_[j + 1]) with the far end.
    struct Step {
        ElementId edge;
        std::uint32_t edge_index;
        std::uint32_t far;
    };
    bool finished_ = false;
    std::vector<ElementId> junction_ids_;
    std::vector<std::uint32_t> start_;
    std::vector<Step> steps_;
};

} // namespace vesk::gis
