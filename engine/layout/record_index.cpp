#include "layout/record_index.h"

#include <algorithm>

#include "store/record_arena.h"
#include "store/slab.h"

namespace vesk::layout {

bool RecordIndex::Locate(const Record* r, Place* at) {
    if (r == nullptr || !arena::Contains(r)) return false;
    if (!slab::IsRegisteredSlab(slab::SlabBase(r))) return false;
    const slab::SlabHeader* s = slab::SlabOf(r);
    const auto offset = static_cast<std::size_t>(reinterpret_cast<const std::byte*>(r) -
                                                 reinterpret_cast<const std::byte*>(s));
    if (offset < s->first || (offset - s->first) % s->record_size != 0) return false;
    at->slot = slab::SlotIndex(s, r);
    at->slots = s->capacity;
    at->slab = static_cast<std::size_t>(reinterpret_cast<const std::byte*>(s) - arena::g_base) /
               slab::kSlabBytes;
    return at->slot < at->slots;
}

std::pair<int, bool> RecordIndex::TryEmplace(const Record* r, int value) {
    Place at{};
    if (!Locate(r, &at)) return {-1, false};
    if (at.slab >= slabs_.size()) slabs_.resize(at.slab + 1);
    std::unique_ptr<int[]>& words = slabs_[at.slab];
    if (words == nullptr) {
        words = std::make_unique<int[]>(at.slots);
        std::fill_n(words.get(), at.slots, -1);
    }
    int& word = words[at.slot];
    if (word != -1) return {word, false};
    word = value;
    ++size_;
    return {value, true};
}

int RecordIndex::Find(const Record* r) const {
    Place at{};
    if (!Locate(r, &at) || at.slab >= slabs_.size() || slabs_[at.slab] == nullptr) return -1;
    return slabs_[at.slab][at.slot];
}

} // namespace vesk::layout
