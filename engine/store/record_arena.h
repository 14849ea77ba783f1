// The one address range that every record lives in. Link fields hold 32-bit offsets into it
// instead of 8-byte pointers, which makes every record markedly smaller; the range is reserved
// once and committed as records need it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vesk::arena {

// Offsets count 8-byte units, so 32 bits reach 32 GiB.
inline constexpr std::size_t kUnit = 8;
inline constexpr std::size_t kMaxBytes = (std::size_t{1} << 32) * kUnit;

// Start of the range; null until the first call of Reserve.
inline std::byte* g_base = nullptr;

// Reserves the range (idempotent). The largest size the system grants, up to kMaxBytes.
void Reserve();

// Zero-filled memory from the range, aligned to `alignment` (a power of two up to 2 MiB);
// std::bad_alloc when the range is used up. Never given back.
std::byte* Take(std::size_t bytes, std::size_t alignment);

// Whether everything handed out below `end` is already faulted in (by the thread that faults
// fresh memory in ahead of use).
bool IsFaultedIn(const std::byte* end);

// Whether p lies in the part of the range handed out so far.
bool Contains(const void* p);

std::size_t ReservedBytes();
std::size_t CommittedBytes();

} // namespace vesk::arena
