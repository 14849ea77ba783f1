/*
 * Binds one query to a data source and hands out the current row's fields as text, numbers or
 * keys. The constructor parses the definition and Bind creates the cursor; parameters are set
 * next, Open runs the query, and rows are then moved through and read. Reads of text and numbers
 * by field name let the context store answer before the row. Two lists, known_ and columns_,
 * remember which column a field name means, and are forgotten whenever parameters, opening or
 * closing may change the columns. Most database failures end as a trace and a fallback answer,
 * while operations the cursor's state forbids throw RequestStateError.
 */
#include "data/query_request.h"

#include "platform/data/convert.h"
#include "platform/text/path.h"
#include "platform/text/utf.h"
#include "platform/win/ui_services.h"
#include "session/context_store.h"
#include "session/locale_number.h"
#include "session/split.h"
#include "session/trace.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace vesk::objectmodel {
namespace {

// Indexed by a count of significant digits, 7 or 15 in this code, so it has to reach 1e15.
constexpr double kTenTo[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                             1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// Widens ASCII bytes into out, one unit each; false, at the first byte that is not ASCII.
bool WidenAscii(std::string_view bytes, char16_t* out) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if ((bytes[i] & 0x80) != 0) return false;
        out[i] = static_cast<char16_t>(bytes[i]);
    }
    return true;
}

// Field texts are mostly ASCII: widened byte by byte, the rest decoded.
void PutTextOfBytes(std::string_view utf8, std::u16string& text) {
    constexpr std::size_t kShort = 64;
    // Short texts are widened on the stack, so text is written once, after the bytes have proved
    // to be ASCII.
    if (utf8.size() <= kShort) {
        char16_t wide[kShort];
        if (WidenAscii(utf8, wide))
            text.assign(wide, utf8.size());
        else
            text = text::FromUtf8(utf8);
        return;
    }
    // Longer texts are widened in place. When a byte is not ASCII the half-written text is
    // replaced as a whole by the decoded one.
    text.resize(utf8.size());
    if (!WidenAscii(utf8, text.data())) text = text::FromUtf8(utf8);
}

// Longest detail of a database error that a trace repeats.
constexpr std::size_t kDetailLength = 100;

void TraceFailure(std::u16string_view failure, const char* detail) {
    std::u16string line(failure);
    line += u" : ";
    line += text::FromUtf8(std::string_view(detail).substr(0, kDetailLength));
    Trace(kTraceCallFailure, line);
}

// Runs f; a database failure becomes a trace and the fallback answer, an
// operation the state does not allow the object layer's exception. The failure's text is a
// literal or a string, measured only when it is traced: rows read many fields each.
template <class Text, class F, class R = std::invoke_result_t<F>>
R Guarded(const Text& failure, R fallback, F&& f) {
    // The order of the handlers matters: UnsupportedOperation is tested first so that it reaches
    // the caller as an exception, whereas the other two end in a trace and the fallback.
    try {
        return f();
    } catch (const data::UnsupportedOperation& e) {
        throw RequestStateError(e.what());
    } catch (const data::Error& e) {
        TraceFailure(failure, e.what());
    } catch (const std::exception&) {
        Trace(kTraceCallFailure, failure);
    }
    return fallback;
}

// For calls whose failure the caller must see: only UnsupportedOperation is translated, and a
// data::Error passes through as it is.
template <class F> void Unguarded(F&& f) {
    try {
        f();
    } catch (const data::UnsupportedOperation& e) {
        throw RequestStateError(e.what());
    }
}

std::string Utf8(std::u16string_view s) {
    return text::ToUtf8(s);
}

// The text of a value that ValueToText makes from a number, a null or a long binary: ASCII.
bool HasAsciiText(const data::FieldValue& read) {
    return read.type == data::FieldType::LongBinary ||
           (read.value.kind != data::ValueKind::Text && read.value.kind != data::ValueKind::Blob);
}

