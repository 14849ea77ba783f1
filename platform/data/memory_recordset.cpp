/*
 * Holds rows in memory behind a lower-cased name index, so lookups by name ignore case.
 * AppendField fixes the layout first: it refuses once a row exists, since AddNew sizes each row to
 * the fields known then. Set and its typed wrappers all pass through FieldIndex and Fits before
 * they touch the row at at_, the position that AddNew and the Move methods share with Get.
 */
#include "platform/data/memory_recordset.h"

#include <cctype>
#include <cmath>
#include <limits>

namespace vesk::data {

std::string MemoryRecordset::Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool MemoryRecordset::AppendField(std::string name, FieldType type, std::size_t size) {
    if (!rows_.empty() || name.empty()) return false;
    // The count before the push is the new field's position. When "ID" follows "id", emplace
    // inserts nothing and the fields stay as they were.
    auto [it, added] = index_.emplace(Lower(name), fields_.size());
    if (!added) return false;
    fields_.push_back({std::move(name), type, size});
    return true;
}

std::optional<std::size_t> MemoryRecordset::FieldIndex(std::string_view name) const {
    auto it = index_.find(Lower(name));
    if (it == index_.end()) return std::nullopt;
    return it->second;
}

void MemoryRecordset::AddNew() {
    rows_.emplace_back(fields_.size());
    at_ = rows_.size() - 1;
}

bool MemoryRecordset::Fits(const MemoryField& field, const OwnedValue& value) const {
    // Null fits a field of whatever type, which is what AddNew fills rows with.
    if (value.kind == ValueKind::Null) return true;
    switch (field.type) {
    case FieldType::Text:
    case FieldType::Memo:
        return value.kind == ValueKind::Text &&
               (field.size == 0 || value.bytes.size() <= field.size);
    case FieldType::Long:
        // The range is checked so that nothing is cut down: 2147483648 is refused here, as 32768
        // is for Integer.
        return value.kind == ValueKind::Int &&
               value.i >= std::numeric_limits<std::int32_t>::min() &&
               value.i <= std::numeric_limits<std::int32_t>::max();
    case FieldType::Integer:
        return value.kind == ValueKind::Int &&
               value.i >= std::numeric_limits<std::int16_t>::min() &&
               value.i <= std::numeric_limits<std::int16_t>::max();
    case FieldType::BigInt:
        return value.kind == ValueKind::Int;
    case FieldType::Double:
    case FieldType::Single:
        return (value.kind == ValueKind::Real && std::isfinite(value.r)) ||
               value.kind == ValueKind::Int;
    default:
        return true;
    }
}

bool MemoryRecordset::Set(std::string_view name, OwnedValue value) {
    if (IsEOF()) return false;
    auto field = FieldIndex(name);
    if (!field || !Fits(fields_[*field], value)) return false;
    // A whole number set in a real field is stored as Real, so 3 becomes 3.0 with i cleared, and a
    // reader finds it in r.
    if (value.kind == ValueKind::Int &&
        (fields_[*field].type == FieldType::Double || fields_[*field].type == FieldType::Single)) {
        value.kind = ValueKind::Real;
        value.r = static_cast<double>(value.i);
        value.i = 0;
    }
    rows_[at_][*field] = std::move(value);
    return true;
}

bool MemoryRecordset::SetText(std::string_view name, std::string text) {
    return Set(name, OwnedValue::Text(std::move(text)));
}

bool MemoryRecordset::SetInt(std::string_view name, std::int64_t value) {
    return Set(name, OwnedValue(Value::Int(value)));
}

bool MemoryRecordset::SetReal(std::string_view name, double value) {
    return Set(name, OwnedValue(Value::Real(value)));
}

const OwnedValue* MemoryRecordset::Get(std::string_view name) const {
    auto field = FieldIndex(name);
    return field ? Get(*field) : nullptr;
}

const OwnedValue* MemoryRecordset::Get(std::size_t field) const {
    if (IsEOF() || field >= fields_.size()) return nullptr;
    // Points into the stored row, so a later Set of the same field shows through it.
    return &rows_[at_][field];
}

} // namespace vesk::data
