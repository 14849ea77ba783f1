// Taking an object out of a group and giving it back what the remaining groups give it.
#pragma once

#include "store/record.h"

namespace vesk {

// Deletes the membership, the object's values of the group's properties and the group's
// effects on its graphics; the remaining groups give it back symbol, arrow, patterns, effects
// and settings; the flags of the group's flag-model assignments go (deferred under a non-zero
// event mask).
void DetachObjectFromGroup(Record* group, Record* common);

} // namespace vesk
