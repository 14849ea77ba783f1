/*
 * Turns node and link rows into bound values and writes them in multi-row INSERT statements,
 * inside transactions that roll back unless committed. Each Add appends one row's values to a flat
 * pending list, which is flushed when it holds a full batch. The caller must call Flush for the
 * remainder before committing, or those rows are never written.
 */
#include "rows.h"

#include "schema.h"

namespace vesk::spatial::docgen {
namespace {

// A full batch binds 9 × 64 = 576 values for nodes and 15 × 64 = 960 for links, so a larger batch
// or more columns moves toward the back end's limit on parameters per statement.
constexpr std::size_t kBatchRows = 64;

} // namespace

data::OwnedValue IntParam(std::int64_t v) {
    data::OwnedValue o;
    o.kind = data::ValueKind::Int;
    o.i = v;
    return o;
}

data::OwnedValue RealParam(double v) {
    data::OwnedValue o;
    o.kind = data::ValueKind::Real;
    o.r = v;
    return o;
}

RowWriter::RowWriter(data::Connection& db, Table table)
    : db_(&db), table_(table),
      width_(table == Table::Nodes ? kNodeColumns.size() - 1 : kLinkColumns.size() - 1) {
    // Insert reads table_ and width_, so it can run only once both are set.
    full_batch_ = Insert(kBatchRows);
    pending_.reserve(width_ * kBatchRows);
}

std::string RowWriter::Insert(std::size_t rows) const {
    const bool nodes = table_ == Table::Nodes;
    std::string sql = "INSERT INTO ";
    sql += nodes ? kNodeTable : kLinkTable;
    sql += " (";
    const std::string_view* columns = nodes ? kNodeColumns.data() : kLinkColumns.data();
    // Starts at 1 to leave out the row id in column 0, which the database assigns; width_ excludes
    // it as well.
    for (std::size_t c = 1; c <= width_; ++c) {
        if (c > 1) sql += ", ";
        sql += columns[c];
    }
    sql += ") VALUES ";
    std::string one = "(";
    for (std::size_t c = 0; c < width_; ++c)
        one += c ? ", ?" : "?";
    one += ")";
    for (std::size_t r = 0; r < rows; ++r) {
        if (r) sql += ", ";
        sql += one;
    }
    return sql;
}

// The values must follow kNodeColumns after NODEID exactly, as nothing here checks the order.
void RowWriter::Add(const NodeRow& r) {
    pending_.push_back(IntParam(r.doc_id));
    pending_.push_back(IntParam(r.eid));
    pending_.push_back(IntParam(r.class_id));
    pending_.push_back(IntParam(r.oid));
    pending_.push_back(IntParam(r.sub_id));
    pending_.push_back(RealParam(r.x));
    pending_.push_back(RealParam(r.y));
    pending_.push_back(IntParam(r.state));
    pending_.push_back(data::OwnedValue::Text(CutCharacters(r.subtype, kSubtypeLength)));
    Added();
}

void RowWriter::Add(const LinkRow& r) {
    pending_.push_back(IntParam(r.doc_id));
    pending_.push_back(IntParam(r.eid));
    pending_.push_back(IntParam(r.class_id));
    pending_.push_back(IntParam(r.oid));
    pending_.push_back(IntParam(r.sub_id));
    // The from end goes first, matching the FROM and TO column groups.
    for (const LinkEnd* end : {&r.from, &r.to}) {
        pending_.push_back(IntParam(end->eid));
        pending_.push_back(IntParam(end->class_id));
        pending_.push_back(IntParam(end->oid));
        pending_.push_back(IntParam(end->sub_id));
    }
    pending_.push_back(IntParam(r.state));
    pending_.push_back(data::OwnedValue::Text(CutCharacters(r.subtype, kSubtypeLength)));
    Added();
}

void RowWriter::Added() {
    if (pending_.size() >= width_ * kBatchRows) Flush();
}

void RowWriter::Flush() {
    if (pending_.empty()) return;
    // Add appends whole rows, so this divides evenly: 27 pending node values are 3 rows.
    const std::size_t rows = pending_.size() / width_;
    // A failed batch is dropped all the same: the caller reports it once.
    struct Drop {
        std::vector<data::OwnedValue>& v;
        ~Drop() { v.clear(); }
    } drop{pending_};
    db_->Execute(rows == kBatchRows ? full_batch_ : Insert(rows), pending_);
    // Reached only if the statement succeeded, so dropped rows are not counted.
    written_ += rows;
}

Transaction::Transaction(data::Connection& db) : db_(&db) {
    // An SQLite writer takes its lock at once, so a locked file fails here, before any work.
    db.Execute(db.Kind() == data::Backend::Sqlite ? "BEGIN IMMEDIATE" : "BEGIN");
}

Transaction::~Transaction() {
    if (!open_) return;
    try {
        db_->Execute("ROLLBACK");
    } catch (const std::exception&) {
        // The back end has ended the transaction already.
    }
}

void Transaction::Commit() {
    db_->Execute("COMMIT");
    // Cleared after COMMIT returns, so a commit that throws is still followed by a rollback.
    open_ = false;
}

} // namespace vesk::spatial::docgen
