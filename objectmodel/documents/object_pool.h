// Blocks of a few small sizes for what a load makes by the hundred thousand and a close frees
// at once (graphic objects, the nodes of the tables that find them): carved in order from large
// chunks and kept on a free list per size, each costs a pointer bump or a pop instead of a search
// of the heap, and a type's objects lie together. Freed blocks wait for the next load; the
// chunks go back to the heap once no block is in use. The object model runs on one thread: the pool
// takes no lock. Under the address sanitizer free blocks are poisoned, so that stale uses are still
// caught.
#pragma once

#include <cstddef>
#include <memory>
#include <new>

namespace vesk::documents::pool {

void* Allocate(std::size_t bytes);
void Free(void* block, std::size_t bytes) noexcept;

// For node-based containers: single nodes from the pool, arrays (bucket tables) from the heap.
template <class T> struct Allocator {
    using value_type = T;
    Allocator() = default;
    template <class U> Allocator(const Allocator<U>&) noexcept {}
    T* allocate(std::size_t n) {
        if (n == 1) return static_cast<T*>(Allocate(sizeof(T)));
        return std::allocator<T>().allocate(n);
    }
    void deallocate(T* p, std::size_t n) noexcept {
        if (n == 1)
            Free(p, sizeof(T));
        else
            std::allocator<T>().deallocate(p, n);
    }
    template <class U> bool operator==(const Allocator<U>&) const noexcept { return true; }
};

// Gives a class and its derived classes blocks from the pool (a virtual destructor passes
// the right size back).
struct Pooled {
    static void* operator new(std::size_t bytes) { return Allocate(bytes); }
    static void operator delete(void* block, std::size_t bytes) noexcept { Free(block, bytes); }
};

} // namespace vesk::documents::pool