// What ParseLocaleDouble reads from ValueToText's text of a number, without either: the text
// holds at most `digits` significant digits, so the number is read back from them.
double NumberOfReal(double r, int digits) {
    // "inf", "-nan"...: no leading number.
    if (!std::isfinite(r)) return 0.0;
    // A whole number of no more digits than the text keeps reads back as itself.
    if (std::fabs(r) < kTenTo[digits] && std::nearbyint(r) == r) return r;
    // Rounds through text on purpose. A Single 0.1 held as the double 0.10000000149 prints as
    // "0.1" with 7 digits and reads back as 0.1; 12345678 with 7 digits is not below 1e7, so it
    // comes here and gives 12345680.
    char buffer[64];
    const auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, r, std::chars_format::general, digits);
    double v = 0;
    if (ec != std::errc() || std::from_chars(buffer, end, v).ec != std::errc()) return 0.0;
    return v;
}

// A number read without its text; known is false when only the text can tell.
struct FieldNumber {
    // When false, value means nothing and the caller has to parse the field's text. When true, a
    // missing value is an answer of its own, distinct from 0.
    bool known = false;
    std::optional<double> value; // none for the empty text
};

FieldNumber NumberOfValue(const data::Value& value, data::FieldType type) {
    using data::FieldType;
    using data::ValueKind;
    // "LongBinary data" starts with no number.
    if (type == FieldType::LongBinary) return {true, 0.0};
    // In a Boolean column anything but zero counts as -1: a stored 1 or 5 gives -1.0, a stored 0
    // gives 0.0.
    const bool boolean = type == FieldType::Boolean;
    switch (value.kind) {
    case ValueKind::Null:
        return {true, std::nullopt};
    case ValueKind::Int:
        if (boolean) return {true, value.i != 0 ? -1.0 : 0.0};
        return {true, static_cast<double>(value.i)};
    case ValueKind::Real:
        if (boolean) return {true, value.r != 0 ? -1.0 : 0.0};
        // Single holds about 7 significant decimal digits and double about 15, hence the two
        // limits.
        return {true, NumberOfReal(value.r, type == FieldType::Single ? 7 : 15)};
    case ValueKind::Text:
    case ValueKind::Blob:
        break;
    }
    // Texts and blobs end here with known false, because their number depends on parsing the text.
    return {};
}

// The text GetFieldText gives for a value read from the row.
void PutFieldText(const data::FieldValue& read, std::u16string& text) {
    // Most fields of a load are texts: converted straight from the row's bytes.
    if (read.value.kind == data::ValueKind::Text && read.type != data::FieldType::LongBinary) {
        PutTextOfBytes(read.value.bytes, text);
        return;
    }
    const std::string bytes = data::ValueToText(read.value, read.type);
    // Assigning from the byte range makes one unit of each byte, which equals decoding only while
    // the bytes are ASCII.
    if (HasAsciiText(read))
        text.assign(bytes.begin(), bytes.end());
    else
        text = text::FromUtf8(bytes);
}

} // namespace

// keyFields is kept as a pointer, not copied, so the list must outlive the request. It may be null
// for a request without key.
QueryRequest::QueryRequest(std::u16string_view definition,
                           const std::vector<std::u16string>* keyFields)
    : keyFields_(keyFields) {
    // An empty definition makes an unbound request without message or trace; its reads then give
    // empty answers or failures.
    if (definition.empty()) return;
    QueryDefinition parsed = ParseQueryDefinition(definition);
    parameters_ = parsed.parameters;
    Bind(parsed);
    if (!cursor_) {
        // A reason Bind already stored is kept, such as a missing data source. The general text
        // covers the rest, for instance a single word that is neither a stored query nor a table.
        if (failure_.empty()) failure_ = u"Request " + parsed.queryPiece + u" not found";
        win::MessageBox(0, u" Request " + parsed.queryPiece + u" not found", u"",
                        win::MB_OK | win::MB_ICONEXCLAMATION | win::MB_SYSTEMMODAL);
    }
}

