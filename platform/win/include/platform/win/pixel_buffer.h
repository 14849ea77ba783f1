// Large pixel arrays (window framebuffers, bitmaps) on huge pages, faulted in as they are made.
// On a virtual machine the first touch of a fresh page is most of the cost of a window's first
// picture: about 100 ms for a 2000 x 2000 buffer in 4 KiB pages touched one by one, 2-3 ms for
// the same buffer aligned to huge pages and faulted in by the kernel in one call.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace vesk::win {

// Arrays of at least a huge page get a mapping of their own, aligned to huge pages and faulted
// in at once (every pixel is written right after anyway); smaller ones come from the heap.
void* MapPixels(std::size_t bytes);
void UnmapPixels(void* p, std::size_t bytes);
inline constexpr std::size_t kHugePixelBytes = std::size_t{2} << 20;

template <class T> struct PixelAllocator {
    using value_type = T;
    PixelAllocator() = default;
    template <class U> PixelAllocator(const PixelAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) {
        if (n * sizeof(T) >= kHugePixelBytes) return static_cast<T*>(MapPixels(n * sizeof(T)));
        return std::allocator<T>().allocate(n);
    }
    void deallocate(T* p, std::size_t n) noexcept {
        if (n * sizeof(T) >= kHugePixelBytes)
            UnmapPixels(p, n * sizeof(T));
        else
            std::allocator<T>().deallocate(p, n);
    }
    template <class U> bool operator==(const PixelAllocator<U>&) const noexcept { return true; }
};

using PixelArray = std::vector<std::uint32_t, PixelAllocator<std::uint32_t>>;

// Makes room for n pixels in an empty array; a large one gets the whole huge pages its mapping
// takes anyway, so that it may later grow a little in place.
inline void ReservePixels(PixelArray& pixels, std::size_t n) {
    const std::size_t bytes = n * sizeof(std::uint32_t);
    if (bytes >= kHugePixelBytes)
        n = ((bytes + kHugePixelBytes - 1) & ~(kHugePixelBytes - 1)) / sizeof(std::uint32_t);
    pixels.reserve(n);
}

} // namespace vesk::win
