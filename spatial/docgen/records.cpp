// Document records: found by name (ignoring case, as the name column compares), added,
// updated, listed and deleted with their rows. Every value is a bound parameter.
#include "generator.h"

#include "report.h"
#include "schema.h"

#include "platform/text/utf.h"
#include "platform/win/ui_services.h"

namespace vesk::spatial::docgen {
namespace {

constexpr std::u16string_view kOverwriteTitle = u"Pallimor Schematic";

// Names are bound as UTF-8, the encoding GetExistingDocuments decodes again when it lists them.
data::OwnedValue TextParam(std::u16string_view s) {
    return data::OwnedValue::Text(text::ToUtf8(s));
}

// When several records match a name, the lowest DOCID wins, so repeated lookups agree on one
// record. Callers read the cells by position (0 is DOCID, 2 is BUILD_MODE, 3 is SUBTYPE_MODE), so
// both statements must keep the same column order.
const char* ByName(const data::Connection& db) {
    return db.Kind() == data::Backend::Sqlite
               ? "SELECT DOCID, DOCNAME, BUILD_MODE, SUBTYPE_MODE FROM CVIT_DOC "
                 "WHERE DOCNAME = ? ORDER BY DOCID LIMIT 1"
               : "SELECT DOCID, DOCNAME, BUILD_MODE, SUBTYPE_MODE FROM CVIT_DOC "
                 "WHERE lower(DOCNAME) = lower(?) ORDER BY DOCID LIMIT 1";
}

std::int64_t IntCell(const data::Snapshot& s, std::size_t row, std::size_t column) {
    data::Value v = s.Cell(row, column);
    if (v.kind == data::ValueKind::Int) return v.i;
    if (v.kind == data::ValueKind::Real) return static_cast<std::int64_t>(v.r);
    if (v.kind == data::ValueKind::Text) return std::stoll(std::string(v.bytes));
    return 0;
}

} // namespace

bool Generator::DocumentId(std::u16string_view name, std::int32_t& id, bool* failed) {
    constexpr std::u16string_view prefix = u"Class CvSchematicCGM::DocumentId : ";
    // Set before any work, so leaving early or throwing in the query still reads as a failure. It
    // is cleared once the query has run; false with failed cleared therefore means that no record
    // has the name. In that case id is left untouched.
    if (failed != nullptr) *failed = true;
    if (!Ready(Prefix(prefix))) return false;
    try {
        data::Snapshot rows;
        const data::OwnedValue p[] = {TextParam(name)};
        db_->Select(ByName(*db_), p, rows);
        if (failed != nullptr) *failed = false;
        if (rows.RowCount() == 0) return false;
        id = static_cast<std::int32_t>(IntCell(rows, 0, 0));
        return true;
    } catch (const std::exception& e) {
        Report(Prefix(prefix), e.what());
        return false;
    }
}

// Returns nothing both for an unknown name and for a failure; only the failure shows a message.
std::optional<Generator::StoredModes> Generator::ReadDocumentId(const DocumentHandle& document) {
    constexpr std::u16string_view prefix = u"Class SchematicCGM::ReadDocumentId : ";
    if (!Ready(Prefix(prefix))) return std::nullopt;
    try {
        data::Snapshot rows;
        const data::OwnedValue p[] = {TextParam(document.Name())};
        db_->Select(ByName(*db_), p, rows);
        if (rows.RowCount() == 0) return std::nullopt;
        StoredModes m;
        m.id = static_cast<std::int32_t>(IntCell(rows, 0, 0));
        m.build_mode = static_cast<std::int32_t>(IntCell(rows, 0, 2));
        // Any nonzero value counts as set, which covers the -1 that AddDocumentObject stores.
        m.subtype_mode = IntCell(rows, 0, 3) != 0;
        return m;
    } catch (const std::exception& e) {
        Report(Prefix(prefix), e.what());
        return std::nullopt;
    }
}

// Throws instead of reporting, so that PrepareRecord can turn the failure into its outcome. No
// DOCID is supplied: the database assigns it, and the caller has to look the name up again to
// learn it.
void Generator::AddDocumentObject() {
    if (!db_) throw data::Error("the document database is not open");
    const data::OwnedValue p[] = {TextParam(current_doc_name_), IntParam(build_mode_),
                                  IntParam(subtype_mode_ ? -1 : 0)};
    db_->Execute("INSERT INTO CVIT_DOC (DOCNAME, BUILD_MODE, SUBTYPE_MODE) VALUES (?, ?, ?)", p);
}

// Changes the build mode alone; the stored SUBTYPE_MODE and name stay as they are.
void Generator::UpdateDocument(std::int32_t id) {
    constexpr std::u16string_view prefix = u"Class CvSchematicCGM::UpdateDocument : ";
    if (!Ready(Prefix(prefix))) return;
    try {
        const data::OwnedValue p[] = {IntParam(build_mode_), IntParam(id)};
        db_->Execute("UPDATE CVIT_DOC SET BUILD_MODE = ? WHERE DOCID = ?", p);
    } catch (const std::exception& e) {
        Report(Prefix(prefix), e.what());
    }
}

// Each entry is the id, a hyphen and the name: id 12 named Main gives "12-Main". After a reported
// failure the caller gets what was gathered so far, which is an empty list if the query itself
// failed.
std::vector<std::u16string> Generator::GetExistingDocuments() {
    constexpr std::u16string_view prefix = u"Class SchematicCGM::GetExistingDocuments : ";
    std::vector<std::u16string> list;
    if (!Ready(Prefix(prefix))) return list;
    try {
        data::Snapshot rows;
        db_->Select("SELECT DOCID, DOCNAME FROM CVIT_DOC ORDER BY DOCID", {}, rows);
        for (std::size_t r = 0; r < rows.RowCount(); ++r)
            list.push_back(text::FromUtf8(std::to_string(IntCell(rows, r, 0)) + "-" +
                                          std::string(rows.Cell(r, 1).bytes)));
    } catch (const std::exception& e) {
        Report(Prefix(prefix), e.what());
    }
    return list;
}

// Empties a document but keeps its CVIT_DOC row. It opens no transaction and lets errors through,
// so callers wrap it in one of their own; otherwise a failure between the two statements would
// leave links without their nodes.
void Generator::DeleteDocumentObjects(std::int32_t id) {
    if (!db_) throw data::Error("the document database is not open");
    const data::OwnedValue p[] = {IntParam(id)};
    db_->Execute("DELETE FROM CVIT_NODE WHERE DOCID = ?", p);
    db_->Execute("DELETE FROM CVIT_LINK WHERE DOCID = ?", p);
}

void Generator::DeleteDocument(const DocumentHandle& document) {
    std::int32_t id = 0;
    // An unknown name or a failed lookup deletes nothing.
    if (DocumentId(document.Name(), id)) DeleteDocumentRecord(id);
}

void Generator::DeleteDocumentRecord(std::int32_t id) {
    constexpr std::u16string_view prefix = u"Class CvSchematicCGM::DeleteDocument : ";
    if (!Ready(Prefix(prefix))) return;
    try {
        // If a statement throws, t is destroyed before the handler runs, so the rollback is done
        // by the time the message box appears.
        Transaction t(*db_);
        DeleteDocumentObjects(id);
        const data::OwnedValue p[] = {IntParam(id)};
        db_->Execute("DELETE FROM CVIT_DOC WHERE DOCID = ?", p);
        t.Commit();
    } catch (const std::exception& e) {
        Report(Prefix(prefix), e.what());
    }
}

Record Generator::PrepareRecord(std::u16string_view typed_name) {
    constexpr std::u16string_view prefix = u"Class CvDocCGM::GetDocumentId : ";
    Record r;
    // The record uses the name as SetCurrentDocName left it, not the typed text. If that is empty,
    // the record goes back with its default outcome and the database is not touched.
    SetCurrentDocName(typed_name);
    r.name = current_doc_name_;
    if (r.name.empty()) return r;
    if (!Ready(Prefix(prefix))) {
        r.outcome = Record::Outcome::Failed;
        return r;
    }
    try {
        if (!DocumentId(r.name, r.id)) {
            AddDocumentObject();
            // The second lookup fetches the id assigned to the row just inserted.
            if (!DocumentId(r.name, r.id)) throw data::Error("the new document record is missing");
            r.outcome = Record::Outcome::Created;
            return r;
        }
        const std::u16string question = host_.text ? host_.text(kAskOverwriteDocument) : u"";
        // The question is asked before a transaction is opened, so no database lock is held while
        // the user decides.
        switch (Ask(question, win::MB_YESNOCANCEL, kOverwriteTitle)) {
        case win::IDYES: {
            // The record found by name is the one emptied, whether picked or typed.
            Transaction t(*db_);
            // The document keeps its DOCID; its mode changes and its rows go in one transaction,
            // so a failure leaves the old contents whole.
            const data::OwnedValue p[] = {IntParam(build_mode_), IntParam(r.id)};
            db_->Execute("UPDATE CVIT_DOC SET BUILD_MODE = ? WHERE DOCID = ?", p);
            DeleteDocumentObjects(r.id);
            t.Commit();
            // Set only after the commit, since a commit that throws must end as Failed.
            r.outcome = Record::Outcome::Overwritten;
            break;
        }
        case win::IDNO:
            r.outcome = Record::Outcome::Declined;
            break;
        // Closing the box counts as Cancel too.
        default:
            r.outcome = Record::Outcome::Cancelled;
            break;
        }
    } catch (const std::exception& e) {
        Report(Prefix(prefix), e.what());
        r.outcome = Record::Outcome::Failed;
    }
    return r;
}

} // namespace vesk::spatial::docgen
