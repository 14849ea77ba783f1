// Per-type slab allocation. Freed slots queue first in, first out, so that a freed address is
// reused as late as possible and a stale handle fails the registry meanwhile.
#include <sys/mman.h>

#include <algorithm>
#include <cstring>

#include "store/asan.h"
#include "store/rare_block.h"
#include "store/record_arena.h"
#include "store/record_text.h"
#include "store/registry.h"
#include "store/slab.h"
#include "store/type_list.h"
#include "store/type_order.h"

namespace vesk {

namespace {

using slab::kFirstSlot;
using slab::kSlabBytes;
using slab::SlabHeader;

struct Pool {
    std::byte* bump = nullptr; // next never-used slot of the current slab
    std::byte* bump_end = nullptr;
    std::byte* free_head = nullptr; // freed slots, linked through their second word
    std::byte* free_tail = nullptr;
    std::size_t slabs = 0;
};

Pool g_pools[kTypeCount + 1];
std::size_t g_live = 0;

std::byte*& FreeLink(std::byte* slot) {
    return *reinterpret_cast<std::byte**>(slot + 8);
}

// A freed slot stays addressable only in its free-list word.
void PoisonFreed([[maybe_unused]] std::byte* slot, [[maybe_unused]] std::size_t size) {
#ifdef VESK_ASAN
    ASAN_POISON_MEMORY_REGION(slot, 8);
    ASAN_POISON_MEMORY_REGION(slot + 16, size - 16);
#endif
}
void Unpoison([[maybe_unused]] std::byte* slot, [[maybe_unused]] std::size_t size) {
#ifdef VESK_ASAN
    ASAN_UNPOISON_MEMORY_REGION(slot, size);
#endif
}

// Slabs come from the record range, which link fields address.
std::byte* TakeSlabMemory() {
    return arena::Take(kSlabBytes, kSlabBytes);
}

void StartSlab(int type, Pool& pool) {
    std::byte* memory = TakeSlabMemory();
#ifdef MADV_POPULATE_WRITE
    // A type's further slabs fill up as its first did: one call faults in the whole slab
    // instead of one fault per page. Best effort on older systems.
    if (pool.slabs != 0 && !arena::IsFaultedIn(memory + kSlabBytes))
        madvise(memory, kSlabBytes, MADV_POPULATE_WRITE);
#endif
    auto* s = reinterpret_cast<SlabHeader*>(memory);
    const auto size = static_cast<std::uint32_t>(g_types[type].size);
    const std::uint32_t side = TypeListSideWords(g_types[type].list);
    // The side words of every slot come first; slot 0 starts on the next cache line.
    const auto slots = static_cast<std::uint32_t>((kSlabBytes - kFirstSlot) / (size + 4 * side));
    const std::uint32_t first = kFirstSlot + (slots * 4 * side + 63) / 64 * 64;
    s->type = type;
    s->record_size = size;
    s->reciprocal = slab::SizeReciprocal(size);
    s->first = first;
    s->capacity = std::min(slots, static_cast<std::uint32_t>((kSlabBytes - first) / size));
    s->used = 0;
    s->side = side;
    slab::RegisterSlab(s);
    pool.bump = memory + first;
    pool.bump_end = pool.bump + static_cast<std::size_t>(s->capacity) * size;
    ++pool.slabs;
}

} // namespace

Record* RecAllocate(int type) {
    assert(IsValidType(type) && g_types[type].size >= int{slab::kMinRecordBytes});
    Pool& pool = g_pools[type];
    const auto size = static_cast<std::size_t>(g_types[type].size);
    std::byte* p;
    if (pool.free_head != nullptr) {
        p = pool.free_head;
        pool.free_head = FreeLink(p);
        if (pool.free_head == nullptr)
            pool.free_tail = nullptr;
        else // freed long ago, so cold: the next take reads its link and clears it
            __builtin_prefetch(&FreeLink(pool.free_head), 1);
        Unpoison(p, size);
        std::memset(p, 0, size);
    } else {
        if (pool.bump == pool.bump_end) StartSlab(type, pool);
        p = pool.bump; // zero since the chunk was allocated
        pool.bump += size;
        ++slab::SlabOf(p)->used;
        // The next slot was never touched, so is in no cache: fetch its lines now, and the
        // next record of the type, often made a whole operation later, is written in cache.
        if (pool.bump != pool.bump_end)
            for (std::size_t line = 0; line < size; line += 64)
                __builtin_prefetch(pool.bump + line, 1);
    }
    SlabHeader* s = slab::SlabOf(p);
    std::uint32_t slot = slab::SlotIndex(s, p);
    s->live[slot / 64] |= std::uint64_t{1} << (slot % 64);
    ++g_live;
    auto* r = reinterpret_cast<Record*>(p);
    r->tag = type;
    return r;
}

void RecFree(Record* r) {
    assert(r != nullptr && RecRegisteredType(r) == r->tag);
    SlabHeader* s = slab::SlabOf(r);
    Pool& pool = g_pools[s->type];
    if (g_types[s->type].rare_link != 0) FreeRareBlock(r);
    std::uint32_t slot = slab::SlotIndex(s, r);
    s->live[slot / 64] &= ~(std::uint64_t{1} << (slot % 64));
    std::fill_n(slab::SideWords(s, slot), s->side, 0U);
    --g_live;
    r->tag = 0;
    auto* p = reinterpret_cast<std::byte*>(r);
    FreeLink(p) = nullptr;
    if (pool.free_tail != nullptr)
        FreeLink(pool.free_tail) = p;
    else
        pool.free_head = p;
    pool.free_tail = p;
    PoisonFreed(p, s->record_size);
}

StoreMemory GetStoreMemory() {
    StoreMemory m{};
    // An owed graphic (record.h) counts as the record it will be.
    m.live_records = g_live + g_owedGraphicCount;
    for (const Pool& pool : g_pools)
        m.slab_bytes += pool.slabs * kSlabBytes;
    m.slab_bytes += RareBlockBytes();
    m.reserved_bytes = arena::CommittedBytes();
    m.registry_bytes = slab::RegistryBytes() + sizeof(g_pools);
    m.order_bytes = TypeOrderBytes();
    m.text_bytes = RecordTextBytes();
    return m;
}

} // namespace vesk