void QueryRequest::Bind(const QueryDefinition& definition) {
    auto& table = DataSourceTable::Instance();
    // Only a definition without "::" takes the table's first source. A source part that is present
    // is looked up exactly, and failing that is an error, not a fallback.
    DataSourceEntry* entry = definition.source ? table.Find(*definition.source) : table.First();
    if (entry == nullptr) {
        failure_ = u"Data source not found : " + definition.source.value_or(u"");
        Trace(kTraceError, failure_);
        return;
    }
    // A plain pointer into the table: it holds across renames, since entries do not move, but not
    // past a Clear of the table.
    entry_ = entry;
    query_ = definition.query;
    Guarded(u"Fail to init query" + definition.queryPiece, false, [&] {
        entry->dao = IsDaoKind(entry->kind);
        if (entry->kind < kDaoDatabase || entry->kind > kAdoWithoutParameters) return false;
        if (!entry->connection) {
            // Stored before the throw, because Guarded only traces the failure and the constructor
            // would otherwise put its general text here.
            failure_ = u"the data source is not connected";
            throw data::Error("the data source is not connected");
        }
        // Shared with the entry, so this request keeps its connection when the entry is later
        // given another one.
        connection_ = entry->connection;
        data::Connection& db = *connection_;
        const std::string query = Utf8(query_);
        // A database source reads a single word as a stored query or a table.
        if (entry->kind != kDaoDatabase || query.find(' ') != std::string::npos) {
            cursor_.emplace(data::Recordset::ForQuery(db, query));
        } else if (auto stored = db.FindStoredQuery(query)) {
            cursor_.emplace(data::Recordset::ForStoredQuery(db, *stored));
        } else if (auto table = db.FindTable(query)) {
            cursor_.emplace(data::Recordset::ForTable(db, *table));
            // Remembered so that ApplyParameters can refuse values for it.
            fromTable_ = true;
        }
        return true;
    });
}

// A request without cursor counts as closed, so any other state proves that cursor_ is set.
// RowCount, GetFieldCount and Update rely on this before using it.
data::CursorState QueryRequest::State() const {
    return cursor_ ? cursor_->State() : data::CursorState::Closed;
}

// values(count) gives the values for a query of count markers; shown names them in the trace.
template <typename Values>
bool QueryRequest::ApplyParameters(std::u16string_view shown, Values values) {
    // No trace here: Bind has already reported the missing source.
    if (entry_ == nullptr) return false;
    ForgetColumns();
    std::u16string failure = u"Fail to set list of parameters : ";
    failure += shown;
    return Guarded(failure, false, [&] {
        switch (entry_->kind) {
        case kDaoDatabase:
        case kDaoOdbcDirect:
            // Errors thrown inside Guarded do not leave this method; they become the trace built
            // above and a false result.
            if (fromTable_) throw data::Error("a table takes no parameters");
            if (!cursor_) throw data::Error("the query is not bound");
            // The DAO kinds write just the values that differ from the current ones, the ADO kinds
            // below write every value given.
            return SetBoundParameters(values(cursor_->ParameterCount()), true);
        case kAdoWithParameters:
        // Values are bound to the "?" markers, never pasted into the query text.
        case kAdoWithoutParameters:
            if (!cursor_) throw data::Error("the query is not bound");
            return SetBoundParameters(values(cursor_->ParameterCount()), false);
        default:
            return true;
        }
    });
}

bool QueryRequest::SetParameters(std::u16string_view values) {
    // The split waits for the marker count, since the last value keeps what follows: with two
    // markers "a#b#c" gives "a" and "b#c".
    return ApplyParameters(values, [&](int count) { return SplitParameterValues(values, count); });
}

bool QueryRequest::SetParameterValues(const std::vector<std::u16string>& values) {
    std::u16string shown;
    for (const std::u16string& value : values)
        shown.append(shown.empty() ? u"" : u"#").append(value);
    // The joined text serves the trace only. The values are bound as given, so one that contains
    // "#" stays whole.
    return ApplyParameters(shown, [&](int) { return values; });
}

