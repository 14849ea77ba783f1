#include "documents/object_pool.h"

#include <sys/mman.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define VESK_POOL_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VESK_POOL_ASAN 1
#endif
#endif
#ifdef VESK_POOL_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace vesk::documents::pool {
namespace {

// Every block is aligned to a pointer, as the objects and table nodes need.
constexpr std::size_t kGrain = alignof(void*);
constexpr std::size_t kLargest = 256;
// Chunks double from a small first one, so that a small document keeps to a little memory.
constexpr std::size_t kFirstChunk = std::size_t{64} << 10;
constexpr std::size_t kLargestChunk = std::size_t{4} << 20;
// From this size a chunk's pages are faulted in by one call, not one fault each.
constexpr std::size_t kPopulateFrom = std::size_t{1} << 20;
constexpr std::size_t kPage = 4096;

struct FreeBlock {
    FreeBlock* next;
};

struct State {
    std::array<FreeBlock*, kLargest / kGrain> free{};
    char* next = nullptr;
    char* end = nullptr;
    std::size_t chunk = kFirstChunk;
    // Kept so that the chunks stay reachable (leak checkers).
    std::vector<char*> chunks;
};

State& Pool() {
    // Never destroyed: objects freed while statics are torn down still find it.
    static State* state = new State;
    return *state;
}

// A free block can be read only by the pool, and only its link.
void Poison([[maybe_unused]] void* block, [[maybe_unused]] std::size_t size) {
#ifdef VESK_POOL_ASAN
    ASAN_POISON_MEMORY_REGION(block, size);
#endif
}
void Unpoison([[maybe_unused]] void* block, [[maybe_unused]] std::size_t size) {
#ifdef VESK_POOL_ASAN
    ASAN_UNPOISON_MEMORY_REGION(block, size);
#endif
}

} // namespace

void* Allocate(std::size_t bytes) {
    if (bytes == 0 || bytes > kLargest) return ::operator new(bytes);
    const std::size_t index = (bytes - 1) / kGrain;
    const std::size_t size = (index + 1) * kGrain;
    State& pool = Pool();
    if (FreeBlock* block = pool.free[index]) {
        Unpoison(block, size);
        pool.free[index] = block->next;
        return block;
    }
    if (static_cast<std::size_t>(pool.end - pool.next) < size) {
        // The rest of the last chunk (less than one block of this size) stays unused.
        const std::size_t bytes = pool.chunk;
        pool.chunk = std::min(pool.chunk * 2, kLargestChunk);
        pool.chunks.push_back(static_cast<char*>(::operator new(bytes)));
        pool.next = pool.chunks.back();
        pool.end = pool.next + bytes;
#ifdef MADV_POPULATE_WRITE
        if (bytes >= kPopulateFrom) {
            // Best effort: older systems fault the pages in one by one as they are used.
            const auto first = (reinterpret_cast<std::uintptr_t>(pool.next) + kPage - 1) / kPage;
            const auto last = reinterpret_cast<std::uintptr_t>(pool.end) / kPage;
            if (last > first)
                madvise(reinterpret_cast<void*>(first * kPage), (last - first) * kPage,
                        MADV_POPULATE_WRITE);
        }
#endif
        Poison(pool.next, bytes);
    }
    void* block = pool.next;
    pool.next += size;
    Unpoison(block, size);
    return block;
}

void Free(void* block, std::size_t bytes) noexcept {
    if (block == nullptr) return;
    if (bytes == 0 || bytes > kLargest) {
        ::operator delete(block);
        return;
    }
    const std::size_t index = (bytes - 1) / kGrain;
    State& pool = Pool();
    auto* freed = static_cast<FreeBlock*>(block);
    freed->next = pool.free[index];
    pool.free[index] = freed;
    Poison(block, (index + 1) * kGrain);
}

} // namespace vesk::documents::pool
