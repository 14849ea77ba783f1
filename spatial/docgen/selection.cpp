// Rows from the focus map's selection: a pass over the selected junction features, then one
// over the edge features, which find their end junctions among the rows of the first.
#include "generator.h"

#include "population.h"
#include "report.h"
#include "schema.h"

namespace vesk::spatial::docgen {

void Generator::WalkSelection(Population& p, bool nodes, gis::CancelTracker& tracker) {
    gis::Map& map = host_.application->Document().View().FocusMap();
    const std::size_t count = map.SelectionCount();
    if (count == 0) return;
    gis::ProgressIndicator& bar = host_.application->Progress();
    bar.SetRange(0, static_cast<int>(count));
    bar.SetMessage(Text(nodes ? kNodesText : kLinksText));
    bar.step_value = 1;
    bar.SetPosition(0);
    bar.Show();
    gis::SelectionCursor cursor = map.Selected();
    cursor.Reset();
    std::optional<gis::Feature> f = cursor.Next();
    while (tracker.Continue() && f) {
        const gis::FeatureClass* cls = f->HasOid() ? ClassOf(*f) : nullptr;
        const gis::FeatureType kind = cls ? cls->Info().type : gis::FeatureType::Simple;
        if (nodes) {
            if (kind == gis::FeatureType::SimpleJunction) AddSimpleJunction(p, *f);
            if (kind == gis::FeatureType::ComplexJunction) AddComplexJunction(p, *f);
        } else {
            if (kind == gis::FeatureType::SimpleEdge) AddSimpleEdge(p, *f);
            if (kind == gis::FeatureType::ComplexEdge) AddComplexEdge(p, *f);
        }
        bar.Step();
        f = cursor.Next();
    }
    bar.Hide();
}

void Generator::PopulateDocumentFromSelection(std::int32_t doc_id) {
    constexpr std::u16string_view prefix =
        u"Class CvSchematicCGM::PopulateDocumentFromSelection : ";
    if (!Ready(Prefix(prefix))) return;
    gis::CancelTracker tracker = NewCancelTracker();
    std::optional<Transaction> transaction;
    std::optional<Population> p;
    try {
        if (host_.application == nullptr) throw gis::Error("there is no map application");
        transaction.emplace(*db_);
        p.emplace(*db_, kStateCurrent, doc_id);
        WalkSelection(*p, true, tracker);
        WalkSelection(*p, false, tracker);
    } catch (const std::exception& e) {
        if (host_.application != nullptr) host_.application->Progress().Hide();
        Report(Prefix(prefix), e.what());
    }
    // What was written before a cancel or a failure stays; a cancel in the node pass leaves the
    // link pass to ask the tracker again.
    try {
        if (p) p->Flush();
        if (transaction) transaction->Commit();
    } catch (const std::exception& e) {
        Report(Prefix(prefix), e.what());
    }
}

} // namespace vesk::spatial::docgen