bool QueryRequest::SetBoundParameters(const std::vector<std::u16string>& given, bool onlyChanged) {
    const int count = cursor_->ParameterCount();
    // Too few values are traced but not refused: those given are set, the remaining parameters
    // keep what they had, and the result is still true. Surplus values are ignored.
    if (static_cast<int>(given.size()) < count)
        Trace(kTraceError, u"Incorrect parameters query " + query_);
    for (int i = 0; i < count && i < static_cast<int>(given.size()); ++i) {
        const std::u16string current = text::FromUtf8(cursor_->Parameter(i).value_or(""));
        if (onlyChanged && text::EqualIgnoringCase(current, given[i])) continue;
        cursor_->SetParameter(i, Utf8(given[i]));
    }
    return true;
}

bool QueryRequest::Open() {
    if (!cursor_) return false;
    // Column positions learned from an earlier opening must not be used on the new result.
    ForgetColumns();
    failure_.clear();
    return Guarded(u"Fail to open recordset ", false, [&] {
        try {
            return cursor_->Open();
        } catch (const data::Error& e) {
            // Keeps the database's own message for callers, then rethrows so that Guarded traces
            // it and answers false.
            failure_ = text::FromUtf8(e.what());
            throw;
        }
    });
}

void QueryRequest::Close() {
    if (!cursor_) return;
    ForgetColumns();
    Guarded(u"Fail to close recordset", false, [&] {
        cursor_->Close();
        return true;
    });
}

// A closed request stays closed and counts as refreshed; otherwise the query is run again.
bool QueryRequest::Refresh() {
    if (State() == data::CursorState::Closed) return true;
    return Open();
}

namespace {

using Move = void (data::Recordset::*)();

// Without a cursor every direction throws the same "Move". A database failure during the move is
// traced and not passed on, so callers get no sign of it from this call.
void RunMove(std::optional<data::Recordset>& cursor, Move move, const char16_t* failure) {
    if (!cursor) throw RequestStateError("Move");
    Guarded(failure, false, [&] {
        ((*cursor).*move)();
        return true;
    });
}

} // namespace

void QueryRequest::MoveFirst() {
    RunMove(cursor_, &data::Recordset::MoveFirst, u"Fail to move to first record");
}
void QueryRequest::MoveNext() {
    RunMove(cursor_, &data::Recordset::MoveNext, u"Fail to move to next record");
}
void QueryRequest::MovePrevious() {
    RunMove(cursor_, &data::Recordset::MovePrevious, u"fail to move to previous record");
}
void QueryRequest::MoveLast() {
    RunMove(cursor_, &data::Recordset::MoveLast, u"Fail to move to last record");
}

// An unbound request reads as standing before the first row.
bool QueryRequest::IsBOF() {
    return !cursor_ || cursor_->IsBOF();
}

std::size_t QueryRequest::RowCount() const {
    return State() == data::CursorState::Closed ? 0 : cursor_->RowCount();
}

int QueryRequest::GetFieldCount() const {
    return State() == data::CursorState::Closed ? 0 : static_cast<int>(cursor_->FieldCount());
}

std::u16string QueryRequest::GetFieldText(std::u16string_view field) {
    std::u16string text;
    ReadFieldText(field, text);
    return text;
}

void QueryRequest::ReadFieldText(std::u16string_view field, std::u16string& text) {
    text.clear();
    if (field.empty()) return;
    // A context value that is not empty hides the row's field of the same name; an empty one lets
    // the row answer.
    if (const ContextStore& store = ContextStore::GetInstance(); store.MayGive(field)) {
        text = store.GetValue(field);
        if (!text.empty()) return;
    }
    ReadRowText(field, text);
}

