// The field types' codes and the declared column types that name them.
#include "platform/data/value.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

namespace vesk::data {
namespace {

struct TypeCodes {
    int dao;
    int ado;
};

// Indexed by FieldType.
constexpr std::array<TypeCodes, 14> kCodes{{
    {1, 11},   // Boolean
    {2, 17},   // Byte
    {3, 2},    // Integer
    {4, 3},    // Long
    {16, 20},  // BigInt
    {5, 6},    // Currency
    {6, 4},    // Single
    {7, 5},    // Double
    {8, 7},    // Date
    {10, 8},   // Text
    {12, 203}, // Memo
    {11, 205}, // LongBinary
    {9, 204},  // VarBinary
    {10, 8},   // Other
}};

// Declared names, tried in order on the upper-cased declaration: the first contained wins,
// so the longer names come before the names they contain.
struct DeclaredName {
    const char* word;
    FieldType type;
};
constexpr DeclaredName kDeclared[] = {
    {"BOOL", FieldType::Boolean},       {"TINYINT", FieldType::Byte},
    {"BYTE", FieldType::Byte},          {"SMALLINT", FieldType::Integer},
    {"BIGINT", FieldType::BigInt},      {"INT", FieldType::Long},
    {"CURRENCY", FieldType::Currency},  {"MONEY", FieldType::Currency},
    {"DOUBLE", FieldType::Double},      {"REAL", FieldType::Double},
    {"NUMERIC", FieldType::Double},     {"DECIMAL", FieldType::Double},
    {"FLOAT", FieldType::Single},       {"SINGLE", FieldType::Single},
    {"DATE", FieldType::Date},          {"TIME", FieldType::Date},
    {"MEMO", FieldType::Memo},          {"VARBINARY", FieldType::VarBinary},
    {"GEOMETRY", FieldType::VarBinary}, {"LONGBINARY", FieldType::LongBinary},
    {"BLOB", FieldType::LongBinary},    {"BYTEA", FieldType::LongBinary},
    {"CHAR", FieldType::Text},          {"TEXT", FieldType::Text},
    {"CLOB", FieldType::Text},
};

} // namespace

int DaoTypeCode(FieldType type) {
    return kCodes[static_cast<std::size_t>(type)].dao;
}
int AdoTypeCode(FieldType type) {
    return kCodes[static_cast<std::size_t>(type)].ado;
}

FieldType FieldTypeFromDeclared(std::string_view declared) {
    std::string upper(declared);
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    for (const DeclaredName& d : kDeclared)
        if (upper.find(d.word) != std::string::npos) return d.type;
    return FieldType::Other;
}

FieldType FieldTypeFromValue(ValueKind kind) {
    switch (kind) {
    case ValueKind::Int:
        return FieldType::BigInt;
    case ValueKind::Real:
        return FieldType::Double;
    case ValueKind::Blob:
        return FieldType::LongBinary;
    case ValueKind::Text:
    case ValueKind::Null:
        break;
    }
    return FieldType::Text;
}

} // namespace vesk::data
