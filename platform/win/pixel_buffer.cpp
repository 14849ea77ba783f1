#include "platform/win/pixel_buffer.h"

#include <sys/mman.h>

namespace vesk::win {

void ReservePixels(std::vector<std::uint32_t>& pixels, std::size_t n) {
    constexpr std::uintptr_t kHuge = std::uintptr_t{2} << 20;
    pixels.reserve(n);
    const auto begin = reinterpret_cast<std::uintptr_t>(pixels.data());
    const std::uintptr_t end = begin + n * sizeof(std::uint32_t);
    // The whole huge pages within the room; its edges stay ordinary pages.
    const std::uintptr_t from = (begin + kHuge - 1) & ~(kHuge - 1);
    const std::uintptr_t to = end & ~(kHuge - 1);
    if (from < to) ::madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
}

} // namespace vesk::win
