// The rows behind single graphics of a stored document: removing the row of one graphic, and
// adding the selected features the document does not hold yet.
#include "generator.h"

#include "population.h"
#include "report.h"
#include "schema.h"

#include "platform/text/utf.h"
#include "platform/win/ui_services.h"

#include <charconv>
#include <unordered_set>

namespace vesk::spatial::docgen {
namespace {

// The element id after the first hyphen of a graphic's name; none when it is not a number.
std::optional<std::int32_t> EidOf(std::u16string_view name) {
    const std::size_t hyphen = name.find(u'-');
    if (hyphen == std::u16string_view::npos) return std::nullopt;
    const std::string rest = text::ToUtf8(name.substr(hyphen + 1));
    std::int32_t eid = 0;
    const auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), eid);
    if (ec != std::errc() || end != rest.data() + rest.size() || rest.empty())
        throw data::Error("the graphic's name does not end with an element id");
    return eid;
}

constexpr std::size_t kPassedOverShown = 10;

// One message for all the features left out: the first few named, and how many in all. A
// feature selected in two layers of its class is told once.
void TellPassedOver(std::vector<std::string> passed_over) {
    std::unordered_set<std::string> seen;
    std::erase_if(passed_over, [&](const std::string& line) { return !seen.insert(line).second; });
    if (passed_over.empty()) return;
    std::string text =
        std::to_string(passed_over.size()) + " selected feature(s) are not added to the document:";
    for (std::size_t i = 0; i < passed_over.size() && i < kPassedOverShown; ++i)
        text += "\n" + passed_over[i];
    if (passed_over.size() > kPassedOverShown) text += "\n...";
    win::MessageBox(0, text::FromUtf8(text), kTitle, win::MB_OK | win::MB_ICONINFORMATION);
}

} // namespace

bool Generator::DeleteGraphicObject(GraphicHandle& graphic) {
    constexpr std::u16string_view prefix = u"Class SchematicCGM::DeleteGraphicObject : ";
    try {
        std::int32_t id = 0;
        bool failed = false;
        // A graphic that names no row (its document has no record, its name no "-") has
        // nothing to delete: it is only deselected. A lookup that could not be made (told
        // already) keeps the graphic, as its row stays.
        const bool found = DocumentId(graphic.DocumentName(), id, &failed);
        if (failed) return false;
        if (found) {
            const std::int32_t cls = graphic.GraphicClass();
            if (cls == kGraphicNode && graphic.IncidentLinkCount() > 0) return false;
            if (const std::optional<std::int32_t> eid = EidOf(graphic.Name())) {
                if (cls != kGraphicNode && cls != kGraphicLink) return false;
                const data::OwnedValue p[] = {IntParam(id), IntParam(*eid)};
                db_->Execute(cls == kGraphicNode
                                 ? "DELETE FROM CVIT_NODE WHERE DOCID = ? AND EID = ?"
                                 : "DELETE FROM CVIT_LINK WHERE DOCID = ? AND EID = ?",
                             p);
            }
        }
        graphic.Unselect();
        return true;
    } catch (const std::exception& e) {
        Report(Prefix(prefix), e.what());
        return false;
    }
}

void Generator::StockObjectsInCollection(MembershipSet& set, std::int32_t id) {
    constexpr std::u16string_view prefix = u"Class CvSchematicCGM::stockObjectsInCollection : ";
    if (!Ready(Prefix(prefix))) return;
    try {
        const data::OwnedValue p[] = {IntParam(id)};
        data::Snapshot rows;
        for (const char* sql : {"SELECT CLASSID, OID FROM CVIT_NODE WHERE DOCID = ?",
                                "SELECT CLASSID, OID FROM CVIT_LINK WHERE DOCID = ?"}) {
            db_->Select(sql, p, rows);
            for (std::size_t r = 0; r < rows.RowCount(); ++r)
                set.insert({static_cast<gis::ClassId>(rows.Cell(r, 0).i), rows.Cell(r, 1).i});
        }
    } catch (const std::exception& e) {
        Report(Prefix(prefix), e.what());
    }
}

void Generator::AddGraphicObjects(bool from_selection, DocumentHandle& document) {
    constexpr std::u16string_view prefix = u"Class CvSchematicCGM::AddGraphicObjects : ";
    if (host_.application == nullptr) throw gis::Error("there is no map application");
    if (!from_selection) return;
    if (!Ready(Prefix(prefix))) return;
    try {
        std::int32_t id = 0;
        if (!DocumentId(document.Name(), id))
            throw data::Error("the document has no record in the document database");
        MembershipSet held;
        StockObjectsInCollection(held, id);
        Transaction t(*db_);
        Population p(*db_, kStateCurrent, id);
        p.members = held;
        // What the user selected and does not get is told, with why.
        std::vector<std::string> passed_over;
        p.passed_over = &passed_over;
        gis::Map& map = host_.application->Document().View().FocusMap();
        for (bool nodes : {true, false}) {
            if (map.SelectionCount() == 0) break;
            gis::SelectionCursor cursor = map.Selected();
            while (std::optional<gis::Feature> f = cursor.Next()) {
                const gis::FeatureClass* cls = f->HasOid() ? ClassOf(*f) : nullptr;
                if (cls == nullptr) continue;
                const gis::FeatureType kind = cls->Info().type;
                // Features the document holds already are left as they are.
                if (held.contains({f->class_id, f->oid})) continue;
                const bool junction = kind == gis::FeatureType::SimpleJunction ||
                                      kind == gis::FeatureType::ComplexJunction;
                const bool edge =
                    kind == gis::FeatureType::SimpleEdge || kind == gis::FeatureType::ComplexEdge;
                if (nodes && junction) AddSimpleJunction(p, *f);
                if (!nodes && kind == gis::FeatureType::SimpleEdge) AddSimpleEdge(p, *f);
                if (!nodes && kind == gis::FeatureType::ComplexEdge) AddComplexEdge(p, *f);
                if (nodes && !junction && !edge) PassOver(p, *f, cls, kNoNetworkFeature);
            }
        }
        p.Flush();
        t.Commit();
        document.Refresh();
        TellPassedOver(std::move(passed_over));
    } catch (const std::exception& e) {
        Report(Prefix(prefix), e.what());
    }
}

} // namespace vesk::spatial::docgen
