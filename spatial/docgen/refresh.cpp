// Refreshing a stored document from the map. The rows to visit are read first, every feature
// still present is written again (state 3) by the row writers, rows whose feature is gone or
// cannot be read are marked 0, and the replaced rows give way to the new ones. A failure of one
// feature is passed over row by row; one transaction holds the rest, so a failure of the
// document database, or a map source that no longer answers at all, rolls back and loses no
// row.
#include "generator.h"

#include "feature_batch.h"
#include "population.h"
#include "report.h"
#include "schema.h"

#include "platform/text/utf.h"
#include "platform/win/ui_services.h"

namespace vesk::spatial::docgen {

struct StoredRow {
    std::int64_t row_id;
    gis::ClassId class_id;
    gis::ObjectId oid;
    std::int32_t state;
};

namespace {

constexpr std::u16string_view kRefreshPrefix = u"Class CvSchematicCGM::RefreshDocument : ";

std::vector<StoredRow> RowsOf(data::Connection& db, bool nodes, std::int32_t id) {
    const data::OwnedValue p[] = {IntParam(id)};
    data::Snapshot s;
    db.Select(nodes ? "SELECT NODEID, CLASSID, OID, STATE FROM CVIT_NODE WHERE DOCID = ? "
                      "ORDER BY NODEID"
                    : "SELECT LINKID, CLASSID, OID, STATE FROM CVIT_LINK WHERE DOCID = ? "
                      "ORDER BY LINKID",
              p, s);
    std::vector<StoredRow> rows;
    rows.reserve(s.RowCount());
    for (std::size_t r = 0; r < s.RowCount(); ++r)
        rows.push_back({s.Cell(r, 0).i, static_cast<gis::ClassId>(s.Cell(r, 1).i), s.Cell(r, 2).i,
                        static_cast<std::int32_t>(s.Cell(r, 3).i)});
    return rows;
}

} // namespace

// The features of a document's rows. A class the document covers a good part of is read whole
// in one pass (far cheaper than reading its features one by one); the others feature by feature.
class FeatureLookup {
  public:
    FeatureLookup(gis::Dataset& container, const std::vector<StoredRow>& nodes,
                  const std::vector<StoredRow>& links)
        : container_(&container) {
        std::unordered_map<gis::ClassId, std::unordered_set<gis::ObjectId>> wanted;
        for (const auto* rows : {&nodes, &links})
            for (const StoredRow& r : *rows)
                wanted[r.class_id].insert(r.oid);
        for (auto& [class_id, oids] : wanted) {
            gis::FeatureClass* cls = container.ClassById(class_id);
            if (cls == nullptr) continue;
            try {
                if (static_cast<std::int64_t>(oids.size()) * kWholeRead < cls->Count()) continue;
                std::unordered_map<gis::ObjectId, gis::Feature> found;
                gis::Feature f;
                for (auto cursor = cls->Search(); cursor->Next(f);)
                    if (oids.contains(f.oid)) found.emplace(f.oid, f);
                read_.emplace(class_id, std::move(found));
            } catch (const gis::Error&) {
                // Read one by one instead.
                EndReading(*cls);
            }
        }
    }

    // None when the row's class or feature no longer exists, or when this one feature cannot
    // be read (a damaged row). A source that no longer answers at all (a lost server, a file
    // gone) throws: that is no proof any feature is gone, and the refresh then changes no row.
    std::optional<gis::Feature> Find(const StoredRow& row) const {
        if (auto it = read_.find(row.class_id); it != read_.end()) {
            auto f = it->second.find(row.oid);
            return f == it->second.end() ? std::nullopt : std::optional<gis::Feature>(f->second);
        }
        gis::FeatureClass* cls = container_->ClassById(row.class_id);
        if (cls == nullptr) return std::nullopt;
        try {
            return cls->Find(row.oid);
        } catch (const gis::NotFound&) {
            return std::nullopt;
        } catch (const gis::Error&) {
            if (!Answers(*cls)) throw;
            return std::nullopt;
        }
    }

  private:
    // Whether the class still gives a feature: the first of its rows that reads, among a few.
    static bool Answers(gis::FeatureClass& cls) {
        constexpr int kTries = 4;
        bool answers = false;
        try {
            std::unique_ptr<gis::FeatureCursor> cursor = cls.Search();
            gis::Feature f;
            for (int i = 0; i < kTries && !answers; ++i) {
                try {
                    answers = cursor->Next(f);
                    break;
                } catch (const gis::Error&) {
                    // A damaged row: the next one may read.
                }
            }
            cursor.reset();
        } catch (const gis::Error&) {
        }
        EndReading(cls);
        return answers;
    }

