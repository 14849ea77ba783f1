// Copying one object's common record into a net: what every kind of copy shares.
#pragma once

#include <initializer_list>

#include "store/record.h"

namespace vesk {

// The duplication modes: everything the common record carries, or a reduced set.
inline constexpr int kDuplicateReduced = 2078;
inline constexpr int kDuplicateFull = 2079;

// Copies the listed attributes (any value kind) from one record to another of the same type.
void CopyAttributes(const Record* from, Record* to, std::initializer_list<int> attributes);

// A new common record in the net copying the source's kind, place, number, name and display
// states, its user data, its own attribute entries (in the reduced mode only those no filter
// set), in the full mode (or for a flag) its group memberships but trunks, in the full mode its
// property values and label texts; a flag's copy hangs under the copy of its carrier. The copy
// gets a graphic in every space of the net made from the source's graphic in the default space.
Record* DuplicateCommonRecord(Record* source, Record* net, int mode);

} // namespace vesk