void QueryRequest::ReadRowText(std::u16string_view field, std::u16string& text) {
    const bool read = Guarded(u"Fail to get field value ", false, [&] {
        if (!cursor_) throw data::Error("the query is not bound");
        // With a known column the value is read by position. A name without column goes to the
        // cursor by name, leaving the outcome to it.
        if (const std::optional<std::size_t> column = ColumnOf(field)) {
            PutFieldText(cursor_->GetFieldValue(*column), text);
            return true;
        }
        text = text::FromUtf8(cursor_->GetFieldText(Utf8(field)));
        return true;
    });
    // A failure may strike after text was partly written, and callers must get the empty text
    // then.
    if (!read) text.clear();
}

// Finds the column for a reader that asks for the same fields row after row. An empty result does
// not mean the field is missing, only that the caller has to read it the general way.
std::optional<std::size_t> QueryRequest::FindKnownColumn(const void* reader,
                                                         std::u16string_view field) {
    if (!cursor_) return std::nullopt;
    const std::size_t count = known_.size();
    // Starts after the last hit and wraps round, so fields asked in a steady order match at the
    // first comparison: with A, B and C known, a hit on C sets the next start to A.
    std::size_t at = nextKnown_ < count ? nextKnown_ : 0;
    KnownField* found = nullptr;
    for (std::size_t i = 0; i < count && found == nullptr; ++i) {
        if (known_[at].Names(reader, field)) found = &known_[at];
        if (++at == count) at = 0;
    }
    if (found == nullptr) {
        // The column is stored even when there is none, so a missing field is not looked up again.
        // The 0 marks the context store as not yet asked for this entry.
        known_.push_back({reader, field.data(), field.size(), ColumnOf(field), 0, true});
        found = &known_.back();
        at = 0;
    }
    nextKnown_ = at;
    // The store's answer is reused until its change count moves, which spares asking it for each
    // row.
    if (found->contextChecked != ContextStore::Changes() || found->contextChecked == 0) {
        found->contextMayGive = ContextStore::GetInstance().MayGive(field);
        found->contextChecked = ContextStore::Changes();
    }
    // The row may be read directly only if no context value can override it, the column exists and
    // the cursor stands on a row it has read.
    if (found->contextMayGive || !found->column || !cursor_->OnReadRow()) return std::nullopt;
    return found->column;
}

void QueryRequest::ReadKnownFieldText(const void* reader, std::u16string_view field,
                                      std::u16string& text) {
    if (!field.empty())
        if (const std::optional<std::size_t> column = KnownColumn(reader, field)) {
            try {
                PutFieldText(cursor_->ReadRowValue(*column), text);
                return;
            } catch (const std::exception&) {
                // Read again the general way, which reports the failure.
            }
        }
    // Also reached after an exception above; ReadFieldText clears the text first, so nothing half
    // written survives.
    ReadFieldText(field, text);
}

// Gives a view into buffer, valid until the buffer is reused. Nothing returned means the caller
// should turn to ReadKnownFieldText, which handles what this one declines.
std::optional<std::u16string_view> QueryRequest::KnownFieldTextIn(const void* reader,
                                                                  std::u16string_view field,
                                                                  std::span<char16_t> buffer) {
    if (field.empty()) return std::nullopt;
    const std::optional<std::size_t> column = KnownColumn(reader, field);
    if (!column) return std::nullopt;
    return TextIn(*column, buffer);
}

std::optional<std::u16string_view> QueryRequest::TextIn(std::size_t column,
                                                        std::span<char16_t> buffer) const {
    const data::FieldValue read = cursor_->ReadRowValue(column);
    const std::string_view bytes = read.value.bytes;
    // Only ASCII texts that leave room for the terminator qualify: a buffer of 64 units takes at
    // most 63 bytes. On refusal the buffer may already be partly overwritten.
    if (read.value.kind != data::ValueKind::Text || read.type == data::FieldType::LongBinary ||
        bytes.size() >= buffer.size())
        return std::nullopt;
    if (!WidenAscii(bytes, buffer.data())) return std::nullopt;
    buffer[bytes.size()] = u'\0';
    return std::u16string_view(buffer.data(), bytes.size());
}

