#include "store/rare_block.h"

#include <cstring>

#include "store/record_arena.h"
#include "store/slab.h"

namespace vesk {
namespace {

// Blocks of every type come from one pool per size; freed blocks are reused last in, first
// out, linked through their first word (which no field uses).
struct Pool {
    std::byte* bump = nullptr;
    std::byte* bump_end = nullptr;
    std::byte* free_head = nullptr;
    std::size_t chunks = 0;
};

constexpr std::size_t kMaxBlockBytes = 128;
Pool g_pools[kMaxBlockBytes / 8 + 1];

std::byte*& FreeLink(std::byte* block) {
    return *reinterpret_cast<std::byte**>(block);
}

} // namespace

Record* TakeRareBlock(Record* r) {
    if (Record* block = RareBlockOf(r)) return block;
    const auto size = static_cast<std::size_t>(g_types[r->tag].rare_bytes);
    assert(size >= 16 && size <= kMaxBlockBytes && size % 8 == 0);
    Pool& pool = g_pools[size / 8];
    std::byte* p;
    if (pool.free_head != nullptr) {
        p = pool.free_head;
        pool.free_head = FreeLink(p);
        std::memset(p, 0, size);
    } else {
        if (static_cast<std::size_t>(pool.bump_end - pool.bump) < size) {
            // Link words address the record range, so blocks come from it too, in chunks
            // the size and alignment of a slab (never registered as one).
            pool.bump = arena::Take(slab::kSlabBytes, slab::kSlabBytes);
            pool.bump_end = pool.bump + slab::kSlabBytes;
            ++pool.chunks;
        }
        p = pool.bump; // zero since the chunk was taken
        pool.bump += size;
    }
    auto* block = reinterpret_cast<Record*>(p);
    LinkAt(r, g_types[r->tag].rare_link) = block;
    return block;
}

void FreeRareBlock(Record* r) {
    Record* block = RareBlockOf(r);
    if (block == nullptr) return;
    LinkAt(r, g_types[r->tag].rare_link) = nullptr;
    auto* p = reinterpret_cast<std::byte*>(block);
    Pool& pool = g_pools[static_cast<std::size_t>(g_types[r->tag].rare_bytes) / 8];
    FreeLink(p) = pool.free_head;
    pool.free_head = p;
}

std::size_t RareBlockBytes() {
    std::size_t bytes = 0;
    for (const Pool& pool : g_pools)
        bytes += pool.chunks * slab::kSlabBytes;
    return bytes;
}

} // namespace vesk
