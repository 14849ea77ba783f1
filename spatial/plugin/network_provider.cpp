/*
 * Turns part of the host application's network into node and link rows. The part, two sets of
 * junction and edge ids, comes from the last trace, from the active map's selection or, on
 * refresh, from the text an earlier run produced. Whatever the source, ids the network lacks are
 * dropped first, then edges add their end junctions, and only then are the rows filled, because
 * the later steps look the ids up in the network.
 */
#include "spatial/plugin/network_provider.h"

#include "platform/gis/application.h"
#include "platform/gis/network.h"

#include <charconv>
#include <limits>

namespace vesk::plugin {
namespace {

using gis::ElementId;
using gis::ElementType;

// Written into a buffer so the optimiser sees the text's bound (a prefix
// added to a number's string makes GCC warn of an unbounded copy).
std::string PrefixedId(char prefix, ElementId eid) {
    // digits10 is one less than the most digits the type can need, so the 2 covers that last digit
    // and a sign. No terminator is stored; the string is built from the range up to end.
    char text[1 + std::numeric_limits<ElementId>::digits10 + 2] = {prefix};
    const auto end = std::to_chars(text + 1, text + sizeof text, eid).ptr;
    return std::string(text, end);
}
std::string JunctionId(ElementId eid) {
    return PrefixedId('J', eid);
}
std::string EdgeId(ElementId eid) {
    return PrefixedId('E', eid);
}

// Empty when the network has no container or the container does not know the class, so a row is
// still written, with an empty class name.
std::string ClassName(const gis::Network& network, gis::ClassId class_id) {
    if (gis::Dataset* data = network.Container())
        if (gis::FeatureClass* c = data->ClassById(class_id)) return c->Info().name;
    return {};
}

// Edges bring their end junctions, so every link has both its nodes.
void CloseOverEnds(const gis::Network& network, NetworkPart& part) {
    // The junctions are a set, so an end shared by several edges, or already selected, still gives
    // one node.
    for (ElementId edge : part.edges) {
        auto [from, to] = network.EdgeEnds(edge);
        part.junctions.insert(from);
        part.junctions.insert(to);
    }
}

// Keeps the ids that are elements of the network.
NetworkPart Existing(const gis::Network& network, const NetworkPart& part) {
    // At throws for an id that is not an element of the asked type, and that exception is the
    // test: the insert after it is skipped and the loop goes on to the next id.
    NetworkPart out;
    for (ElementId j : part.junctions)
        try {
            network.At(j, ElementType::Junction);
            out.junctions.insert(j);
        } catch (const std::exception&) {
        }
    for (ElementId e : part.edges)
        try {
            network.At(e, ElementType::Edge);
            out.edges.insert(e);
        } catch (const std::exception&) {
        }
    return out;
}

// Expects a part that went through Existing and CloseOverEnds: At throws on an unknown id, and an
// edge end missing from the junctions would leave a link naming a node without a row.
void Fill(const gis::Network& network, const NetworkPart& part, data::MemoryRecordset& nodes,
          data::MemoryRecordset& links) {
    for (ElementId j : part.junctions) {
        const gis::Element& e = network.At(j, ElementType::Junction);
        const gis::Point at = network.JunctionPoint(j);
        nodes.AddNew();
        nodes.SetText("EXTERNAL_ID", JunctionId(j));
        nodes.SetText("OBJECT_TYPE", "Junction");
        nodes.SetText("OBJECT_CLASS_NAME", ClassName(network, e.class_id));
        nodes.SetInt("OBJECT_OID", e.oid);
        nodes.SetReal("X_GEO", at.x);
        nodes.SetReal("Y_GEO", at.y);
    }
    for (ElementId edge : part.edges) {
        const gis::Element& e = network.At(edge, ElementType::Edge);
        auto [from, to] = network.EdgeEnds(edge);
        links.AddNew();
        links.SetText("EXTERNAL_ID", EdgeId(edge));
        links.SetText("OBJECT_TYPE", "Edge");
        links.SetText("OBJECT_CLASS_NAME", ClassName(network, e.class_id));
        links.SetInt("OBJECT_OID", e.oid);
        // Built by the same function as the nodes' EXTERNAL_ID, so the two texts match: junction 7
        // is "J7" in both.
        links.SetText("FROM_EID", JunctionId(from));
        links.SetText("TO_EID", JunctionId(to));
        // A new link starts without vertices.
        links.SetText("LIST_POINTS", "0;");
    }
}

const gis::Network* NetworkOf(gis::Application* app) {
    return app ? app->Document().Data().GetNetwork() : nullptr;
}

void AppendIds(std::string& out, char kind, const std::set<std::int32_t>& ids) {
    out += kind;
    out += ':';
    bool first = true;
    for (std::int32_t id : ids) {
        if (!first) out += ',';
        out += std::to_string(id);
        first = false;
    }
}

} // namespace

// Writes the text ParseNetworkPart reads back: junctions 3 and 7 with edge 12 give "J:3,7;E:12",
// and an empty part gives "J:;E:".
std::string FormatNetworkPart(const NetworkPart& part) {
    std::string out;
    AppendIds(out, 'J', part.junctions);
    out += ';';
    AppendIds(out, 'E', part.edges);
    return out;
}

NetworkPart ParseNetworkPart(std::string_view text) {
    NetworkPart part;
    while (!text.empty()) {
        std::size_t end = text.find(';');
        std::string_view group = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        // A group without a known letter and a colon is skipped whole, and the groups after it are
        // still read.
        if (group.size() < 2 || group[1] != ':' || (group[0] != 'J' && group[0] != 'E')) continue;
        auto& ids = group[0] == 'J' ? part.junctions : part.edges;
        group.remove_prefix(2);
        while (!group.empty()) {
            std::size_t comma = group.find(',');
            std::string_view item = group.substr(0, comma);
            group = comma == std::string_view::npos ? std::string_view() : group.substr(comma + 1);
            std::int32_t id = 0;
            auto [p, ec] = std::from_chars(item.data(), item.data() + item.size(), id);
            // The number must fill the whole item, fit 32 bits and be positive. "J:3,x,7a,0,9"
            // therefore yields junctions 3 and 9.
            if (ec == std::errc() && p == item.data() + item.size() && id > 0) ids.insert(id);
        }
    }
    return part;
}

// A host set on the provider wins over the running application; the result can still be null,
// which NetworkOf accepts.
gis::Application* NetworkProvider::Host() const {
    return HostApplication() ? HostApplication() : gis::Application::Running();
}

void NetworkProvider::GetNewData(NewDataRequest& request, data::MemoryRecordset& nodes,
                                 data::MemoryRecordset& links) {
    gis::Application* app = Host();
    const gis::Network* network = NetworkOf(app);
    if (network == nullptr) {
        request.cancel = true;
        return;
    }
    NetworkPart part;
    if (request.select_by_tracing) {
        auto* trace =
            dynamic_cast<gis::TraceExtension*>(app->FindExtension(gis::kTraceExtensionId));
        // Without the extension, a result or its sets the part stays empty, and the request ends
        // as cancelled below.
        const gis::TraceResult* result = trace ? trace->LastResult() : nullptr;
        if (result && result->junctions)
            part.junctions.insert(result->junctions->begin(), result->junctions->end());
        if (result && result->edges)
            part.edges.insert(result->edges->begin(), result->edges->end());
    } else {
        gis::SelectionCursor cursor = app->Document().ActiveMap().Selected();
        while (auto feature = cursor.Next()) {
            // An id of 0 means the feature has no junction in the network.
            if (ElementId j =
                    network->Eid(feature->class_id, feature->oid, -1, ElementType::Junction))
                part.junctions.insert(j);
            for (ElementId e : network->ComplexEdge(feature->class_id, feature->oid))
                part.edges.insert(e);
        }
    }
    // Must come before CloseOverEnds, which asks the network for the ends of each edge.
    part = Existing(*network, part);
    if (part.junctions.empty() && part.edges.empty()) {
        request.cancel = true;
        return;
    }
    CloseOverEnds(*network, part);
    Fill(*network, part, nodes, links);
    // Formatted after closing over the ends, so the stored text also lists the junctions the edges
    // brought in.
    request.selection_set = FormatNetworkPart(part);
    request.version_name = app->Document().Data().Name();
}

void NetworkProvider::GetRefreshData(const std::string& selection_set, data::MemoryRecordset& nodes,
                                     data::MemoryRecordset& links, std::string& version_name) {
    gis::Application* app = Host();
    const gis::Network* network = NetworkOf(app);
    // With no network the recordsets and version_name stay as the caller passed them.
    if (network == nullptr) return;
    NetworkPart part = Existing(*network, ParseNetworkPart(selection_set));
    CloseOverEnds(*network, part);
    Fill(*network, part, nodes, links);
    version_name = app->Document().Data().Name();
}

} // namespace vesk::plugin
