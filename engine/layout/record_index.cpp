/*
 * Keeps one int per record slot, with -1 for no entry, and checks that a pointer is the start of a
 * slot before it touches the slot's word.
 */
#include "layout/record_index.h"

#include "store/record_arena.h"
#include "store/slab.h"

namespace vesk::layout {

bool RecordIndex::IsSlotStart(const Record* r) {
    if (r == nullptr || !arena::Contains(r)) return false;
    if (!slab::IsRegisteredSlab(slab::SlabBase(r))) return false;
    const slab::SlabHeader* s = slab::SlabOf(r);
    const auto offset = static_cast<std::size_t>(reinterpret_cast<const std::byte*>(r) -
                                                 reinterpret_cast<const std::byte*>(s));
    // With first 64 and record_size 48, offset 112 starts a slot and offset 120 is refused, being
    // 8 bytes into one.
    return offset >= s->first && (offset - s->first) % s->record_size == 0 &&
           slab::SlotIndex(s, r) < s->capacity;
}

std::pair<int, bool> RecordIndex::TryEmplace(const Record* r, int value) {
    if (!IsSlotStart(r)) return {-1, false};
    int& word = *words_.At(r, true);
    if (word != -1) return {word, false};
    word = value;
    ++size_;
    return {value, true};
}

int RecordIndex::Find(const Record* r) const {
    return IsSlotStart(r) ? words_.Get(r) : -1;
}

} // namespace vesk::layout
