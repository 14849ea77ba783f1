#include "files/net/record_run.h"

#include <cstdint>
#include <sys/mman.h>

namespace vesk {

namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;
constexpr std::size_t kBlockBytes = RunBlockPool::kRunBlockWords * sizeof(LinkWord);
// Blocks taken from the heap before the pool maps huge pages: a small net never maps one. Few,
// as a huge page costs about as much to fault in as ten fresh pages of the heap.
constexpr std::size_t kHeapBlocks = 6;

// A huge page's worth of memory aligned to one, or null.
std::byte* MapHugePage() {
    void* raw =
        ::mmap(nullptr, 2 * kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED) return nullptr;
    auto* base = static_cast<std::byte*>(raw);
    const auto at = reinterpret_cast<std::uintptr_t>(base);
    const std::size_t head = ((at + kHugePage - 1) & ~(kHugePage - 1)) - at;
    if (head > 0) ::munmap(base, head);
    if (kHugePage - head > 0) ::munmap(base + head + kHugePage, kHugePage - head);
    // Advice only: without huge pages the blocks fault in page by page.
    ::madvise(base + head, kHugePage, MADV_HUGEPAGE);
    return base + head;
}

} // namespace

RunBlockPool::~RunBlockPool() {
    for (std::byte* map : maps_)
        ::munmap(map, kHugePage);
}

LinkWord* RunBlockPool::Take() {
    constexpr std::size_t kPerMap = kHugePage / kBlockBytes;
    if (left_ == 0 && small_.size() >= kHeapBlocks) {
        if (std::byte* map = MapHugePage()) {
            maps_.push_back(map);
            left_ = kPerMap;
        }
    }
    if (left_ == 0) {
        small_.push_back(std::make_unique_for_overwrite<LinkWord[]>(kRunBlockWords));
        return small_.back().get();
    }
    --left_;
    return reinterpret_cast<LinkWord*>(maps_.back() + (kPerMap - 1 - left_) * kBlockBytes);
}

} // namespace vesk
