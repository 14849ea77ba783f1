// The cursor's states and the writes of table recordsets.
#include "platform/data/recordset.h"

#include "platform/data/convert.h"

#include <algorithm>
#include <cctype>

namespace vesk::data {
namespace {

// The lambda takes unsigned char because std::tolower is undefined for negative values, which a
// plain char can hold for bytes above 127.
std::string Lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

} // namespace

// Runs no SQL; rows arrive only with Open. Only a pointer to the connection is kept, so the
// connection must outlive the recordset.
Recordset::Recordset(Connection& connection, std::string sql, std::string table)
    : connection_(&connection), sql_(std::move(sql)), table_(std::move(table)) {}

Recordset Recordset::ForQuery(Connection& connection, std::string sql) {
    return Recordset(connection, std::move(sql), {});
}

Recordset Recordset::ForStoredQuery(Connection& connection, std::string_view name) {
    const std::optional<std::string> found = connection.FindStoredQuery(name);
    if (!found) throw Error("no stored query " + std::string(name));
    return Recordset(connection, "SELECT * FROM " + QuoteIdentifier(*found), {});
}

// Selects the row id ahead of the table's own columns, so cell 0 of a row is the key that
// WritePending and Delete put in their WHERE clauses. Hidden() keeps that column out of field
// numbering.
Recordset Recordset::ForTable(Connection& connection, std::string_view name) {
    const std::optional<std::string> found = connection.FindTable(name);
    if (!found) throw Error("no table " + std::string(name));
    std::string sql = "SELECT ";
    sql += connection.RowIdSelect();
    sql += ", * FROM " + QuoteIdentifier(*found);
    return Recordset(connection, std::move(sql), *found);
}

// Asks the connection once and caches the answer; a filled cache also tells RunQuery to size the
// parameter list.
int Recordset::ParameterCount() {
    if (!param_count_) param_count_ = connection_->ParameterCount(sql_);
    return *param_count_;
}

// Indexes count from 0. The list grows only as far as the highest index set, and a missing text is
// stored as null. The new value takes effect at the next Open or Refresh.
void Recordset::SetParameter(int index, std::optional<std::string> text) {
    if (index < 0 || index >= ParameterCount()) throw Error("no such parameter");
    if (params_.size() <= static_cast<std::size_t>(index))
        params_.resize(static_cast<std::size_t>(index) + 1);
    params_[static_cast<std::size_t>(index)] =
        text ? OwnedValue::Text(std::move(*text)) : OwnedValue();
}

// Returns nothing alike for an index out of range, a parameter never set and one set to null.
std::optional<std::string> Recordset::Parameter(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= params_.size()) return std::nullopt;
    const OwnedValue& p = params_[static_cast<std::size_t>(index)];
    if (p.kind == ValueKind::Null) return std::nullopt;
    return p.bytes;
}

void Recordset::RunQuery() {
    // A query with parameters not yet set runs with nulls for them.
    if (!params_.empty() || param_count_)
        params_.resize(static_cast<std::size_t>(ParameterCount()));
    rows_.Reset({});
    connection_->Select(sql_, params_, rows_);
    field_names_.clear();
    // Names map to visible positions, so the hidden columns are subtracted. When two columns share
    // a name ignoring case, try_emplace keeps the first; the later one can be reached by number
    // only.
    for (std::size_t c = Hidden(); c < rows_.Width(); ++c)
        field_names_.try_emplace(Lower(rows_.Columns()[c].name), c - Hidden());
    live_rows_ = rows_.RowCount();
    at_ = live_rows_ == 0 ? kBof : 0;
    key_index_valid_ = false;
    pending_.clear();
    state_ = CursorState::Open;
}

bool Recordset::Open() {
    if (state_ == CursorState::Adding || state_ == CursorState::Editing) FinishPending();
    // Marked closed before the query runs, so a query that throws leaves the recordset closed
    // rather than open on missing rows.
    state_ = CursorState::Closed;
    RunQuery();
    return true;
}

// A pending row is written first. If that write throws, the recordset stays open with its rows.
// The SQL and parameters are kept, so Open can run the query again.
void Recordset::Close() {
    if (state_ == CursorState::Adding || state_ == CursorState::Editing) FinishPending();
    state_ = CursorState::Closed;
    rows_.Reset({});
    field_names_.clear();
    live_rows_ = 0;
    at_ = kBof;
    key_index_valid_ = false;
}

