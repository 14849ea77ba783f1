// Item groups: a drawable item with the attribute items standing just before it, shifted or
// copied as one.
#pragma once

#include <vector>

#include "store/record.h"

namespace vesk {

// The item group at the record: the attribute items from there on up to and including the
// first drawable item, in drawing order; empty when no drawable item ends it.
std::vector<Record*> ItemGroupAt(Record* symbol, Record* start);

// Shifts the drawable item by (dx, dy): anchors, points, corners and centres move; an arc keeps
// its vectors and radius.
void ShiftItem(Record* item, double dx, double dy);

// Copies the group starting at `start` before list position `position` of the symbol (at the end
// when it has no record there), shifted by (dx, dy), and grows the symbol's box by the copy.
// Texts are measured with the target's own text entries (its graphic in the default space).
void CopyItemGroup(Record* start, Record* targetCommon, Record* symbol, int position, double dx,
                   double dy);

} // namespace vesk
