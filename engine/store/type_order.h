// Creation order within the type lists. Every record on a type list has a serial that grows
// with the time it was added, and each type keeps the set of its serials in use, so that a
// record's place in its list (the oldest being 1) counts in logarithmic time whatever was
// added or taken out before it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "store/record.h"

namespace vesk {

// Gives the record, about to go to the front of its type's list, the type's next serial.
void TypeOrderAddNewest(int type, Record* r);
// Forgets the serial of a record leaving its type's list.
void TypeOrderRemove(int type, Record* r);
// The record's place in its type's list counted from the oldest (1), 0 when it is not on the
// list. The record must be live.
int TypeOrderIndex(const Record* r);
// A key that orders records of one type as TypeOrderIndex does, read in constant time: the
// serial it counts from. 0 when the record is not on the list.
std::uint32_t TypeOrderKey(const Record* r);

std::size_t TypeOrderBytes();

} // namespace vesk
