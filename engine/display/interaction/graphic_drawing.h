// Drawing one graphic object, or one of its labels, on the device of the drawing under way.
#pragma once

#include "graph/transform.h"
#include "store/record.h"

namespace vesk {

// Places the graphic's symbol by its kind, applies its effects and highlighting, draws its
// frame, items and labels, and leaves it drawn (status 0) with its selection marks.
void DrawGraphicObject(Record* space, Record* graphic);
void DrawGraphicLabel(Record* graphic, Record* label, const PlacementTransform& t);

} // namespace vesk
