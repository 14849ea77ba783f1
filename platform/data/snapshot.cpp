#include "platform/data/snapshot.h"

#include <limits>

namespace vesk::data {

void Snapshot::Reset(std::vector<Column> columns) {
    columns_ = std::move(columns);
    width_ = columns_.size();
    cells_.clear();
    bytes_.clear();
    deleted_.clear();
}

void Snapshot::Append(const Value& value) {
    Stored& s = cells_.emplace_back();
    s.kind = value.kind;
    s.length = 0;
    switch (value.kind) {
    case ValueKind::Null:
        s.i = 0;
        break;
    case ValueKind::Int:
        s.i = value.i;
        break;
    case ValueKind::Real:
        s.r = value.r;
        break;
    case ValueKind::Text:
    case ValueKind::Blob:
        if (value.bytes.size() > std::numeric_limits<std::uint32_t>::max())
            throw Error("a value is too large");
        s.offset = bytes_.size();
        s.length = static_cast<std::uint32_t>(value.bytes.size());
        bytes_.append(value.bytes);
        break;
    }
}

void Snapshot::SetRow(std::size_t row, std::span<const OwnedValue> values) {
    // Append the new cells, then move them into place; the old bytes stay unused.
    const std::size_t end = cells_.size();
    for (const OwnedValue& v : values)
        Append(v.View());
    for (std::size_t c = 0; c < width_; ++c)
        cells_[row * width_ + c] = cells_[end + c];
    cells_.resize(end);
}

Value Snapshot::Cell(std::size_t row, std::size_t column) const {
    const Stored& s = cells_[row * width_ + column];
    switch (s.kind) {
    case ValueKind::Null:
        break;
    case ValueKind::Int:
        return Value::Int(s.i);
    case ValueKind::Real:
        return Value::Real(s.r);
    case ValueKind::Text:
        return Value::Text(std::string_view(bytes_).substr(s.offset, s.length));
    case ValueKind::Blob:
        return Value::Blob(std::string_view(bytes_).substr(s.offset, s.length));
    }
    return Value::Null();
}

void Snapshot::MarkDeleted(std::size_t row) {
    if (deleted_.size() <= row) deleted_.resize(RowCount(), false);
    deleted_[row] = true;
}

void Snapshot::Reserve(std::size_t rows, std::size_t bytes) {
    cells_.reserve(rows * width_);
    bytes_.reserve(bytes);
}

void Snapshot::ShrinkToFit() {
    cells_.shrink_to_fit();
    bytes_.shrink_to_fit();
}

std::size_t Snapshot::MemoryBytes() const {
    return cells_.capacity() * sizeof(Stored) + bytes_.capacity() + deleted_.capacity() / 8;
}

} // namespace vesk::data
