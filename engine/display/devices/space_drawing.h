// Drawing a space's graphics on the device in use, and a symbol's items with a placement.
#pragma once

#include "graph/transform.h"
#include "store/record.h"

namespace vesk {

// Draws every graphic of the space on the current device.
void ComputeSpaceProjection(Record* space);

// Draws the drawable items of the symbol, placed by the transform, on the current device.
void DrawSymbolItems(Record* symbol, const PlacementTransform& t);

} // namespace vesk
