// The registry of live records: a hash set of slab addresses plus the live bit of each slot.
#include <vector>

#include "store/registry.h"
#include "store/slab.h"

namespace vesk {

namespace slab {

namespace {

// Open addressing with linear probing over slab numbers (address / 64 KiB); 0 marks a free
// entry, which no slab can have since address 0 is never allocated.
std::vector<std::uintptr_t> g_table;
std::size_t g_count = 0;
// The slab of the last successful look-up: handles come in runs from the same slab, and a
// registered slab is never removed, so a hit here needs no probe.
std::uintptr_t g_lastHit = ~std::uintptr_t{0}; // no slab has this number

std::size_t Home(std::uintptr_t key, std::size_t mask) {
    return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ULL) >> 32) & mask;
}

void Insert(std::uintptr_t key) {
    std::size_t mask = g_table.size() - 1;
    std::size_t i = Home(key, mask);
    while (g_table[i] != 0)
        i = (i + 1) & mask;
    g_table[i] = key;
}

} // namespace

void RegisterSlab(const SlabHeader* s) {
    if ((g_count + 1) * 2 > g_table.size()) {
        std::vector<std::uintptr_t> old = std::move(g_table);
        g_table.assign(old.empty() ? 64 : old.size() * 2, 0);
        for (std::uintptr_t key : old)
            if (key != 0) Insert(key);
    }
    Insert(reinterpret_cast<std::uintptr_t>(s) / kSlabBytes);
    ++g_count;
}

bool IsRegisteredSlab(std::uintptr_t base) {
    if (g_table.empty()) return false;
    std::uintptr_t key = base / kSlabBytes;
    if (key == g_lastHit) return true;
    std::size_t mask = g_table.size() - 1;
    for (std::size_t i = Home(key, mask); g_table[i] != 0; i = (i + 1) & mask)
        if (g_table[i] == key) {
            g_lastHit = key;
            return true;
        }
    return false;
}

std::size_t RegistryBytes() {
    return g_table.capacity() * sizeof(std::uintptr_t);
}

} // namespace slab

int RecRegisteredType(const void* p) {
    if (p == nullptr) return 0;
    std::uintptr_t base = slab::SlabBase(p);
    if (!slab::IsRegisteredSlab(base)) return 0;
    const auto* s = reinterpret_cast<const slab::SlabHeader*>(base);
    // One 32-bit division gives both the slot and the alignment check (a slab is 64 KiB).
    const auto offset = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(p) - base);
    if (offset < s->first) return 0;
    const std::uint32_t rel = offset - s->first;
    const std::uint32_t slot = rel / s->record_size;
    if (slot * s->record_size != rel) return 0;
    if (slot >= s->used || !slab::IsLive(s, slot)) return 0;
    // Only now is the tag known to be ours to read.
    int tag = static_cast<const Record*>(p)->tag;
    return tag == s->type ? tag : 0;
}

} // namespace vesk
