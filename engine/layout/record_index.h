// Record to dense index for the layouts' walks. Records live in slabs of the record range, so
// the index keeps one array per slab met, by slot: a look-up is two loads rather than a hash
// probe, and records made one after the other (the nodes of a net, mostly) sit side by side
// in it, which keeps a large layout's look-ups in the cache.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "store/record.h"

namespace vesk::layout {

class RecordIndex {
  public:
    // The record's index, given `value` when it is new; true in second when it was added.
    // The record must be live.
    std::pair<int, bool> TryEmplace(const Record* r, int value);

    // The record's index, or -1 (for anything that is not a record too).
    int Find(const Record* r) const;
    bool Contains(const Record* r) const { return Find(r) != -1; }
    std::size_t Size() const { return size_; }

  private:
    struct Place {
        std::size_t slab;
        std::uint32_t slot;
        std::uint32_t slots;
    };
    // Where the record's word is; false for anything but the start of a record's slot.
    static bool Locate(const Record* r, Place* at);

    std::vector<std::unique_ptr<int[]>> slabs_; // by slab number in the record range
    std::size_t size_ = 0;
};

} // namespace vesk::layout
