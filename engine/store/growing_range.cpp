#include "store/growing_range.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>

namespace vesk {
namespace {

constexpr std::size_t kPage = 4096;
// Ranges of a huge page or more start on one, so that the system may back them with huge pages
// by its own policy (no hint: see the record arena).
constexpr std::size_t kHugePage = std::size_t{2} << 20;

std::size_t AlignUp(std::size_t n, std::size_t alignment) {
    return (n + alignment - 1) & ~(alignment - 1);
}

} // namespace

bool GrowingRange::Reserve(std::size_t bytes, std::size_t most) {
    Release();
    bytes = AlignUp(std::max<std::size_t>(bytes, 1), kPage);
    // Address space only: nothing is backed until committed. Less is taken when the process
    // may not map that much.
    for (std::size_t size = AlignUp(std::max(most, bytes), kPage);;
         size = std::max(bytes, AlignUp(size / 2, kPage))) {
        const std::size_t slack = size >= kHugePage ? kHugePage : 0;
        void* p = mmap(nullptr, size + slack, PROT_NONE,
                       MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (p == MAP_FAILED) {
            if (size == bytes) return false;
            continue;
        }
        auto* raw = static_cast<std::byte*>(p);
        std::size_t head = 0;
        if (slack != 0) {
            const auto address = reinterpret_cast<std::uintptr_t>(p);
            head = AlignUp(address, kHugePage) - address;
            if (head != 0) munmap(raw, head);
            if (slack - head != 0) munmap(raw + head + size, slack - head);
        }
        base_ = raw + head;
        reserved_ = size;
        committed_ = 0;
        return true;
    }
}

bool GrowingRange::Commit(std::size_t bytes) {
    if (bytes > reserved_) return false;
    const std::size_t end = std::min(AlignUp(bytes, kPage), reserved_);
    if (end <= committed_) return true;
    if (mprotect(base_ + committed_, end - committed_, PROT_READ | PROT_WRITE) != 0) return false;
#ifdef MADV_POPULATE_WRITE
    // An array's slots are read (found empty) before they are written, and a page first read
    // faults twice: commit the pages at once. Best effort on older systems.
    madvise(base_ + committed_, end - committed_, MADV_POPULATE_WRITE);
#endif
    committed_ = end;
    return true;
}

void GrowingRange::Release() {
    if (base_ != nullptr) munmap(base_, reserved_);
    base_ = nullptr;
    reserved_ = 0;
    committed_ = 0;
}

} // namespace vesk
