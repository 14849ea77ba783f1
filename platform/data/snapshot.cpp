#include "platform/data/snapshot.h"

#include <bit>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <mutex>
#include <new>
#include <sys/mman.h>

namespace vesk::data {

namespace {
constexpr std::size_t kHugePage = std::size_t{2} << 20;
constexpr std::size_t kFirstBlockBytes = 4096;

// Blocks that snapshots gave up, kept by size for the next read: a query read again (a document
// opened again or refreshed) then writes into memory already in place instead of faulting in
// fresh pages, which costs more than the copy itself. Kept are the heap's small blocks (4 to 64
// KiB) and the huge ones; the heap maps the sizes in between one by one, and giving those back
// is what makes it keep the next read's row buffers in place rather than trim them.
class KeptBlocks {
  public:
    static KeptBlocks& Instance() {
        // Never destroyed: snapshots of static lifetime may give blocks back after exit begins.
        static KeptBlocks* kept = new KeptBlocks;
        return *kept;
    }
    void* Take(std::size_t bytes) {
        const int slot = Slot(bytes);
        if (slot < 0) return nullptr;
        const std::lock_guard<std::mutex> lock(mutex_);
        Kept& kept = kept_[slot];
        return kept.count == 0 ? nullptr : kept.blocks[--kept.count];
    }
    bool Give(void* block, std::size_t bytes) {
        const int slot = Slot(bytes);
        if (slot < 0) return false;
        const std::lock_guard<std::mutex> lock(mutex_);
        Kept& kept = kept_[slot];
        if (kept.count == Cap(slot)) return false;
        kept.blocks[kept.count++] = block;
        return true;
    }

  private:
    static constexpr int kSmallest = 12;    // 4 KiB
    static constexpr int kLargest = 21;     // kHugePage
    static constexpr int kHeapLargest = 16; // 64 KiB
    static constexpr std::size_t kMostKept = 8;
    // Eight huge blocks (16 MiB), four of each small size (under 0.5 MiB together).
    static constexpr std::size_t Cap(int slot) { return slot == kLargest - kSmallest ? 8 : 4; }
    static int Slot(std::size_t bytes) {
        if (!std::has_single_bit(bytes)) return -1;
        const int log = std::countr_zero(bytes);
        if (log < kSmallest || log > kLargest || (log > kHeapLargest && log < kLargest)) return -1;
        return log - kSmallest;
    }
    struct Kept {
        void* blocks[kMostKept] = {};
        std::size_t count = 0;
    };
    std::mutex mutex_;
    Kept kept_[kLargest - kSmallest + 1];
};

} // namespace

void Snapshot::Free::operator()(void* p) const {
    if (KeptBlocks::Instance().Give(p, bytes)) return;
    std::free(p);
}

Snapshot::Block Snapshot::Allocate(std::size_t bytes) {
    if (void* kept = KeptBlocks::Instance().Take(bytes))
        return Block(static_cast<char*>(kept), Free{bytes});
    void* p = bytes >= kHugePage
                  ? std::aligned_alloc(kHugePage, (bytes + kHugePage - 1) / kHugePage * kHugePage)
                  : std::malloc(bytes);
    if (p == nullptr) throw std::bad_alloc();
    if (bytes >= kHugePage) ::madvise(p, bytes, MADV_HUGEPAGE); // a hint; failure is harmless
    return Block(static_cast<char*>(p), Free{bytes});
}

void Snapshot::Seek(std::size_t index) {
    count_ = index;
    if (index == capacity_) {
        next_ = end_ = nullptr;
        return;
    }
    const auto [chunk, offset] = Locate(index);
    Stored* first = reinterpret_cast<Stored*>(chunks_[chunk].get());
    next_ = first + offset;
    end_ = first + ChunkCells(chunk);
}

void Snapshot::Reset(std::vector<Column> columns) {
    columns_ = std::move(columns);
    width_ = columns_.size();
    chunks_.clear();
    count_ = 0;
    capacity_ = 0;
    next_ = end_ = nullptr;
    blocks_.clear();
    block_bytes_ = 0;
    free_ = nullptr;
    free_left_ = 0;
    deleted_.clear();
}

const char* Snapshot::Keep(std::string_view bytes) {
    if (bytes.empty()) return nullptr;
    if (bytes.size() > free_left_) {
        // Each new block as large as all before it: the total doubles.
        const std::size_t next = std::min(kHugePage, std::max(kFirstBlockBytes, block_bytes_));
        const std::size_t size = std::max(next, bytes.size());
        blocks_.push_back(Allocate(size));
        block_bytes_ += size;
        free_ = blocks_.back().get();
        free_left_ = size;
    }
    char* kept = free_;
    std::memcpy(kept, bytes.data(), bytes.size());
    free_ += bytes.size();
    free_left_ -= bytes.size();
    return kept;
}

void Snapshot::Append(const Value& value) {
    if (next_ == end_) {
        if (count_ == capacity_) {
            const std::size_t cells = ChunkCells(chunks_.size());
            chunks_.push_back(Allocate(cells * sizeof(Stored)));
            capacity_ += cells;
        }
        Seek(count_);
    }
    Stored& s = *next_++;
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
        s.bytes = Keep(value.bytes);
        s.length = static_cast<std::uint32_t>(value.bytes.size());
        break;
    }
    ++count_;
}

void Snapshot::SetRow(std::size_t row, std::span<const OwnedValue> values) {
    // Append the new cells, then move them into place; the old bytes stay unused.
    const std::size_t end = count_;
    for (const OwnedValue& v : values)
        Append(v.View());
    for (std::size_t c = 0; c < width_; ++c)
        At(row * width_ + c) = At(end + c);
    Seek(end);
}

void Snapshot::MarkDeleted(std::size_t row) {
    if (deleted_.size() <= row) deleted_.resize(RowCount(), false);
    deleted_[row] = true;
}

std::size_t Snapshot::MemoryBytes() const {
    return capacity_ * sizeof(Stored) + block_bytes_ + deleted_.capacity() / 8 +
           chunks_.capacity() * sizeof(void*) + blocks_.capacity() * sizeof(void*);
}

} // namespace vesk::data
