// Records live in 64 KiB slabs, each holding records of one type; the slab header keeps one
// live bit per slot. Slabs of listed types keep a few words per slot of side data between the
// header and slot 0, so that records keep their layout. Shared by the allocator, the registry
// and the type lists.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vesk::slab {

inline constexpr std::size_t kSlabBytes = 64 * 1024;
inline constexpr std::size_t kMinRecordBytes = 16; // tag word and free-list link
inline constexpr std::size_t kMaxSlots = kSlabBytes / kMinRecordBytes;

struct SlabHeader {
    std::int32_t type;
    std::uint32_t record_size;
    std::uint32_t first;      // offset of slot 0 from the slab start
    std::uint32_t capacity;   // slots that fit
    std::uint32_t used;       // slots handed out at least once
    std::uint32_t side;       // side words per slot
    std::uint32_t reciprocal; // SizeReciprocal(record_size)
    std::uint64_t live[kMaxSlots / 64];
};

// Offsets within a slab take 16 bits, so a multiplication by ceil(2^32 / size) and a shift
// give the exact quotient by the record size; a division would cost several times as much on
// every handle check.
static_assert(kSlabBytes <= 65536);
constexpr std::uint32_t SizeReciprocal(std::uint32_t size) {
    return static_cast<std::uint32_t>(((std::uint64_t{1} << 32) + size - 1) / size);
}
inline std::uint32_t DivideBySize(const SlabHeader* s, std::uint32_t offset) {
    return static_cast<std::uint32_t>((std::uint64_t{offset} * s->reciprocal) >> 32);
}

inline constexpr std::uint32_t kFirstSlot = (sizeof(SlabHeader) + 63) / 64 * 64;

inline std::uintptr_t SlabBase(const void* p) {
    return reinterpret_cast<std::uintptr_t>(p) & ~static_cast<std::uintptr_t>(kSlabBytes - 1);
}
inline SlabHeader* SlabOf(const void* p) {
    return reinterpret_cast<SlabHeader*>(SlabBase(p));
}

inline std::uint32_t SlotIndex(const SlabHeader* s, const void* p) {
    return DivideBySize(s,
                        static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(p) -
                                                   reinterpret_cast<std::uintptr_t>(s) - s->first));
}
// The side words of a slot, zero while the slot is free.
inline std::uint32_t* SideWords(SlabHeader* s, std::uint32_t slot) {
    return reinterpret_cast<std::uint32_t*>(reinterpret_cast<std::byte*>(s) + kFirstSlot) +
           std::size_t{slot} * s->side;
}

inline bool IsLive(const SlabHeader* s, std::uint32_t slot) {
    return (s->live[slot / 64] >> (slot % 64)) & 1U;
}

// The set of slabs handed out by the allocator (a bit per slab of the record range).
void RegisterSlab(const SlabHeader* s);
bool IsRegisteredSlab(std::uintptr_t base);
std::size_t RegistryBytes();

} // namespace vesk::slab
