#include "platform/win/pixel_buffer.h"

#include <cstdint>
#include <new>
#include <sys/mman.h>

namespace vesk::win {
namespace {

std::size_t RoundUp(std::size_t bytes) {
    return (bytes + kHugePixelBytes - 1) & ~(kHugePixelBytes - 1);
}

} // namespace

void* MapPixels(std::size_t bytes) {
    const std::size_t size = RoundUp(bytes);
    // Mapped a huge page longer than needed, then trimmed to an aligned run.
    void* raw = ::mmap(nullptr, size + kHugePixelBytes, PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED) throw std::bad_alloc();
    auto* base = static_cast<char*>(raw);
    const auto at = reinterpret_cast<std::uintptr_t>(base);
    const std::size_t head = ((at + kHugePixelBytes - 1) & ~(kHugePixelBytes - 1)) - at;
    if (head > 0) ::munmap(base, head);
    if (kHugePixelBytes - head > 0) ::munmap(base + head + size, kHugePixelBytes - head);
    char* aligned = base + head;
    // Both are advice: where the kernel has neither, the pixels fault in as they are written.
    ::madvise(aligned, size, MADV_HUGEPAGE);
#ifdef MADV_POPULATE_WRITE
    ::madvise(aligned, size, MADV_POPULATE_WRITE);
#endif
    return aligned;
}

void UnmapPixels(void* p, std::size_t bytes) {
    if (p != nullptr) ::munmap(p, RoundUp(bytes));
}

} // namespace vesk::win
