// The box around the graphics that a list of objects has in a space.
#pragma once

#include "graph/geometry.h"
#include "store/record.h"
#include "vesk/types.h"

namespace vesk {

// Widens the box by the graphic of every listed object in the space: the symbol's box carried
// by the placement for a node, flag or drawing graphic whose box is not computed yet, else the
// graphic's stored box. False, and the box all zeros, when no listed object has a graphic there.
bool GetObjectsBoundingBox(Record* space, const FObjectList* list, Box& box);

// The same for every object of the net (patterns and objects being deleted apart) whose own
// visibility does not hide it, walked where the net holds them: no list is made.
bool GetNetBoundingBox(Record* net, Record* space, Box& box);

} // namespace vesk
