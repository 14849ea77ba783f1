// An address range reserved whole and made usable from its start as an array in it grows.
// The array doubles where it lies: its pages stay the ones it had, and only the added part is
// fresh memory. A first touch of a fresh page costs far more than moving the entries in pages
// already touched (on virtual machines ten microseconds and more a page), so an array copied
// into new memory at each doubling paid for its final size twice over.
#pragma once

#include <cstddef>

namespace vesk {

// Trivially destroyed, so that it may live in a static that an exit handler still uses; the
// owner releases it.
class GrowingRange {
  public:
    // Reserves address space for at least `bytes`, as much as `most` when the system grants
    // it; false when not even `bytes` can be had. Releases what was reserved before.
    bool Reserve(std::size_t bytes, std::size_t most);
    // Makes the first `bytes` readable and writable, zero where they were not before; false
    // when that passes the range or the system refuses.
    bool Commit(std::size_t bytes);
    // Gives the whole range back.
    void Release();

    std::byte* Base() const { return base_; }
    std::size_t Reserved() const { return reserved_; }

  private:
    std::byte* base_ = nullptr;
    std::size_t reserved_ = 0;
    std::size_t committed_ = 0;
};

} // namespace vesk