// A closed recordset stays closed and still reports success. An open one runs its query again,
// which puts the cursor back on the first row.
bool Recordset::Refresh() {
    if (state_ == CursorState::Closed) return true;
    return Open();
}

void Recordset::RequireOpen(const char* operation) const {
    if (state_ == CursorState::Closed) throw UnsupportedOperation(operation);
}

void Recordset::RequireRows() const {
    if (state_ == CursorState::Closed) throw Error("the recordset is not open");
}

void Recordset::FinishPending() {
    if (state_ == CursorState::Adding || state_ == CursorState::Editing) Update();
}

// Returns the row itself if it is live, or the row count, meaning past the end, if no live row
// follows.
std::size_t Recordset::NextLive(std::size_t from) const {
    const std::size_t n = rows_.RowCount();
    while (from < n && rows_.IsDeleted(from))
        ++from;
    return from;
}

// Stepping back from row 0 wraps the unsigned index round, and the loop relies on that value being
// kBof to stop.
std::size_t Recordset::PreviousLive(std::size_t from) const {
    while (from != kBof && rows_.IsDeleted(from))
        --from;
    return from;
}

void Recordset::MoveFirst() {
    RequireOpen("Move");
    FinishPending();
    state_ = CursorState::Open;
    at_ = live_rows_ == 0 ? kBof : NextLive(0);
}

void Recordset::MoveLast() {
    RequireOpen("Move");
    FinishPending();
    state_ = CursorState::Open;
    // With no live rows the cursor goes past the end. Otherwise the row count is at least 1, so
    // subtracting 1 can't wrap.
    at_ = live_rows_ == 0 ? rows_.RowCount() : PreviousLive(rows_.RowCount() - 1);
}

// With rows 0 to 2 and row 1 deleted, a move from 0 lands on 2, the next lands on 3, past the end,
// and one more throws. The pending row is written before the end is tested, because writing an
// added row moves the cursor onto it.
void Recordset::MoveNext() {
    RequireOpen("Move");
    FinishPending();
    if (at_ != kBof && at_ >= rows_.RowCount()) throw Error("no current row: already at the end");
    state_ = CursorState::Open;
    at_ = NextLive(at_ == kBof ? 0 : at_ + 1);
}

void Recordset::MovePrevious() {
    RequireOpen("Move");
    FinishPending();
    if (at_ == kBof) throw Error("no current row: already before the first");
    state_ = CursorState::Open;
    // From past the end of three rows, at_ is 3 and the search starts at row 2. Row 0 is handled
    // apart, as nothing precedes it.
    at_ = at_ == 0 ? kBof : PreviousLive(std::min(at_, rows_.RowCount()) - 1);
}

bool Recordset::IsBOF() const {
    return state_ == CursorState::Closed || live_rows_ == 0 || at_ == kBof;
}

std::size_t Recordset::RowCount() const {
    return live_rows_;
}

std::size_t Recordset::FieldCount() const {
    return state_ == CursorState::Closed ? 0 : rows_.Width() - Hidden();
}

std::optional<std::size_t> Recordset::FieldIndex(std::string_view ref) const {
    if (ref.empty()) return std::nullopt;
    // A reference starting with a digit is always a position, never a name. Reading stops at the
    // first other character, so "2x" means field 2.
    if (ref[0] >= '0' && ref[0] <= '9') {
        std::size_t n = 0;
        for (char c : ref) {
            if (c < '0' || c > '9') break;
            n = n * 10 + static_cast<std::size_t>(c - '0');
            // Giving up once n exceeds the width keeps a long run of digits from overflowing.
            if (n > rows_.Width()) return std::nullopt;
        }
        if (n < FieldCount()) return n;
        return std::nullopt;
    }
    const auto it = field_names_.find(Lower(ref));
    if (it == field_names_.end()) return std::nullopt;
    return it->second;
}

const Column& Recordset::Field(std::size_t index) const {
    return rows_.Columns().at(index + Hidden());
}

bool Recordset::HasCurrentRow() const {
    return state_ != CursorState::Closed && at_ != kBof && at_ < rows_.RowCount() &&
           !rows_.IsDeleted(at_);
}

