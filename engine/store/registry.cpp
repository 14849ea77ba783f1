// The registry of live records: a bit per slab of the record range, and each slot's live bit.
#include <cassert>
#include <vector>

#include "store/record_arena.h"
#include "store/registry.h"
#include "store/slab.h"

namespace vesk {

namespace slab {

namespace {

// One bit per 64 KiB of the record range, set when a slab starts there: every slab comes from
// the range, so a look-up is a bounds check and a bit test, whatever the number of slabs.
// Grows with the highest slab; a registered slab is never removed.
std::vector<std::uint64_t> g_bits;

// The slab number of an address in the record range, or false when it lies outside it.
bool SlabNumber(std::uintptr_t base, std::size_t& number) {
    const auto start = reinterpret_cast<std::uintptr_t>(arena::g_base);
    if (arena::g_base == nullptr || base < start) return false;
    number = (base - start) / kSlabBytes;
    return true;
}

} // namespace

void RegisterSlab(const SlabHeader* s) {
    std::size_t number = 0;
    [[maybe_unused]] const bool inRange = SlabNumber(reinterpret_cast<std::uintptr_t>(s), number);
    assert(inRange && "a slab outside the record range");
    if (number / 64 >= g_bits.size()) g_bits.resize(number / 64 + 1, 0);
    g_bits[number / 64] |= std::uint64_t{1} << (number % 64);
}

bool IsRegisteredSlab(std::uintptr_t base) {
    std::size_t number = 0;
    if (!SlabNumber(base, number) || number / 64 >= g_bits.size()) return false;
    return (g_bits[number / 64] >> (number % 64)) & 1U;
}

std::size_t RegistryBytes() {
    return g_bits.capacity() * sizeof(std::uint64_t);
}

} // namespace slab

int RecRegisteredType(const void* p) {
    if (p == nullptr) return 0;
    std::uintptr_t base = slab::SlabBase(p);
    if (!slab::IsRegisteredSlab(base)) return 0;
    const auto* s = reinterpret_cast<const slab::SlabHeader*>(base);
    // One quotient gives both the slot and the alignment check (a slab is 64 KiB).
    const auto offset = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(p) - base);
    if (offset < s->first) return 0;
    const std::uint32_t rel = offset - s->first;
    const std::uint32_t slot = slab::DivideBySize(s, rel);
    if (slot * s->record_size != rel) return 0;
    if (slot >= s->used || !slab::IsLive(s, slot)) return 0;
    // Only now is the tag known to be ours to read.
    int tag = static_cast<const Record*>(p)->tag;
    return tag == s->type ? tag : 0;
}

} // namespace vesk
