// Drawing one graphic object, or one of its labels, on the device of the drawing under way.
#pragma once

#include <vector>

#include "graph/transform.h"
#include "store/record.h"

namespace vesk {

// Places the graphic's symbol by its kind, applies its effects and highlighting, draws its
// frame, items and labels, and leaves it drawn (status 0) with its selection marks. Given a list,
// a line-like graphic's marks are added to it for the caller to draw over the whole pass.
void DrawGraphicObject(Record* space, Record* graphic, std::vector<Record*>* marksLater = nullptr);
void DrawGraphicLabel(Record* graphic, Record* label, const PlacementTransform& t);

} // namespace vesk