// While adding or editing, reads come from the pending row, so callers see their own unsaved
// values. The column is a visible index that callers have already checked.
Value Recordset::CurrentCell(std::size_t column) const {
    if (state_ == CursorState::Adding || state_ == CursorState::Editing)
        return pending_[column].View();
    if (state_ == CursorState::Deleted) throw Error("no current row: it was deleted");
    if (!HasCurrentRow()) throw Error("no current row");
    return rows_.Cell(at_, column + Hidden());
}

std::string Recordset::GetFieldText(std::string_view ref) const {
    if (ref.empty()) return {};
    RequireRows();
    const std::optional<std::size_t> index = FieldIndex(ref);
    // A reference that matches no field is returned as its own text, which lets GetKey mix literal
    // parts with field values.
    if (!index) return std::string(ref);
    return ValueToText(CurrentCell(*index), Field(*index).type);
}

FieldValue Recordset::GetFieldValue(std::string_view ref) const {
    RequireRows();
    const std::optional<std::size_t> index = FieldIndex(ref);
    if (!index) throw Error("no field " + std::string(ref));
    return GetFieldValue(*index);
}

FieldValue Recordset::FieldValueOtherwise(std::size_t index) const {
    RequireRows();
    if (index >= FieldCount()) throw Error("no field " + std::to_string(index));
    return {CurrentCell(index), rows_.Columns()[index + Hidden()].type};
}

// An added row starts as all nulls, an edited one as a copy of the current row. changed_ records
// which fields were set, so only those reach the SQL.
void Recordset::BeginPending(bool adding) {
    const std::size_t width = rows_.Width() - Hidden();
    pending_.assign(width, OwnedValue());
    changed_.assign(width, false);
    if (!adding)
        for (std::size_t c = 0; c < width; ++c)
            pending_[c] = OwnedValue(rows_.Cell(at_, c + Hidden()));
    state_ = adding ? CursorState::Adding : CursorState::Editing;
}

bool Recordset::SetField(std::string_view ref, std::string_view text) {
    if (state_ == CursorState::Closed || state_ == CursorState::Deleted)
        throw UnsupportedOperation("setfield");
    if (!Writable()) throw Error("the recordset is read-only");
    if (state_ != CursorState::Adding && !HasCurrentRow()) return false;
    const std::optional<std::size_t> index = FieldIndex(ref);
    if (!index) throw Error("no field " + std::string(ref));
    // The text is converted before any edit begins, so text that doesn't fit the type returns
    // false and leaves the row and state untouched.
    std::optional<OwnedValue> value = TextToValue(text, Field(*index).type);
    if (!value) return false;
    if (state_ == CursorState::Open) BeginPending(false);
    pending_[*index] = std::move(*value);
    changed_[*index] = true;
    return true;
}

void Recordset::AddNew() {
    RequireOpen("addNew");
    if (!Writable()) throw Error("the recordset is read-only");
    FinishPending();
    BeginPending(true);
}

// Setting a and b gives "INSERT INTO t (a, b) VALUES (?, ?)" or "UPDATE t SET a = ?, b = ? WHERE
// id = ?", each with RETURNING added. The parameters must be pushed in the order of their markers,
// the row id last.
void Recordset::WritePending() {
    const std::string table = QuoteIdentifier(table_);
    std::string sql;
    std::vector<OwnedValue> params;
    // Returns the same columns as the query in ForTable, so the stored row, including defaults the
    // database filled in, can replace the one in memory.
    std::string returning = " RETURNING ";
    returning += connection_->RowIdSelect();
    returning += ", *";
    const std::size_t width = pending_.size();
    if (state_ == CursorState::Adding) {
        std::string names, markers;
        for (std::size_t c = 0; c < width; ++c) {
            if (!changed_[c]) continue;
            if (!params.empty()) {
                names += ", ";
                markers += ", ";
            }
            names += QuoteIdentifier(Field(c).name);
            markers += '?';
            params.push_back(pending_[c]);
        }
        sql = "INSERT INTO " + table +
              (params.empty() ? " DEFAULT VALUES" : " (" + names + ") VALUES (" + markers + ")");
    } else {
        for (std::size_t c = 0; c < width; ++c) {
            if (!changed_[c]) continue;
            sql += params.empty() ? "UPDATE " + table + " SET " : ", ";
            sql += QuoteIdentifier(Field(c).name) + " = ?";
            params.push_back(pending_[c]);
        }
        if (params.empty()) return; // nothing changed
        sql += " WHERE ";
        sql += connection_->RowIdColumn();
        sql += " = ?";
        params.emplace_back(rows_.Cell(at_, 0));
    }
    sql += returning;
    Snapshot written;
    connection_->Select(sql, params, written);
    // An UPDATE that returns no row means its row id no longer exists in the table. The rows in
    // memory are changed only after this check.
    if (written.RowCount() != 1 || written.Width() != rows_.Width())
        throw Error("the row is no longer in the table");
    std::vector<OwnedValue> row;
    row.reserve(written.Width());
    for (std::size_t c = 0; c < written.Width(); ++c)
        row.emplace_back(written.Cell(0, c));
    if (state_ == CursorState::Adding) {
        for (const OwnedValue& v : row)
            rows_.Append(v.View());
        // An added row goes to the end of the snapshot whatever the query's order, and becomes the
        // current row.
        at_ = rows_.RowCount() - 1;
        ++live_rows_;
    } else {
        rows_.SetRow(at_, row);
    }
    // The write may have changed a key field or added a row, so FindByKey must build its index
    // again.
    key_index_valid_ = false;
}

