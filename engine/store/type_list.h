// Global lists of all records of a type, circular through the type's static head record.
#pragma once

#include <cstdint>

#include "store/record.h"
#include "store/slab.h"

namespace vesk {

// Puts a new record at the front of its type's list and writes its tag.
void RecAddToTypeList(int type, Record* r);
// Takes the record out of its type's list, clears its tag and releases it.
void RecUnlinkAndFree(int type, Record* r);
// The newest record of the type, null when the list is empty.
Record* RecFirstOfType(int type);

// The slot side words of a listed record: its serial in its type's creation order (0 while
// off the list) and, in a singly linked list, the link to the record before it, so that
// taking a record out never walks the list.
enum TypeListSide : std::uint32_t { kSideSerial = 0, kSidePrevious = 1 };

constexpr std::uint32_t TypeListSideWords(ListForm form) {
    return form == ListForm::None ? 0 : form == ListForm::Single ? 2 : 1;
}

inline std::uint32_t* RecSideWords(const Record* r) {
    slab::SlabHeader* s = slab::SlabOf(r);
    return slab::SideWords(s, slab::SlotIndex(s, r));
}

} // namespace vesk
