// The rows of a query, read whole when it runs: a fixed number of cells per row, sixteen bytes
// a cell, text and binary bytes in one growing buffer. Rows are only appended, replaced or
// marked deleted, so positions stay valid while the cursor walks.
#pragma once

#include "platform/data/value.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace vesk::data {

struct Column {
    std::string name;
    FieldType type = FieldType::Other;
    std::string declared; // the back end's own type name, empty when it gives none
};

class Snapshot {
  public:
    // Starts over with these columns and no rows.
    void Reset(std::vector<Column> columns);
    const std::vector<Column>& Columns() const { return columns_; }
    std::vector<Column>& Columns() { return columns_; }
    std::size_t Width() const { return columns_.size(); }
    std::size_t RowCount() const { return width_ == 0 ? 0 : cells_.size() / width_; }

    // Appends one cell; a row is complete after Width() cells.
    void Append(const Value& value);
    // Replaces a whole row.
    void SetRow(std::size_t row, std::span<const OwnedValue> values);
    Value Cell(std::size_t row, std::size_t column) const;

    void MarkDeleted(std::size_t row);
    bool IsDeleted(std::size_t row) const { return row < deleted_.size() && deleted_[row]; }

    void Reserve(std::size_t rows, std::size_t bytes);
    // Gives back what Reserve and growth took beyond the contents.
    void ShrinkToFit();
    // Bytes held, for the memory figures.
    std::size_t MemoryBytes() const;

  private:
    struct Stored {
        std::uint32_t length;
        ValueKind kind;
        union {
            std::int64_t i;
            double r;
            std::uint64_t offset;
        };
    };
    static_assert(sizeof(Stored) == 16);

    std::vector<Column> columns_;
    std::size_t width_ = 0;
    std::vector<Stored> cells_;
    std::string bytes_;
    std::vector<bool> deleted_;
};

} // namespace vesk::data
