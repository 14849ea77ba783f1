// Values as the data layer hands them out: a small tagged value that borrows its text from
// the snapshot it came from, the logical field types, and the one error type of the layer.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace vesk::data {

// Every failure of a database, a connection or a conversion; what() is the detail a caller
// may show (never a password).
class Error : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

enum class ValueKind : std::uint8_t { Null, Int, Real, Text, Blob };

// A value; Text and Blob borrow their bytes from the recordset until it changes.
struct Value {
    ValueKind kind = ValueKind::Null;
    std::int64_t i = 0;
    double r = 0;
    std::string_view bytes;

    static Value Null() { return {}; }
    static Value Int(std::int64_t v) { return {ValueKind::Int, v, 0, {}}; }
    static Value Real(double v) { return {ValueKind::Real, 0, v, {}}; }
    static Value Text(std::string_view v) { return {ValueKind::Text, 0, 0, v}; }
    static Value Blob(std::string_view v) { return {ValueKind::Blob, 0, 0, v}; }
};

// A value that owns its bytes (rows being written, parameters).
struct OwnedValue {
    ValueKind kind = ValueKind::Null;
    std::int64_t i = 0;
    double r = 0;
    std::string bytes;

    OwnedValue() = default;
    explicit OwnedValue(const Value& v) : kind(v.kind), i(v.i), r(v.r), bytes(v.bytes) {}
    static OwnedValue Text(std::string v) {
        OwnedValue o;
        o.kind = ValueKind::Text;
        o.bytes = std::move(v);
        return o;
    }
    Value View() const { return {kind, i, r, bytes}; }
};

// The field types the object layer distinguishes; each has a DAO and an ADO type code.
enum class FieldType : std::uint8_t {
    Boolean,
    Byte,
    Integer, // 16-bit
    Long,    // 32-bit
    BigInt,  // 64-bit
    Currency,
    Single,
    Double,
    Date,
    Text,
    Memo,
    LongBinary,
    VarBinary,
    Other, // passed as text
};

int DaoTypeCode(FieldType type);
int AdoTypeCode(FieldType type);

// The field type a declared column type names (SQLite's declared types, the names the
// models use); Other when it names none.
FieldType FieldTypeFromDeclared(std::string_view declared);
// The type of a value of no declared type, by its storage class.
FieldType FieldTypeFromValue(ValueKind kind);

} // namespace vesk::data
