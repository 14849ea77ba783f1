// The rows of a query, read whole when it runs: a fixed number of cells per row, sixteen bytes
// a cell, in blocks that never move (so growing copies nothing and values stay where they
// are); text and binary bytes in blocks of their own. Blocks start small and double up to
// 2 MiB, where the system may back them with huge pages (fewer page faults on large reads). Rows
// are only appended, replaced or marked deleted, so positions stay valid while the cursor walks.
#pragma once

#include "platform/data/value.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <utility>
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
    std::size_t RowCount() const { return width_ == 0 ? 0 : count_ / width_; }
    // row < RowCount(), without dividing.
    bool HasRow(std::size_t row) const { return row < count_ && (row + 1) * width_ <= count_; }

    // Appends one cell; a row is complete after Width() cells.
    void Append(const Value& value);
    // Replaces a whole row.
    void SetRow(std::size_t row, std::span<const OwnedValue> values);
    Value Cell(std::size_t row, std::size_t column) const {
        const Stored& s = At(row * width_ + column);
        switch (s.kind) {
        case ValueKind::Null:
            break;
        case ValueKind::Int:
            return Value::Int(s.i);
        case ValueKind::Real:
            return Value::Real(s.r);
        case ValueKind::Text:
            return Value::Text({s.bytes, s.length});
        case ValueKind::Blob:
            return Value::Blob({s.bytes, s.length});
        }
        return Value::Null();
    }

    void MarkDeleted(std::size_t row);
    bool IsDeleted(std::size_t row) const { return row < deleted_.size() && deleted_[row]; }

    // Bytes held, for the memory figures.
    std::size_t MemoryBytes() const;

  private:
    struct Stored {
        std::uint32_t length;
        ValueKind kind;
        union {
            std::int64_t i;
            double r;
            const char* bytes;
        };
    };
    static_assert(sizeof(Stored) == 16);
    struct Free {
        std::size_t bytes = 0;
        void operator()(void* p) const;
    };
    using Block = std::unique_ptr<char, Free>;
    static Block Allocate(std::size_t bytes);

    // Chunk k < kGrowing holds 2^(kFirstShift + k) cells; every later chunk 2^kLastShift.
    static constexpr std::size_t kFirstShift = 8, kLastShift = 17;
    static constexpr std::size_t kGrowing = kLastShift - kFirstShift;
    static constexpr std::size_t kGrowingCells = ((std::size_t{1} << kGrowing) - 1) << kFirstShift;
    static std::size_t ChunkCells(std::size_t chunk) {
        return std::size_t{1} << (chunk < kGrowing ? kFirstShift + chunk : kLastShift);
    }
    // The chunk and the place in it of a cell.
    static std::pair<std::size_t, std::size_t> Locate(std::size_t index) {
        if (index < kGrowingCells) {
            const auto chunk =
                static_cast<std::size_t>(std::bit_width((index >> kFirstShift) + 1)) - 1;
            return {chunk, index - (((std::size_t{1} << chunk) - 1) << kFirstShift)};
        }
        return {kGrowing + ((index - kGrowingCells) >> kLastShift),
                (index - kGrowingCells) & ((std::size_t{1} << kLastShift) - 1)};
    }
    Stored& At(std::size_t index) const {
        const auto [chunk, offset] = Locate(index);
        return reinterpret_cast<Stored*>(chunks_[chunk].get())[offset];
    }
    // Makes index the next cell appended.
    void Seek(std::size_t index);
    const char* Keep(std::string_view bytes);

    std::vector<Column> columns_;
    std::size_t width_ = 0;
    std::vector<Block> chunks_;
    std::size_t count_ = 0;
    std::size_t capacity_ = 0; // cells of all chunks
    Stored* next_ = nullptr;   // where the next cell goes, up to end_ (its chunk's end)
    Stored* end_ = nullptr;
    std::vector<Block> blocks_;
    std::size_t block_bytes_ = 0; // bytes of all blocks
    char* free_ = nullptr;
    std::size_t free_left_ = 0;
    std::vector<bool> deleted_;
};

} // namespace vesk::data
