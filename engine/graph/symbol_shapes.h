// Small builders of symbol shapes that the port, pole and drawing-item operations share.
#pragma once

#include "store/record.h"

namespace vesk {

// Item codes of the point shapes.
inline constexpr int kItemPolyline = 513;
inline constexpr int kItemPolymarker = 515;
inline constexpr int kItemPolygon = 519;
inline constexpr int kItemContour = 903;

// Appends (x, y) as the newest point of a polyline, polymarker, polygon or contour (by the item
// code) and sets the shape's point count to `count`; any other code does nothing.
void AddShapePoint(Record* shape, int itemCode, double x, double y, int count);
// Appends (x, y) as the newest point of a polyline, polymarker, polygon or contour record, which
// then counts it; any other record is left alone.
void AppendShapePoint(Record* shape, double x, double y);

// Gives the graphic a new unnamed symbol of one polyline from (x1, y1) to (x2, y2); the
// graphic's box is the segment's extent.
void BuildPoleSymbol(Record* graphic, double x1, double y1, double x2, double y2);

} // namespace vesk
