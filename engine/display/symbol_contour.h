// Where a segment leaving an element crosses the boundary of its symbol.
#pragma once

#include "graph/transform.h"
#include "store/record.h"

namespace vesk {

// The point where the segment from p to q crosses the boundary of the graphic's symbol, in the
// graphic's space; p itself when the symbol has no boundary (flag 0) or on a geometric failure
// (flag 1 missed, 2 inside or too few points, 3 zero radius).
Point GetSymbolContourPoint(const Record* graphic, Point p, Point q, int& flag);

} // namespace vesk
