#include "documents/object_pool.h"

#include <array>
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
// Chunks stay below the heap's mapping threshold: they come from the heap and go back to it,
// where the next load's rows (read in blocks of their own) find the memory already in use.
constexpr std::size_t kChunk = std::size_t{64} << 10;

struct FreeBlock {
    FreeBlock* next;
};

struct State {
    std::array<FreeBlock*, kLargest / kGrain> free{};
    char* next = nullptr;
    char* end = nullptr;
    std::size_t live = 0;
    // Every chunk, to be given back (and reachable meanwhile, for leak checkers).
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

// Once nothing lives in the pool (the last document closed) the chunks go back to the heap,
// where what is made next (the rows of the next load) can use them.
void ReleaseChunks(State& pool) {
    for (char* chunk : pool.chunks) {
        Unpoison(chunk, kChunk);
        ::operator delete(chunk);
    }
    pool.chunks.clear();
    pool.free.fill(nullptr);
    pool.next = pool.end = nullptr;
}

} // namespace

void* Allocate(std::size_t bytes) {
    if (bytes == 0 || bytes > kLargest) return ::operator new(bytes);
    const std::size_t index = (bytes - 1) / kGrain;
    const std::size_t size = (index + 1) * kGrain;
    State& pool = Pool();
    ++pool.live;
    if (FreeBlock* block = pool.free[index]) {
        Unpoison(block, size);
        pool.free[index] = block->next;
        return block;
    }
    if (static_cast<std::size_t>(pool.end - pool.next) < size) {
        // The rest of the last chunk (less than one block of this size) stays unused.
        pool.next = static_cast<char*>(::operator new(kChunk));
        pool.chunks.push_back(pool.next);
        pool.end = pool.next + kChunk;
        Poison(pool.next, kChunk);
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
    if (--pool.live == 0) ReleaseChunks(pool);
}

} // namespace vesk::documents::pool
