// Record to dense index for the layouts' walks, a word per record slot: records made one after
// the other (the nodes of a net, mostly) sit side by side in it, which keeps a large layout's
// look-ups in the cache.
#pragma once

#include <cstddef>
#include <utility>

#include "store/record.h"
#include "store/slot_words.h"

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
    // False for anything but the start of a slot in a slab of the record range.
    static bool IsSlotStart(const Record* r);

    SlotWords<int, -1> words_;
    std::size_t size_ = 0;
};

} // namespace vesk::layout
