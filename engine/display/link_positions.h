// Positions on a link's drawn path that flags, poles and rerouters hang on.
#pragma once

#include "graph/transform.h"
#include "store/record.h"

namespace vesk {

// The middle segment of the path that the link graphic draws, in space coordinates: between
// the two middle points for an even number of points, else the longer of the two segments that
// meet at the middle point (the later one at equal lengths). False for fewer than two points.
bool GetMiddleSegment(Record* linkGraphic, Point& start, Point& end);

// The link's end at the node, then the next point along the link, in the space. False when the
// node is neither end of the link or the link has fewer than two points there.
bool ComputeLinkEndPositions(Record* link, Record* node, Record* space, Point& end, Point& next);

// The anchor of a label of the property on the link graphic, beside the middle of its middle
// segment (above or below by the property's placement), and the unit direction of the link
// there, oriented from lower to higher x (y for a nearly vertical segment).
Point ComputeLinkLabelPosition(Record* linkGraphic, Record* property, Point& direction);

} // namespace vesk
