// A cursor over the rows of a query, a stored query or a table. Its rows are a snapshot read
// when it opens; a table recordset also writes: Edit (by SetField), AddNew, Update and Delete
// change the table by its row identity, one statement each, so nothing is half-written.
//
// The cursor is in one of five states. An operation a state does not allow throws
// UnsupportedOperation named after it ("Move", "setfield", "addNew", "delete"); a failure of
// the database throws Error, and the cursor keeps its state unless said otherwise.
#pragma once

#include "platform/data/connection.h"
#include "platform/data/snapshot.h"
#include "platform/data/value.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vesk::data {

enum class CursorState { Closed, Open, Adding, Editing, Deleted };

class UnsupportedOperation : public Error {
  public:
    using Error::Error;
};

struct FieldValue {
    Value value;
    FieldType type = FieldType::Other;
};

class Recordset {
  public:
    // SQL in the back end's dialect, "?" marking each parameter. Read-only.
    static Recordset ForQuery(Connection& connection, std::string sql);
    // A stored query by name, ignoring case. Read-only.
    static Recordset ForStoredQuery(Connection& connection, std::string_view name);
    // A table by name, ignoring case; the only kind that writes.
    static Recordset ForTable(Connection& connection, std::string_view name);

    CursorState State() const { return state_; }
    bool Writable() const { return !table_.empty(); }

    // Parameters, from 0; a parameter never set is null. Used by the next Open or Requery.
    int ParameterCount();
    void SetParameter(int index, std::optional<std::string> text);
    std::optional<std::string> Parameter(int index) const;

    // Open: from Closed runs the query; otherwise writes a pending row, then runs the query
    // again. Positioned on the first row. True.
    bool Open();
    void Close();
    // Closed: true and nothing else; otherwise Open.
    bool Refresh();

    void MoveFirst();
    void MoveNext();
    void MovePrevious();
    void MoveLast();
    // True when not open.
    bool IsBOF() const;
    bool IsEOF() const {
        return state_ == CursorState::Closed || live_rows_ == 0 ||
               (at_ != kBof && at_ >= rows_.RowCount());
    }
    // True when the cursor is open on a row, reading it as it was read: GetFieldValue of one
    // of its fields then reads that row's cell and never throws.
    // A field's value while OnReadRow holds, index below FieldCount().
    FieldValue ReadRowValue(std::size_t index) const {
        const std::size_t column = index + Hidden();
        return {rows_.Cell(at_, column), rows_.Columns()[column].type};
    }
    bool OnReadRow() const {
        return state_ == CursorState::Open && rows_.HasRow(at_) && !rows_.IsDeleted(at_);
    }
    // The field's value in the row MoveNext goes to, while OnReadRow holds; null past the end.
    Value PeekNextRowValue(std::size_t index) const {
        const std::size_t column = index + Hidden();
        const std::size_t next = NextLive(at_ + 1);
        return column < rows_.Width() && rows_.HasRow(next) ? rows_.Cell(next, column)
                                                            : Value::Null();
    }
    std::size_t RowCount() const;
    // Bytes the rows take in memory.
    std::size_t MemoryBytes() const { return rows_.MemoryBytes(); }

    std::size_t FieldCount() const;
    // A reference whose first character is a digit is a number from 0 (its leading digits);
    // any other is a name, matched ignoring case.
    std::optional<std::size_t> FieldIndex(std::string_view ref) const;
    const Column& Field(std::size_t index) const;

    // Empty for an empty reference; the reference itself when no field has it.
    std::string GetFieldText(std::string_view ref) const;
    FieldValue GetFieldValue(std::string_view ref) const;
    FieldValue GetFieldValue(std::size_t index) const {
        // A row being read, the common case, without the checks of the other states.
        const std::size_t column = index + Hidden();
        if (state_ == CursorState::Open && column < rows_.Width() && rows_.HasRow(at_) &&
            !rows_.IsDeleted(at_))
            return {rows_.Cell(at_, column), rows_.Columns()[column].type};
        return FieldValueOtherwise(index);
    }
    // Sets a field of the current row from text, starting an edit from Open. False, changing
    // nothing, when there is no current row (outside Adding), or the text does not convert
    // to the field's type, or the field is long binary.
    bool SetField(std::string_view ref, std::string_view text);

    void AddNew();
    // Writes the pending row of Adding or Editing, then Open; true. A failed write drops the
    // pending row, leaves the cursor Open and throws.
    bool Update();
    void Delete();

    // The texts of the named fields of the current row joined by "-".
    std::string GetKey(const std::vector<std::string>& fields) const;
    // Moves to the first row whose key equals key (with regard to case); the current row is
    // tried first. False, at EOF, when none does. Opens a closed cursor.
    bool FindByKey(const std::vector<std::string>& fields, std::string_view key);

  private:
    Recordset(Connection& connection, std::string sql, std::string table);
    void RequireOpen(const char* operation) const;
    void RequireRows() const;
    void RunQuery();
    void FinishPending();
    void BeginPending(bool adding);
    void WritePending();
    Value CurrentCell(std::size_t column) const;
    FieldValue FieldValueOtherwise(std::size_t index) const;
    bool HasCurrentRow() const;
    std::size_t NextLive(std::size_t from) const;
    std::size_t PreviousLive(std::size_t from) const;
    std::size_t Hidden() const { return table_.empty() ? 0 : 1; }

    Connection* connection_;
    std::string sql_;
    std::string table_; // catalogue name, empty for a read-only query
    std::vector<OwnedValue> params_;
    std::optional<int> param_count_;

    CursorState state_ = CursorState::Closed;
    Snapshot rows_;
    std::unordered_map<std::string, std::size_t> field_names_; // lower-case name to index
    // Cursor position: kBof before the first row, RowCount() after the last.
    static constexpr std::size_t kBof = static_cast<std::size_t>(-1);
    std::size_t at_ = kBof;
    std::size_t live_rows_ = 0;

    std::vector<OwnedValue> pending_;
    std::vector<bool> changed_;

    // Key text to its first row, built by the first FindByKey that misses.
    std::vector<std::string> key_fields_;
    std::unordered_map<std::string, std::size_t> key_index_;
    bool key_index_valid_ = false;
};

} // namespace vesk::data