    // Read whole when the document holds at least one in this many of the class's features.
    static constexpr std::int64_t kWholeRead = 8;
    gis::Dataset* container_;
    std::unordered_map<gis::ClassId, std::unordered_map<gis::ObjectId, gis::Feature>> read_;
};

void Generator::RefreshPass(Population& p, bool nodes, const std::vector<StoredRow>& rows,
                            const FeatureLookup& features, gis::Dataset& container,
                            std::int32_t count) {
    gis::ProgressIndicator& bar = host_.application->Progress();
    bar.SetMessage(Text(nodes ? kNodesText : kLinksText));
    if (count != 0) bar.SetRange(0, count);
    bar.step_value = 1;
    bar.SetPosition(0);
    bar.Show();
    const char* set_state = nodes ? "UPDATE CVIT_NODE SET STATE = ? WHERE NODEID = ?"
                                  : "UPDATE CVIT_LINK SET STATE = ? WHERE LINKID = ?";
    ElementKey previous{0, 0};
    bool write_failed = false; // for the row, or the run of rows of one edge
    for (const StoredRow& row : rows) {
        const std::optional<gis::Feature> f = features.Find(row);
        const ElementKey key{row.class_id, row.oid};
        if (!f) {
            if (row.state != kStateGone) {
                const data::OwnedValue q[] = {IntParam(kStateGone), IntParam(row.row_id)};
                db_->Execute(set_state, q);
            }
        } else {
            if (row.state == kStateGone) {
                const data::OwnedValue q[] = {IntParam(kStateCurrent), IntParam(row.row_id)};
                db_->Execute(set_state, q);
            }
            const gis::FeatureType kind = container.ClassById(row.class_id)->Info().type;
            const std::size_t failed = p.failures;
            if (nodes) {
                if (kind == gis::FeatureType::SimpleJunction) AddSimpleJunction(p, *f);
                if (kind == gis::FeatureType::ComplexJunction) AddComplexJunction(p, *f);
                write_failed = p.failures != failed;
            } else if (!(key == previous)) {
                // A complex edge's consecutive rows are written once.
                if (kind == gis::FeatureType::SimpleEdge) AddSimpleEdge(p, *f);
                if (kind == gis::FeatureType::ComplexEdge) AddComplexEdge(p, *f);
                write_failed = p.failures != failed;
            }
            // A writer that failed (and said so) wrote no new row: the old rows stay current.
            if (write_failed) {
                const data::OwnedValue q[] = {IntParam(kStateRefreshing), IntParam(row.row_id)};
                db_->Execute(set_state, q);
            }
        }
        if (!nodes) previous = key;
        bar.Step();
    }
    bar.Hide();
}

void Generator::UpdateTables(std::int32_t id) {
    const data::OwnedValue p[] = {IntParam(id)};
    db_->Execute("DELETE FROM CVIT_NODE WHERE STATE = 1 AND DOCID = ?", p);
    db_->Execute("UPDATE CVIT_NODE SET STATE = 1 WHERE STATE = 3 AND DOCID = ?", p);
    db_->Execute("DELETE FROM CVIT_LINK WHERE STATE = 1 AND DOCID = ?", p);
    db_->Execute("UPDATE CVIT_LINK SET STATE = 1 WHERE STATE = 3 AND DOCID = ?", p);
}

bool Generator::RefreshDocument(DocumentHandle& document) {
    try {
        if (host_.session_open && !host_.session_open()) return true;
        const std::int32_t node_count = document.GraphicCount(kGraphicNode);
        const std::int32_t link_count = document.GraphicCount(kGraphicLink);
        const std::u16string type_name = document.TypeName();
        if (!db_) return true;
        // A stored record's modes become the generator's, whether or not the refresh goes on.
        const std::optional<StoredModes> stored = ReadDocumentId(document);
        if (stored) {
            build_mode_ = stored->build_mode;
            subtype_mode_ = stored->subtype_mode;
        }
        if (type_name != doc_type_name_ || !stored) return true;
        gis::Dataset* container = tools_.GetFeatureClassContainer();
        if (container == nullptr) return true;
        std::u16string question = host_.text ? host_.text(kAskRefreshDocument) : u"";
        question += text::FromUtf8(container->Name());
        question += u" ?";
        if (Ask(question, win::MB_YESNO, flavour_.refreshTitle) != win::IDYES) return true;

        Transaction t(*db_);
        Population p(*db_, kStateRefreshing, stored->id);
        // The rows to visit are fixed before any is written.
        const std::vector<StoredRow> node_rows = RowsOf(*db_, true, stored->id);
        const std::vector<StoredRow> link_rows = RowsOf(*db_, false, stored->id);
        const FeatureLookup features(*container, node_rows, link_rows);
        RefreshPass(p, true, node_rows, features, *container, node_count);
        // The links look their end nodes up among the node rows just written.
        p.nodes.Flush();
        RefreshPass(p, false, link_rows, features, *container, link_count);
        p.Flush();
        UpdateTables(stored->id);
        t.Commit();
    } catch (const std::exception& e) {
        if (host_.application != nullptr) host_.application->Progress().Hide();
        Report(Prefix(kRefreshPrefix), e.what());
        return false;
    }
    return true;
}

} // namespace vesk::spatial::docgen
