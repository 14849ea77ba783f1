// The row writers of one network feature: a junction's node row, an edge's link rows (one per
// edge element), and the node row of a missing end junction.
#include "generator.h"

#include "population.h"
#include "report.h"
#include "schema.h"

namespace vesk::spatial::docgen {
namespace {

// Accepts a null class, so callers can pass on ClassOf's result untested and treat an unknown
// class and a class without a network alike.
const gis::Network* NetworkOf(const gis::FeatureClass* cls) {
    return cls != nullptr ? cls->Container().GetNetwork() : nullptr;
}

// A junction is where its feature now is (moved since the network was read, a refresh shows it
// there); the network's point stands in for a feature without a point shape.
gis::Point JunctionAt(const gis::Network& net, gis::ElementId eid, const gis::Feature* f) {
    if (f != nullptr && f->shape.Type() == gis::GeometryType::Point && f->shape.PointCount() == 1)
        return f->shape.PointAt(0);
    return net.JunctionPoint(eid);
}

// Copies the junction's ids into a link row's end, so the row does not depend on the network's
// element afterwards.
LinkEnd EndOf(const gis::Network& net, gis::ElementId junction) {
    const gis::Element& e = net.At(junction, gis::ElementType::Junction);
    return {e.eid, e.class_id, e.oid, e.sub_id};
}

// A database failure ends the whole operation; a feature that cannot be read is reported and
// passed over (a refresh then keeps its old row).
void Failed(Generator::Population& p, std::u16string_view prefix, const std::exception& e,
            bool own_row = true) {
    // The bare throw passes on the exception being handled with its full type, so this function
    // may be called only from inside a catch block; elsewhere it would end the program.
    if (dynamic_cast<const data::Error*>(&e) != nullptr) throw;
    Report(prefix, e.what());
    if (own_row) ++p.failures;
}

} // namespace

void PassOver(Generator::Population& p, const gis::Feature& f, const gis::FeatureClass* cls,
              std::string_view why) {
    // A null list means the operation does not collect passed-over features, and no text is built.
    if (p.passed_over == nullptr) return;
    // The alias is preferred, then the class name, and for an unknown class its number. Feature
    // 345 of unknown class 12 is listed as: feature 345 of "class 12", followed by the reason.
    const std::string name = cls != nullptr
                                 ? cls->Info().alias.empty() ? cls->Info().name : cls->Info().alias
                                 : "class " + std::to_string(f.class_id);
    p.passed_over->push_back("feature " + std::to_string(f.oid) + " of \"" + name + "\" " +
                             std::string(why));
}

void Generator::AddSimpleJunction(Population& p, const gis::Feature& f) {
    try {
        const ElementKey key{f.class_id, f.oid};
        // The junction may already have a row, from an earlier call or from AddNode as the end of
        // an edge; the shared set keeps it to one.
        if (p.members.contains(key)) return;
        const gis::FeatureClass* cls = ClassOf(f);
        const gis::Network* net = NetworkOf(cls);
        if (net == nullptr) return PassOver(p, f, cls, kNoNetwork);
        const gis::ElementId eid = net->Eid(f.class_id, f.oid, -1, gis::ElementType::Junction);
        if (eid == 0) return PassOver(p, f, cls, kNotOnNetwork);
        const gis::Point at = JunctionAt(*net, eid, &f);
        p.nodes.Add(NodeRow{p.doc_id, eid, f.class_id, f.oid, -1, at.x, at.y, p.state,
                            SubtypeText(*cls, f, subtype_mode_, kSubtypeLength)});
        // Entered only after the row is added, so a junction that failed does not count as present
        // when edges test their ends.
        p.members.insert(key);
    } catch (const std::exception& e) {
        Failed(p, Prefix(u"Class CvSchematicCGM::AddSimpleJunction : "), e);
    }
}

void Generator::AddEdgeElement(Population& p, const gis::Network& net, const gis::Element& edge,
                               std::int32_t sub_id, const gis::Feature& f,
                               const gis::FeatureClass& cls) {
    // Tested by element and not by feature, because the elements of one complex edge share the
    // same class and object id and each needs its own row.
    if (p.edges.contains(edge.eid)) return;
    const auto [from_eid, to_eid] = net.EdgeEnds(edge.eid);
    const LinkEnd from = EndOf(net, from_eid), to = EndOf(net, to_eid);
    bool from_missing = false, to_missing = false;
    // A direct build leaves both flags false, so the link is added whatever its ends are and no
    // node is made. In the other modes the flags depend on which junctions are in p.members at
    // this moment, so the junctions of an operation have to be added before its edges.
    if (build_mode_ != kDirectBuild) {
        const ElementKey from_key{from.class_id, from.oid}, to_key{to.class_id, to.oid};
        from_missing = !p.members.contains(from_key);
        // When both ends are the same feature, only the first is flagged. A loop on missing
        // junction 12-345 gives true and false: enough to hold the link back in the ignoring mode,
        // and just one node to add in the including mode.
        to_missing = !(to_key == from_key) && !p.members.contains(to_key);
    }
    // With one end missing, kIgnoreLinksWithMissingNodes adds no link and leaves the edge out of
    // p.edges, so a later call can still add it once the node is there. The other modes add the
    // link in any case.
    if (build_mode_ != kIgnoreLinksWithMissingNodes || (!from_missing && !to_missing)) {
        p.links.Add(LinkRow{p.doc_id, edge.eid, edge.class_id, edge.oid, sub_id, from, to, p.state,
                            SubtypeText(cls, f, subtype_mode_, kSubtypeLength)});
        p.edges.insert(edge.eid);
    }
    if (build_mode_ == kIncludeMissingNodes) {
        gis::Dataset& data = cls.Container();
        for (const auto& [missing, end] :
             {std::pair{from_missing, from}, std::pair{to_missing, to}}) {
            if (!missing) continue;
            // An end feature that cannot be read is taken as not found: the edge's row stands.
            std::optional<gis::Feature> end_feature;
            if (gis::FeatureClass* c = data.ClassById(end.class_id)) try {
                    end_feature = c->Find(end.oid);
                } catch (const gis::Error&) {
                }
            // A null feature is allowed: AddNode then places the node at the network's point. It
            // also checks the members again before adding.
            AddNode(p, end.eid, net, end_feature ? &*end_feature : nullptr);
        }
    }
}

void Generator::AddSimpleEdge(Population& p, const gis::Feature& f) {
    try {
        const gis::FeatureClass* cls = ClassOf(f);
        const gis::Network* net = NetworkOf(cls);
        if (net == nullptr) return PassOver(p, f, cls, kNoNetwork);
        const gis::ElementId eid = net->Eid(f.class_id, f.oid, -1, gis::ElementType::Edge);
        if (eid == 0) return PassOver(p, f, cls, kNotOnNetwork);
        // A simple edge is one element and its row gets sub id 0; AddComplexEdge passes each
        // element's own sub id instead.
        AddEdgeElement(p, *net, net->At(eid, gis::ElementType::Edge), 0, f, *cls);
    } catch (const std::exception& e) {
        Failed(p, Prefix(u"Class CvSchematicCGM::AddSimpleEdge : "), e);
    }
}

void Generator::AddComplexEdge(Population& p, const gis::Feature& f) {
    try {
        const gis::FeatureClass* cls = ClassOf(f);
        const gis::Network* net = NetworkOf(cls);
        if (net == nullptr) return PassOver(p, f, cls, kNoNetwork);
        const std::span<const gis::ElementId> elements = net->ComplexEdge(f.class_id, f.oid);
        if (elements.empty()) return PassOver(p, f, cls, kNotOnNetwork);
        // An exception part way through leaves the rows of the earlier elements in place and
        // counts as one failure for the whole feature.
        for (gis::ElementId eid : elements) {
            const gis::Element& edge = net->At(eid, gis::ElementType::Edge);
            AddEdgeElement(p, *net, edge, edge.sub_id, f, *cls);
        }
    } catch (const std::exception& e) {
        Failed(p, Prefix(u"Class CvSchematicCGM::AddComplexEdge : "), e);
    }
}

void Generator::AddNode(Population& p, gis::ElementId junction, const gis::Network& net,
                        const gis::Feature* feature) {
    // A database error is thrown again from here and passes through AddEdgeElement to the edge's
    // own handler, which throws it on, so it still ends the operation. Other failures stop here
    // and do not raise the failure count.
    try {
        const gis::Element& e = net.At(junction, gis::ElementType::Junction);
        const ElementKey key{e.class_id, e.oid};
        if (p.members.contains(key)) return;
        const gis::Point at = JunctionAt(net, junction, feature);
        std::string subtype;
        const gis::FeatureClass* cls =
            net.Container() != nullptr ? net.Container()->ClassById(e.class_id) : nullptr;
        // A feature the caller has already read is used as it is, saving a second read. Otherwise
        // the text is looked up by id, which gives an empty text if the feature is not found.
        if (feature != nullptr && cls != nullptr)
            subtype = SubtypeText(*cls, *feature, subtype_mode_, kSubtypeLength);
        else
            subtype =
                SubtypeTextById(net.Container(), e.class_id, e.oid, subtype_mode_, kSubtypeLength);
        p.nodes.Add(NodeRow{p.doc_id, e.eid, e.class_id, e.oid, e.sub_id, at.x, at.y, p.state,
                            std::move(subtype)});
        p.members.insert(key);
    } catch (const std::exception& e) {
        // A missing end's node: the edge's own row is written all the same.
        Failed(p, Prefix(u"Class CvSchematicCGM::AddNode : "), e, false);
    }
}

} // namespace vesk::spatial::docgen
