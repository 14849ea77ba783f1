// The two outlines a symbol may carry besides its items: the boundary, where links and poles
// stop, and the frame drawn around its picture. Each is replaced, never edited in place.
#pragma once

#include <span>

#include "graph/geometry.h"
#include "store/record.h"

namespace vesk {

// Frame shapes (CADRE.FORME).
inline constexpr int kFramePolygon = 1236;
inline constexpr int kFrameEllipse = 1237;
// Outline points of an elliptical frame; its table also holds the centre and the radii.
inline constexpr int kEllipseFramePoints = 64;

// Deletes the symbol's boundary, of either kind, and gives it a new empty one: a polygon without
// points, or a circle at the origin. Returns the new boundary record.
Record* ReplaceSymbolBoundary(Record* symbol, bool polygonal);
// A circular boundary around (cx, cy), its rim point straight above the centre.
void SetCircleBoundary(Record* symbol, double cx, double cy, double radius);

// Replaces the frame by a polygonal one through the points.
void SetPolygonFrame(Record* symbol, std::span<const Point> points);
// Replaces the frame by an ellipse of 64 points around (cx, cy) with radii rx and ry.
void BuildEllipseFrame(Record* symbol, double cx, double cy, double rx, double ry);

} // namespace vesk