bool Recordset::Update() {
    if (state_ != CursorState::Adding && state_ != CursorState::Editing) return true;
    try {
        WritePending();
    } catch (...) {
        // A failed write drops the pending values. Kept, they would be written again by the next
        // move or Close, which would fail the same way.
        pending_.clear();
        state_ = CursorState::Open;
        throw;
    }
    pending_.clear();
    state_ = CursorState::Open;
    return true;
}

// Called while adding, this first inserts the pending row and then deletes it. The cursor stays on
// the deleted row, so reads throw until a move, and MoveNext continues from there.
void Recordset::Delete() {
    if (state_ == CursorState::Closed || state_ == CursorState::Deleted)
        throw UnsupportedOperation("delete");
    if (!Writable()) throw Error("the recordset is read-only");
    FinishPending();
    if (!HasCurrentRow()) throw Error("no current row");
    const OwnedValue id(rows_.Cell(at_, 0));
    std::string sql = "DELETE FROM " + QuoteIdentifier(table_) + " WHERE ";
    sql += connection_->RowIdColumn();
    sql += " = ?";
    if (connection_->Execute(sql, {&id, 1}) != 1) throw Error("the row is no longer in the table");
    rows_.MarkDeleted(at_);
    --live_rows_;
    key_index_valid_ = false;
    state_ = CursorState::Deleted;
}

// Joins the texts with '-', so fields holding 7 and 12 give "7-12". FindByKey compares keys in
// this form.
std::string Recordset::GetKey(const std::vector<std::string>& fields) const {
    std::string key;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) key += '-';
        key += GetFieldText(fields[i]);
    }
    return key;
}

bool Recordset::FindByKey(const std::vector<std::string>& fields, std::string_view key) {
    if (state_ == CursorState::Closed) Open();
    FinishPending();
    // GetKey must read stored rows while the index is built; in the Deleted state CurrentCell
    // would throw for every row.
    if (state_ == CursorState::Deleted) state_ = CursorState::Open;
    if (live_rows_ == 0) return false;
    // The current row is tried first, so with duplicate keys the cursor stays where it is if it
    // already matches.
    if (HasCurrentRow() && GetKey(fields) == key) return true;
    if (!key_index_valid_ || key_fields_ != fields) {
        key_index_.clear();
        key_fields_ = fields;
        const std::size_t keep = at_;
        // GetKey reads the row at at_, so the cursor itself walks the live rows and is put back
        // afterwards. For duplicate keys the first row wins.
        for (at_ = NextLive(0); at_ < rows_.RowCount(); at_ = NextLive(at_ + 1))
            key_index_.try_emplace(GetKey(fields), at_);
        at_ = keep;
        key_index_valid_ = true;
    }
    const auto it = key_index_.find(std::string(key));
    // When the key isn't found, the cursor is left past the end, not on its former row.
    at_ = it == key_index_.end() ? rows_.RowCount() : it->second;
    return it != key_index_.end();
}

} // namespace vesk::data
