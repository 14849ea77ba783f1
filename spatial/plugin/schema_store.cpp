/*
 * Stores a schema with its node and link records, replacing the one that has the same name and
 * type. The records are first checked for their EXTERNAL_ID; then, in one transaction, the old
 * rows are deleted, the schema row is inserted and read back for its id, and the records are
 * inserted under that id. A value that does not fit its column costs only its own record, while a
 * database error ends the whole store without a commit.
 */
#include "spatial/plugin/schema_store.h"

#include "spatial/plugin/recordsets.h"
#include "spatial/plugin/schema_tables.h"
#include "spatial/plugin/sql_text.h"
#include "spatial/plugin/transaction.h"

#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

namespace vesk::plugin {
namespace {

using data::OwnedValue;
using data::ValueKind;
using Fields = std::array<RecordField, kRecordFieldCount>;

// Runs before the insert to find a schema to replace, and again after it to learn the id of the
// new row.
constexpr const char* kLookup =
    "SELECT SCHEMA_ID, SELECTION_SET FROM KVR_SCHEMA WHERE SCHEMA_NAME = ? AND "
    "SCHEMA_TYPE_NAME = ?";

OwnedValue StoreInt(std::int64_t v) {
    return OwnedValue(data::Value::Int(v));
}
OwnedValue StoreReal(double v) {
    return OwnedValue(data::Value::Real(v));
}

OwnedValue TextOrNull(const std::string& text) {
    return text.empty() ? OwnedValue() : OwnedValue::Text(text);
}

// The value as its column takes it; nothing when it does not fit.
std::optional<OwnedValue> ForColumn(const RecordField& field, const OwnedValue& value) {
    // An empty value inside the optional means NULL and is accepted; only nullopt means refused.
    if (value.kind == ValueKind::Null) return OwnedValue();
    switch (field.type) {
    case data::FieldType::Long: {
        double number = 0;
        if (value.kind == ValueKind::Int)
            number = static_cast<double>(value.i);
        else if (value.kind == ValueKind::Real)
            number = value.r;
        else if (value.kind == ValueKind::Text) {
            if (value.bytes.empty()) return OwnedValue();
            try {
                number = InvariantTextToNumber(value.bytes);
            } catch (const data::Error&) {
                return std::nullopt;
            }
        } else
            return std::nullopt;
        // Refuses fractions and anything outside 32 bits: "12" is stored as 12, while 12.5 and
        // 3000000000 are refused. NaN fails the first test because it is unequal to itself, and
        // the infinities fail the range tests.
        if (number != std::trunc(number) || number < std::numeric_limits<std::int32_t>::min() ||
            number > std::numeric_limits<std::int32_t>::max())
            return std::nullopt;
        return StoreInt(static_cast<std::int64_t>(number));
    }
    case data::FieldType::Double:
        if (value.kind == ValueKind::Int) return StoreReal(static_cast<double>(value.i));
        if (value.kind == ValueKind::Real) {
            if (!std::isfinite(value.r)) return std::nullopt;
            return value;
        }
        if (value.kind == ValueKind::Text) {
            if (value.bytes.empty()) return OwnedValue();
            try {
                return StoreReal(InvariantTextToNumber(value.bytes));
            } catch (const data::Error&) {
                return std::nullopt;
            }
        }
        return std::nullopt;
    default: {
        std::string text;
        if (value.kind == ValueKind::Int)
            text = std::to_string(value.i);
        else if (value.kind == ValueKind::Real)
            text = NumberToInvariantText(value.r);
        else if (value.kind == ValueKind::Text)
            text = value.bytes;
        else
            return std::nullopt;
        // The size is counted in bytes. Text that is too long is refused, not cut, and empty text
        // becomes NULL.
        if (text.size() > field.size) return std::nullopt;
        return TextOrNull(text);
    }
    }
}

// Puts SCHEMA_ID first and then the fields in table order, which is why StoreRecords writes field
// k to parameter k + 1. With 20 fields the statement has 21 question marks. Only table and field
// names enter the text; the values travel as parameters.
std::string InsertStatement(std::string_view table, const Fields& fields) {
    std::string columns = "SCHEMA_ID", marks = "?";
    for (const RecordField& f : fields) {
        columns += ", " + std::string(f.name);
        marks += ", ?";
    }
    return "INSERT INTO " + std::string(table) + " (" + columns + ") VALUES (" + marks + ")";
}

// Checks before anything is written: every record must name itself.
bool CheckRecords(data::MemoryRecordset* records, std::string_view what,
                  const MessageSink& messages) {
    // Having no records is allowed: a schema can be stored without nodes or links.
    if (records == nullptr || records->IsEmpty()) return true;
    if (!records->FieldIndex("EXTERNAL_ID")) {
        messages("The " + std::string(what) + " records have no EXTERNAL_ID field.");
        return false;
    }
    std::size_t number = 1;
    for (records->MoveFirst(); !records->IsEOF(); records->MoveNext(), ++number) {
        const OwnedValue* id = records->Get("EXTERNAL_ID");
        if (id->kind == ValueKind::Null || (id->kind == ValueKind::Text && id->bytes.empty())) {
            messages("The " + std::string(what) + " record " + std::to_string(number) +
                     " has no EXTERNAL_ID.");
            return false;
        }
    }
    return true;
}

// Appends the records under the schema; a record with a value its column can't take is
// reported and left out. A failure of the database throws.
std::size_t StoreRecords(data::Connection& connection, data::MemoryRecordset* records,
                         std::string_view table, const Fields& fields, int schema_id,
                         const MessageSink& messages) {
    if (records == nullptr || records->IsEmpty()) return 0;
    // Finds each field's position once, so that the provider may order its fields freely and the
    // loop needs no search by name.
    std::array<std::optional<std::size_t>, kRecordFieldCount> source;
    for (std::size_t k = 0; k < fields.size(); ++k)
        source[k] = records->FieldIndex(fields[k].name);
    const std::string sql = InsertStatement(table, fields);
    // Reused for all records. A refused record can leave it half filled, but it is not executed
    // then, and the next one overwrites every slot before its own insert.
    std::vector<OwnedValue> params(kRecordFieldCount + 1);
    std::size_t failed = 0;
    for (records->MoveFirst(); !records->IsEOF(); records->MoveNext()) {
        params[0] = StoreInt(schema_id);
        std::optional<std::string_view> refused;
        for (std::size_t k = 0; k < fields.size() && !refused; ++k) {
            // A field the provider's recordset lacks stays NULL.
            if (!source[k]) {
                params[k + 1] = OwnedValue();
                continue;
            }
            // Checking the value here keeps the refusal to one record. Left to the database, it
            // would raise an error, and on PostgreSQL a failed statement makes the rest of the
            // transaction unusable.
            auto value = ForColumn(fields[k], *records->Get(*source[k]));
            if (value)
                params[k + 1] = std::move(*value);
            else
                refused = fields[k].name;
        }
        if (refused) {
            ++failed;
            // Only the first field that does not fit is named. EXTERNAL_ID can be read without a
            // test because CheckRecords has made sure that the field exists.
            messages("The value of " + std::string(*refused) + " does not fit its column: " +
                     FormatSqlValue(*records->Get("EXTERNAL_ID"), false));
            continue;
        }
        connection.Execute(sql, params);
    }
    return failed;
}

// Gives the schema's id and its selection set, with NULL read as an empty string. An id that is
// not an integer counts as not found.
std::optional<std::pair<int, std::string>> LookUp(data::Connection& connection,
                                                  const SchemaRequest& request) {
    const std::array<OwnedValue, 2> params{OwnedValue::Text(request.schema_name),
                                           OwnedValue::Text(request.type_name)};
    data::Snapshot rows;
    connection.Select(kLookup, params, rows);
    if (rows.RowCount() == 0) return std::nullopt;
    data::Value id = rows.Cell(0, 0), selection = rows.Cell(0, 1);
    if (id.kind != ValueKind::Int) return std::nullopt;
    return std::pair{static_cast<int>(id.i), selection.kind == ValueKind::Text
                                                 ? std::string(selection.bytes)
                                                 : std::string()};
}

// The schema row goes last, so that no node or link row is left pointing to a deleted schema in
// between. Positions saved in these rows are lost with them, as the later inserts do not write
// those columns.
void DeleteRows(data::Connection& connection, int schema_id) {
    const std::array<OwnedValue, 1> id{StoreInt(schema_id)};
    connection.Execute("DELETE FROM KVR_NODES WHERE SCHEMA_ID = ?", id);
    connection.Execute("DELETE FROM KVR_LINKS WHERE SCHEMA_ID = ?", id);
    connection.Execute("DELETE FROM KVR_SCHEMA WHERE SCHEMA_ID = ?", id);
}

void InsertSchemaRow(data::Connection& connection, const SchemaRequest& request,
                     const std::string& selection, int schema_id) {
    std::vector<OwnedValue> params{OwnedValue::Text(request.type_name),
                                   OwnedValue::Text(request.schema_name),
                                   TextOrNull(request.version_name), TextOrNull(selection)};
    // Without a valid id the column is left out and the database has to supply the number;
    // StoreSchema reads it back afterwards.
    if (!IsSchemaId(schema_id)) {
        connection.Execute("INSERT INTO KVR_SCHEMA (SCHEMA_TYPE_NAME, SCHEMA_NAME, VERSION_NAME, "
                           "SELECTION_SET) VALUES (?, ?, ?, ?)",
                           params);
        return;
    }
    // SCHEMA_ID is the first column of this statement, so its value has to go in front of the four
    // others.
    params.insert(params.begin(), StoreInt(schema_id));
    connection.Execute("INSERT INTO KVR_SCHEMA (SCHEMA_ID, SCHEMA_TYPE_NAME, SCHEMA_NAME, "
                       "VERSION_NAME, SELECTION_SET) VALUES (?, ?, ?, ?, ?)",
                       params);
    if (connection.Kind() == data::Backend::Postgres) {
        // An identifier given by hand does not move the generator on: move it past it.
        data::Snapshot ignored;
        // With a highest id of 41 the next generated one is 42; otherwise the generator could hand
        // out an id already in use. The names are in lower case because pg_get_serial_sequence
        // takes the column name literally, without folding its case.
        connection.Select("SELECT setval(pg_get_serial_sequence('kvr_schema', 'schema_id'), "
                          "(SELECT MAX(SCHEMA_ID) FROM KVR_SCHEMA))",
                          {}, ignored);
    }
}

} // namespace

// A schema_id that IsSchemaId refuses asks for a generated one. The result starts with the id
// passed in and keeps it on every failure.
StoreResult StoreSchema(data::Connection* connection, data::MemoryRecordset* nodes,
                        data::MemoryRecordset* links, const SchemaRequest& request, int schema_id,
                        const MessageSink& messages) {
    StoreResult result;
    result.schema_id = schema_id;
    if (connection == nullptr) {
        messages("Error while getting connection.");
        return result;
    }
    if (!CheckRecords(nodes, "node", messages) || !CheckRecords(links, "link", messages))
        return result;
    try {
        Transaction transaction(*connection);
        int id = schema_id;
        std::string selection = request.selection_set;
        if (auto existing = LookUp(*connection, request)) {
            // The id of the schema being replaced wins over the one passed in, so drawings that
            // carry it in ID_SCHEMA still match. Its selection set is kept only when the request
            // brings none, and must be read before the rows are deleted.
            id = existing->first;
            if (selection.empty()) selection = existing->second;
            DeleteRows(*connection, id);
        }
        InsertSchemaRow(*connection, request, selection, id);
        auto stored = LookUp(*connection, request);
        if (!stored || !IsSchemaId(stored->first)) {
            messages("Error during retrieving schema in KVR_SCHEMA table. Schema not found");
            // Leaves the block before Commit, as an exception would.
            return result;
        }
        id = stored->first;
        std::size_t failed =
            StoreRecords(*connection, nodes, "KVR_NODES", NodeFields(), id, messages) +
            StoreRecords(*connection, links, "KVR_LINKS", LinkFields(), id, messages);
        transaction.Commit();
        // Set only after the commit, so an error thrown by Commit still returns the failure
        // result. Refused records do not prevent success; they are only counted.
        result = {true, id, failed};
    } catch (const data::Error& e) {
        messages("Error : " + std::string(e.what()) + "\r\nwhile storing : " + request.type_name +
                 " " + request.schema_name);
        return result;
    }
    if (result.failed_records > 0)
        messages(std::to_string(result.failed_records) + " records could not be stored.");
    return result;
}

} // namespace vesk::plugin
