// A recordset held in memory with no connection: fields are appended by name, type and size,
// then rows are added and walked. Providers fill them; nothing is written anywhere until a
// caller copies the rows out.
#pragma once

#include "platform/data/value.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vesk::data {

struct MemoryField {
    std::string name;
    FieldType type = FieldType::Text;
    std::size_t size = 0; // characters for text; 0 for numbers
};

class MemoryRecordset {
  public:
    // False, changing nothing, when a field of that name (ignoring case) is already there or
    // rows were added.
    bool AppendField(std::string name, FieldType type, std::size_t size = 0);
    std::size_t FieldCount() const { return fields_.size(); }
    const MemoryField& Field(std::size_t index) const { return fields_.at(index); }
    std::optional<std::size_t> FieldIndex(std::string_view name) const;

    // Appends a row of nulls and makes it current.
    void AddNew();
    // Sets a field of the current row. False, changing nothing, when there is no current row,
    // no such field, or the value does not fit the field (a text over its size, a number that
    // is not one of the field's kind).
    bool Set(std::string_view name, OwnedValue value);
    bool SetText(std::string_view name, std::string text);
    bool SetInt(std::string_view name, std::int64_t value);
    bool SetReal(std::string_view name, double value);
    // The value of a field of the current row; nothing when there is no such field or row.
    const OwnedValue* Get(std::string_view name) const;
    const OwnedValue* Get(std::size_t field) const;

    std::size_t RowCount() const { return rows_.size(); }
    void MoveFirst() { at_ = 0; }
    void MoveNext() {
        if (at_ < rows_.size()) ++at_;
    }
    bool IsEOF() const { return at_ >= rows_.size(); }
    // Empty: both at the beginning and at the end.
    bool IsEmpty() const { return rows_.empty(); }

  private:
    static std::string Lower(std::string_view text);
    bool Fits(const MemoryField& field, const OwnedValue& value) const;

    std::vector<MemoryField> fields_;
    std::unordered_map<std::string, std::size_t> index_; // lower-case name to field
    std::vector<std::vector<OwnedValue>> rows_;
    std::size_t at_ = 0;
};

} // namespace vesk::data
