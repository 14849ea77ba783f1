// A query request: the object layer's handle on one query of one data source,
// named by a definition text (see query_definition.h), bound once when it is
// made, given parameter values as text, then opened, walked and written
// through its cursor. Failures of the database become traces and a false or
// empty answer, so a missing table or a broken connection never stops a
// document from loading; an operation the cursor's state does not allow
// throws RequestStateError.
#pragma once

#include "data/data_source_table.h"
#include "data/query_definition.h"
#include "platform/data/recordset.h"
#include "session/context_store.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vesk::objectmodel {

// An operation the cursor's state does not allow; what() is the operation's
// name ("Move", "setfield", "addNew", "delete").
class RequestStateError : public std::logic_error {
  public:
    using std::logic_error::logic_error;
};

// A field value with the type code of the source's family (DAO or ADO).
struct RequestFieldValue {
    std::optional<data::OwnedValue> value; // none when the field could not be read
    int typeCode = 0;
};

class QueryRequest {
  public:
    // Binds the request; never fails. keyFields may be null; the caller keeps it alive.
    QueryRequest(std::u16string_view definition, const std::vector<std::u16string>* keyFields);

    bool IsBound() const { return cursor_.has_value(); }
    DataSourceEntry* Entry() const { return entry_; }
    data::CursorState State() const;

    // Values separated by "#"; true when they were applied.
    bool SetParameters(std::u16string_view values);
    // One value per parameter, taken as they stand: a value may hold "#".
    bool SetParameterValues(const std::vector<std::u16string>& values);

    bool Open();
    // Why the request could not be bound or its last Open failed, in the data source's own
    // words where it gave some; empty after an Open that worked.
    const std::u16string& Failure() const { return failure_; }
    void Close();
    // Closed: true and nothing else; otherwise opens again.
    bool Refresh();
    void MoveFirst();
    void MoveNext();
    void MovePrevious();
    void MoveLast();
    // True when there is no open cursor.
    bool IsBOF();
    bool IsEOF() { return !cursor_ || cursor_->IsEOF(); }
    int GetFieldCount() const;
    // Rows the open cursor holds; 0 when closed.
    std::size_t RowCount() const;

    // A context value stored under the field's name wins over the row.
    std::u16string GetFieldText(std::u16string_view field);
    // GetFieldText's text put into `text`, whose storage is reused.
    void ReadFieldText(std::u16string_view field, std::u16string& text);
    // GetFieldText's text read as a number (ParseLocaleDouble); none for the empty text. A
    // field that holds a number gives it without the text.
    std::optional<double> GetFieldNumber(std::u16string_view field);
    // The same for a field read on every row by one reader (a load, for an attribute): `reader`
    // and the storage of `field` stay the same and name the same field for as long as the
    // request lives, so that its column is found once.
    void ReadKnownFieldText(const void* reader, std::u16string_view field, std::u16string& text);
    std::optional<double> KnownFieldNumber(const void* reader, std::u16string_view field);
    // ReadKnownFieldText's text widened into buffer and null-terminated, when it is a text of
    // ASCII bytes shorter than the buffer (most names and labels); none when it must be read
    // into a string.
    std::optional<std::u16string_view>
    KnownFieldTextIn(const void* reader, std::u16string_view field, std::span<char16_t> buffer);
    RequestFieldValue GetFieldValue(std::u16string_view field);
    bool SetField(std::u16string_view field, std::u16string_view value);
    // Writes the pending row; false (the row dropped, the cursor reopened) when it fails.
    bool Update();
    void AddNew();
    void Delete();

    // The texts of the named fields of the current row, joined by "-".
    std::u16string GetKey(const std::vector<std::u16string>& fields);
    std::u16string GetRowKey();
    // GetRowKey's text put into `key`, whose storage is reused.
    void ReadRowKey(std::u16string& key);
    // The key of one field as KnownFieldTextIn reads it; none when it must be read into a
    // string (ReadRowKey).
    std::optional<std::u16string_view> RowKeyIn(std::span<char16_t> buffer);
    // The next row's key as RowKeyIn will read it there, when the last RowKeyIn read it from
    // its row's own cell and it is plain ASCII; a hint only, for fetching ahead what the key
    // will look up.
    std::optional<std::u16string_view> NextRowKeyIn(std::span<char16_t> buffer) const;
    // Writes the "-"-separated values of key into the named fields; true when all were written.
    bool SetFields(const std::vector<std::u16string>& fields, std::u16string_view key);
    // Moves to the row of that key over the request's key fields; opens a closed request.
    bool FindByKey(std::u16string_view key);

  private:
    void Bind(const QueryDefinition& definition);
    template <typename Values> bool ApplyParameters(std::u16string_view shown, Values values);
    bool SetBoundParameters(const std::vector<std::u16string>& given, bool onlyChanged);

    // GetFieldText after the context store was asked, put into text.
    void ReadRowText(std::u16string_view field, std::u16string& text);
    // The cursor's column of a field name, found once per opening: rows are read field by field.
    std::optional<std::size_t> ColumnOf(std::u16string_view field);
    // The column of a known field on the row read as it was; none when the field must be read
    // the general way (a context value may stand for it, no cursor, no such column, no row).
    std::optional<std::size_t> KnownColumn(const void* reader, std::u16string_view field) {
        // Rows read their fields in the same order: the next one is most often the one asked.
        if (nextKnown_ < known_.size()) {
            const KnownField& known = known_[nextKnown_];
            if (known.Names(reader, field) && known.contextChecked == ContextStore::Changes() &&
                !known.contextMayGive && known.column && cursor_->OnReadRow()) {
                if (++nextKnown_ == known_.size()) nextKnown_ = 0;
                return known.column;
            }
        }
        return FindKnownColumn(reader, field);
    }
    std::optional<std::size_t> FindKnownColumn(const void* reader, std::u16string_view field);
    // The current row's text in that column, widened into the buffer when it is plain ASCII
    // and fits.
    std::optional<std::u16string_view> TextIn(std::size_t column, std::span<char16_t> buffer) const;
    void ForgetColumns() {
        columns_.clear();
        known_.clear();
        keyColumn_.reset();
    }

    DataSourceEntry* entry_ = nullptr;
    std::u16string query_;
    std::u16string failure_;
    std::vector<std::pair<std::u16string, std::optional<std::size_t>>> columns_;
    std::size_t nextColumn_ = 0; // a row's fields are read in the same order each row
    struct KnownField {
        const void* reader;
        const char16_t* name;
        std::size_t size;
        std::optional<std::size_t> column;
        // Whether a context value may stand for the field, as of that count of changes.
        std::uint64_t contextChecked;
        bool contextMayGive;
        // The same reader's read of the same field storage.
        bool Names(const void* by, std::u16string_view field) const {
            return reader == by && name == field.data() && size == field.size();
        }
    };
    std::vector<KnownField> known_;
    std::size_t nextKnown_ = 0;
    // The column RowKeyIn last read the key from.
    std::optional<std::size_t> keyColumn_;
    std::vector<QueryParameter> parameters_;
    // Kept alive for the cursor, even when the entry is given another connection.
    std::shared_ptr<data::Connection> connection_;
    std::optional<data::Recordset> cursor_;
    bool fromTable_ = false;
    const std::vector<std::u16string>* keyFields_;
};

} // namespace vesk::objectmodel
