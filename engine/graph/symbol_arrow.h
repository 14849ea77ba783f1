// Arrow heads appended to the symbols that links, rerouters and relaters build.
#pragma once

#include "store/record.h"

namespace vesk {

// Appends a filled arrow head to the symbol: a solid interior style, then a triangle of length
// and base width s with its tip at (x, y), pointing along the unit direction (ux, uy).
void AddPolygonItem(Record* symbol, double x, double y, double s, double ux, double uy);

} // namespace vesk