std::optional<double> QueryRequest::KnownFieldNumber(const void* reader,
                                                     std::u16string_view field) {
    if (!field.empty())
        if (const std::optional<std::size_t> column = KnownColumn(reader, field)) {
            const data::FieldValue read = cursor_->ReadRowValue(*column);
            const FieldNumber number = NumberOfValue(read.value, read.type);
            // A null field returns here with no number; texts and blobs fall through to
            // GetFieldNumber, which parses them.
            if (number.known) return number.value;
        }
    return GetFieldNumber(field);
}

std::optional<double> QueryRequest::GetFieldNumber(std::u16string_view field) {
    if (field.empty()) return std::nullopt;
    std::u16string text;
    if (const ContextStore& store = ContextStore::GetInstance(); store.MayGive(field))
        text = store.GetValue(field);
    // Reached with text when the context store gave some, and that text is then parsed without
    // touching the row.
    if (text.empty()) {
        if (cursor_)
            if (const std::optional<std::size_t> column = ColumnOf(field)) {
                try {
                    const data::FieldValue read = cursor_->GetFieldValue(*column);
                    const FieldNumber number = NumberOfValue(read.value, read.type);
                    // Spares making and parsing the text of a numeric field. Only a text or blob
                    // still needs ReadRowText below.
                    if (number.known) return number.value;
                } catch (const data::Error&) {
                    // The text route meets the same failure and reports it.
                }
            }
        ReadRowText(field, text);
    }
    return NumberOfText(text);
}

// Needs a cursor, which callers check first, because an unknown name is put to it.
std::optional<std::size_t> QueryRequest::ColumnOf(std::u16string_view field) {
    const std::size_t known = columns_.size();
    // A hit on the last entry leaves nextColumn_ equal to the size, which this turns back into 0.
    std::size_t at = nextColumn_ < known ? nextColumn_ : 0;
    for (std::size_t i = 0; i < known; ++i) {
        const auto& [name, column] = columns_[at];
        // The comparison is exact, so "Name" and "NAME" get an entry each, both resolved by the
        // cursor.
        if (name.size() == field.size() && std::equal(field.begin(), field.end(), name.begin())) {
            nextColumn_ = at + 1;
            return column;
        }
        if (++at == known) at = 0;
    }
    const std::optional<std::size_t> column = cursor_->FieldIndex(Utf8(field));
    // Absent columns are remembered too, until ForgetColumns.
    columns_.emplace_back(field, column);
    nextColumn_ = 0;
    return column;
}

RequestFieldValue QueryRequest::GetFieldValue(std::u16string_view field) {
    return Guarded(u"Fail to get field value ", RequestFieldValue{}, [&] {
        if (!cursor_) throw data::Error("the query is not bound");
        data::FieldValue read = cursor_->GetFieldValue(Utf8(field));
        // The type code follows the source's family, DAO or ADO. entry_ is set whenever cursor_
        // is, since Bind stores it first. Unlike the text reads, this one does not ask the context
        // store.
        const int code = entry_->dao ? data::DaoTypeCode(read.type) : data::AdoTypeCode(read.type);
        return RequestFieldValue{data::OwnedValue(read.value), code};
    });
}

bool QueryRequest::SetField(std::u16string_view field, std::u16string_view value) {
    if (!cursor_) throw RequestStateError("setfield");
    return Guarded(u"Fail to set field value ", false,
                   [&] { return cursor_->SetField(Utf8(field), Utf8(value)); });
}

bool QueryRequest::Update() {
    const auto state = State();
    // Only a record being added or edited has anything to write; in other states there is nothing
    // to do, which counts as success.
    if (state != data::CursorState::Adding && state != data::CursorState::Editing) return true;
    try {
        return cursor_->Update();
    } catch (const data::Error& e) {
        TraceFailure(u"Error: Failed to update record in recordset", e.what());
    }
    // After a failed write the query is run again unless the cursor is closed, so the caller must
    // not count on the row it stood on.
    Refresh();
    return false;
}

