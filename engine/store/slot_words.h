// One word per record, kept by the record's slab in the record range and its slot there: a
// look-up is two loads rather than a hash probe, and records made one after the other sit side
// by side in it. A slab's words are made on first use, every one `kEmpty`.
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

#include "store/record.h"
#include "store/record_arena.h"
#include "store/slab.h"

namespace vesk {

template <class Word, Word kEmpty> class SlotWords {
  public:
    // The record's word; null when its slab has no words yet and `make` is false. The record
    // must start a slot of a slab in the record range.
    Word* At(const Record* r, bool make) {
        const auto number =
            static_cast<std::size_t>(reinterpret_cast<const std::byte*>(r) - arena::g_base) /
            slab::kSlabBytes;
        if (number >= slabs_.size()) {
            if (!make) return nullptr;
            slabs_.resize(number + 1);
        }
        std::unique_ptr<Word[]>& words = slabs_[number];
        const slab::SlabHeader* s = slab::SlabOf(r);
        if (words == nullptr) {
            if (!make) return nullptr;
            words = std::make_unique_for_overwrite<Word[]>(s->capacity);
            std::fill_n(words.get(), s->capacity, kEmpty);
        }
        return &words[slab::SlotIndex(s, r)];
    }
    // The record's word, or kEmpty when none was made.
    Word Get(const Record* r) const {
        const Word* word = const_cast<SlotWords*>(this)->At(r, false);
        return word == nullptr ? kEmpty : *word;
    }
    void Clear() { slabs_.clear(); }

  private:
    std::vector<std::unique_ptr<Word[]>> slabs_;
};

} // namespace vesk
