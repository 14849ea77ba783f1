// Positions on a link's path: its middle segment, the ends at a node, the anchor of a label
// beside it, the path without near-duplicate points, and free places for a bypass point.
#pragma once

#include <span>
#include <vector>

#include "graph/geometry.h"
#include "graph/transform.h"
#include "store/record.h"

namespace vesk {

struct Segment {
    Point a;
    Point b;
};

// The middle segment of the symbol built for the link graphic: between its two extremity
// points without link points, between the two middle link points for an even count, else the
// longer of the two segments meeting at the middle link point (the second at equal lengths).
Segment GetMiddleSegment(const Record* linkGraphic);

// The point at the position along the link's unclipped path in the graphic's space (F_RELATIVE:
// a fraction of its length; otherwise a distance, counted back from the extremity when
// negative), and the segment holding it. Returns the number of link points before the point.
int PlaceNodeOnLink(const Record* linkGraphic, double position, int mode, Segment* segment,
                    Point* point);

// The link's end at the node (its origin end when the node is its origin), then the next point
// along the link: the nearest link point, else the other end.
Segment ComputeLinkEndPositions(Record* link, Record* node, Record* space);

// Label placement settings of a property shown on links.
struct LinkLabelSettings {
    double distance;  // along the link; unset: the largest double
    int distanceKind; // F_RELATIVE or F_ABSOLUTE
    int placement;    // F_ABOVE, else below
};
struct LabelAnchor {
    Point at;
    Point direction; // unit vector of the link there, oriented left to right (bottom to top)
};
LabelAnchor ComputeLinkLabelPosition(const Record* linkGraphic, const LinkLabelSettings& settings);

// The link's path in the space, unclipped, without a point within the space's precision of the
// point before it (the extremity end replaces such a last point).
std::vector<Point> BuildLinkPolylineWithoutDuplicates(Record* link, Record* space);

// Whether the segment from `start` to `candidate` clears every obstacle box, widened by the
// margins: 1 free, 0 blocked, 2 the
// candidate inside a box. Boxes that hold the start are skipped.
int IsBypassPointFree(Point start, Point candidate, std::span<const Box> obstacles, double marginX,
                      double marginY);

// A new last link point of the link beside the segment, away from the box centre (or across
// the reference segment), at the first free candidate; null when none is free.
Record* FindBypassLinkPoint(Record* link, Segment segment, double boxXMin, double boxXMax,
                            double boxYMin, double boxYMax, Segment reference,
                            std::span<const Box> obstacles, double marginX, double marginY);

} // namespace vesk
