// Where a segment leaving a graphic crosses the boundary of the graphic's symbol.
#pragma once

#include "graph/transform.h"
#include "store/record.h"

namespace vesk {

// Flags of GetSymbolContourPoint.
inline constexpr int kContourCrossed = 0;
inline constexpr int kContourMissed = 1;
inline constexpr int kContourInside = 2; // both ends inside, too few points or p = q
inline constexpr int kContourZeroRadius = 3;

// The point where the segment from p to q crosses the boundary of the graphic's symbol, scaled
// by the graphic's contour coefficient about the element's position; p itself, with a non-zero
// flag telling why, when there is no crossing. A symbol without boundary gives p and flag 0.
Point GetSymbolContourPoint(const Record* graphic, Point p, Point q, int& flag);

} // namespace vesk