// Here and in Delete a data::Error reaches the caller, whereas SetField turns it into false.
void QueryRequest::AddNew() {
    if (!cursor_) throw RequestStateError("addNew");
    Unguarded([&] { cursor_->AddNew(); });
}

void QueryRequest::Delete() {
    if (!cursor_) throw RequestStateError("delete");
    Unguarded([&] { cursor_->Delete(); });
}

// Joins the field texts with "-": 12 and 7 give "12-7". A single field is its own key and an empty
// list gives an empty one. Context values count here, as in GetFieldText.
std::u16string QueryRequest::GetKey(const std::vector<std::u16string>& fields) {
    if (fields.size() == 1) return GetFieldText(fields[0]);
    std::u16string key;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) key += u'-';
        key += GetFieldText(fields[i]);
    }
    return key;
}

std::u16string QueryRequest::GetRowKey() {
    return keyFields_ ? GetKey(*keyFields_) : std::u16string();
}

std::optional<std::u16string_view> QueryRequest::RowKeyIn(std::span<char16_t> buffer) {
    // Forgotten first, so that NextRowKeyIn never works with a column from an earlier call.
    keyColumn_.reset();
    if (keyFields_ == nullptr || keyFields_->size() != 1 || (*keyFields_)[0].empty())
        return std::nullopt;
    // The key list's own address serves as the reader. keyColumn_ stays set even if TextIn then
    // declines this row's text, so the next row's key can still be tried.
    keyColumn_ = KnownColumn(keyFields_, (*keyFields_)[0]);
    return keyColumn_ ? TextIn(*keyColumn_, buffer) : std::nullopt;
}

// Call RowKeyIn first, as it sets keyColumn_. The next row is peeked at without moving the cursor;
// nothing returned means the key cannot be had this way, not that no row follows. No terminator is
// written.
std::optional<std::u16string_view> QueryRequest::NextRowKeyIn(std::span<char16_t> buffer) const {
    if (!keyColumn_ || !cursor_ || !cursor_->OnReadRow()) return std::nullopt;
    const data::Value next = cursor_->PeekNextRowValue(*keyColumn_);
    if (next.kind != data::ValueKind::Text || next.bytes.size() >= buffer.size() ||
        !WidenAscii(next.bytes, buffer.data()))
        return std::nullopt;
    return std::u16string_view(buffer.data(), next.bytes.size());
}

// A single key field takes the remembered column; several fields, or none, are joined through
// GetRowKey.
void QueryRequest::ReadRowKey(std::u16string& key) {
    if (keyFields_ != nullptr && keyFields_->size() == 1)
        ReadKnownFieldText(keyFields_, (*keyFields_)[0], key);
    else
        key = GetRowKey();
}

// The reverse of GetKey: "12-7" puts 12 in the first field and 7 in the second. Values or fields
// left over are ignored.
bool QueryRequest::SetFields(const std::vector<std::u16string>& fields, std::u16string_view key) {
    StringList values;
    SplitStringBySeparator(values, key, u"-", 0);
    bool all = true;
    for (std::size_t i = 0; i < values.size() && i < fields.size(); ++i)
        all = SetField(fields[i], values[i]) && all;
    return all;
}

bool QueryRequest::FindByKey(std::u16string_view key) {
    // Opens a closed request on demand. Without a cursor Open answers false, so cursor_ is set
    // from here on.
    if (State() == data::CursorState::Closed && !Open()) return false;
    std::vector<std::string> fields;
    if (keyFields_) std::ranges::transform(*keyFields_, std::back_inserter(fields), Utf8);
    return Guarded(u"Fail to get field value ", false,
                   [&] { return cursor_->FindByKey(fields, Utf8(key)); });
}

} // namespace vesk::objectmodel
