// Rows from the last trace: a node row per traced junction feature, a link row per traced edge
// element, with the build mode applied to links whose ends were not traced.
#include "generator.h"

#include "population.h"
#include "report.h"
#include "schema.h"

namespace vesk::spatial::docgen {
namespace {

// Turns the result of the last network trace into node and link rows of one document. The class
// and object ids of the traced elements are gathered first so that their subtype texts can be read
// together; then junctions are written before edges, because the set of traced junctions decides
// which link ends count as missing. A Population collects the rows and remembers which features
// and edges already have one. Flush and commit come after the main try block, so an interrupted
// run still keeps its rows.
constexpr std::u16string_view kPrefix =
    u"Class CvSchematicCGM::PopulateDocumentFromLastTraceTask : ";

void StartProgress(gis::ProgressIndicator& bar, std::string message, std::size_t count) {
    bar.SetRange(0, static_cast<int>(count));
    bar.SetMessage(std::move(message));
    bar.step_value = 1;
    bar.SetPosition(0);
    bar.Show();
}

} // namespace

// A missing network analysis or trace result is thrown and then reported by the handler below. The
// transaction and the population are declared outside the try block so that the closing step can
// still reach them; both stay empty when the failure comes earlier.
void Generator::PopulateDocumentFromLastTraceTask(std::int32_t doc_id) {
    if (!Ready(Prefix(kPrefix))) return;
    gis::CancelTracker tracker = NewCancelTracker();
    std::optional<Transaction> transaction;
    std::optional<Population> p;
    try {
        const gis::TraceExtension* ext = tools_.GetUtilityNetworkAnalysisExt();
        if (ext == nullptr) throw gis::Error("the map has no network analysis");
        const gis::TraceResult* result = ext->LastResult();
        if (result == nullptr) throw gis::Error("there is no trace result");
        const gis::Network& net = ext->CurrentNetwork();
        const gis::Dataset* container = net.Container();
        gis::ProgressIndicator& bar = host_.application->Progress();

        // The subtypes' features read in one batch, not one lookup per element.
        SubtypeTexts subtypes(container, subtype_mode_, kSubtypeLength);
        for (const auto& [list, type] : {std::pair{&result->junctions, gis::ElementType::Junction},
                                         std::pair{&result->edges, gis::ElementType::Edge}})
            if (*list)
                for (gis::ElementId eid : **list) {
                    const gis::Element& e = net.At(eid, type);
                    subtypes.Want(e.class_id, e.oid);
                }
        // Has to follow the last Want and precede the first Text call in the loops below.
        subtypes.Read();

        transaction.emplace(*db_);
        p.emplace(*db_, kStateCurrent, doc_id);
        // The missing-end test is a lookup, not a walk of the junction list per edge.
        std::unordered_set<gis::ElementId> traced;
        if (result->edges) p->edges.reserve(result->edges->size());
        if (result->junctions) {
            const std::vector<gis::ElementId>& junctions = *result->junctions;
            traced.reserve(junctions.size());
            p->members.reserve(junctions.size());
            // The set is filled from the whole list before the first row, so junctions left out by
            // a cancel still count as traced. Without a junction list it stays empty, and outside
            // the direct build link ends then count as missing.
            traced.insert(junctions.begin(), junctions.end());
            StartProgress(bar, Text(kNodesText), junctions.size());
            for (gis::ElementId eid : junctions) {
                if (!tracker.Continue()) break;
                const gis::Element& e = net.At(eid, gis::ElementType::Junction);
                const ElementKey key{e.class_id, e.oid};
                // Rows go by feature, not by element: if elements 7 and 9 both belong to class 3,
                // object 12, one row with element 7 is written.
                if (!p->members.contains(key)) {
                    const gis::Point at = net.JunctionPoint(eid);
                    p->nodes.Add(NodeRow{doc_id, eid, e.class_id, e.oid, e.sub_id, at.x, at.y,
                                         kStateCurrent, subtypes.Text(e.class_id, e.oid)});
                    p->members.insert(key);
                }
                bar.Step();
            }
            bar.Hide();
        }
        if (result->edges) {
            const std::vector<gis::ElementId>& edges = *result->edges;
            StartProgress(bar, Text(kLinksText), edges.size());
            for (gis::ElementId eid : edges) {
                if (!tracker.Continue()) break;
                const gis::Element& e = net.At(eid, gis::ElementType::Edge);
                if (!p->edges.insert(eid).second) continue; // listed twice: one row
                const auto [from_eid, to_eid] = net.EdgeEnds(eid);
                bool from_missing = false, to_missing = false;
                // A direct build leaves both flags false, so its links are written whatever their
                // ends.
                if (build_mode_ != kDirectBuild) {
                    from_missing = !traced.contains(from_eid);
                    // A link that starts and ends at the same junction reports it once, as the
                    // from end, so AddNode below is not called twice for it.
                    to_missing = to_eid != from_eid && !traced.contains(to_eid);
                }
                if (build_mode_ == kIgnoreLinksWithMissingNodes && (from_missing || to_missing))
                    continue;
                const gis::Element& from = net.At(from_eid, gis::ElementType::Junction);
                const gis::Element& to = net.At(to_eid, gis::ElementType::Junction);
                p->links.Add(LinkRow{doc_id,
                                     eid,
                                     e.class_id,
                                     e.oid,
                                     e.sub_id,
                                     {from.eid, from.class_id, from.oid, from.sub_id},
                                     {to.eid, to.class_id, to.oid, to.sub_id},
                                     kStateCurrent,
                                     subtypes.Text(e.class_id, e.oid)});
                bar.Step();
                if (build_mode_ == kIncludeMissingNodes) {
                    if (from_missing) AddNode(*p, from_eid, net, nullptr);
                    if (to_missing) AddNode(*p, to_eid, net, nullptr);
                }
            }
            bar.Hide();
        }
    } catch (const std::exception& e) {
        // A throw inside either loop skips that loop's own Hide, so the bar is taken down here.
        if (host_.application != nullptr) host_.application->Progress().Hide();
        Report(Prefix(kPrefix), e.what());
    }
    // What was written before a cancel or a failure stays.
    try {
        // Buffered rows must be flushed before the commit to be part of it; if Flush throws,
        // Commit is not reached.
        if (p) p->Flush();
        if (transaction) transaction->Commit();
    } catch (const std::exception& e) {
        Report(Prefix(kPrefix), e.what());
    }
}

} // namespace vesk::spatial::docgen
