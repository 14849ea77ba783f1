// Stand-ins on the link polyline until the link geometry builds the links' own symbols.
#include "display/link_positions.h"

#include <cmath>
#include <vector>

#include "display/link_graphics.h"
#include "graph/geometry.h"
#include "graph/object_record.h"
#include "graph/open/engine_defaults.h"
#include "store/store.h"
#include "vesk/codes.h"

namespace vesk {

bool GetMiddleSegment(Record* linkGraphic, Point& start, Point& end) {
    Record* link = GetObjectSpecificRecord(RecGetOwner(R_OBJAPP_OBJGRAPH, linkGraphic));
    Record* space = RecGetOwner(R_ESPACE_OBJGRAPH, linkGraphic);
    if (link == nullptr || link->tag != T_ARC || space == nullptr) return false;
    const std::vector<Point> p = BuildLinkPolyline(link, space);
    const std::size_t n = p.size();
    if (n < 2) return false;
    // For 4 points m is 2 and the segment is p[1] to p[2]; for 2 points m is 1 and it is the sole
    // segment.
    const std::size_t m = n / 2;
    if (n % 2 == 0) {
        start = p[m - 1];
        end = p[m];
        return true;
    }
    // An odd count is at least 3 here, so p[m + 1] exists. With 5 points, p[1]-p[2] is compared
    // with p[2]-p[3].
    const bool before = GetSegmentLength(p[m - 1], p[m]) > GetSegmentLength(p[m], p[m + 1]);
    start = before ? p[m - 1] : p[m];
    end = before ? p[m] : p[m + 1];
    return true;
}

bool ComputeLinkEndPositions(Record* link, Record* node, Record* space, Point& end, Point& next) {
    const std::vector<Point> p = BuildLinkPolyline(link, space);
    const std::size_t n = p.size();
    if (n < 2) return false;
    // The origin is tested first, so a link that starts and ends at the same node reports its
    // origin end.
    if (RecGetOwner(R_NOEUD_ARC_ORIG, link) == node) {
        end = p[0];
        next = p[1];
        return true;
    }
    if (RecGetOwner(R_NOEUD_ARC_EXT, link) == node) {
        end = p[n - 1];
        next = p[n - 2];
        return true;
    }
    return false;
}

Point ComputeLinkLabelPosition(Record* linkGraphic, Record* property, Point& direction) {
    Record* space = RecGetOwner(R_ESPACE_OBJGRAPH, linkGraphic);
    const double zoom = space != nullptr ? RecGetDouble(space, A_ESPACE_ZOOML) : 1.0;
    const double relative = DefaultDouble(1196);
    // A positive relative default scales with the space: dimension 100, zoom 2 and 0.05 give 10.
    // Otherwise the fixed distance is scaled by zoom alone.
    const double d = relative > 0 ? RecGetDouble(space, A_ESPACE_DIMENSION) * zoom * relative
                                  : zoom * DefaultDouble(FLinkLabelDistance);
    Point a, b;
    if (!GetMiddleSegment(linkGraphic, a, b)) {
        direction = {1, 0};
        return {RecGetDouble(linkGraphic, A_OBJGRAPH_NEWX),
                RecGetDouble(linkGraphic, A_OBJGRAPH_NEWY)};
    }
    const Point mid{(a.x + b.x) / 2, (a.y + b.y) / 2};
    // Nearly vertical means an x extent under 1% of the y extent. From (0, 10) to (0.05, 0), 0.05
    // is below 0.1, so the ends are ordered by y and the direction runs towards (0, 10).
    const bool vertical = std::fabs(a.x - b.x) < 0.01 * std::fabs(a.y - b.y);
    const bool swap = vertical ? a.y > b.y : a.x > b.x;
    const double dx = swap ? a.x - b.x : b.x - a.x;
    const double dy = swap ? a.y - b.y : b.y - a.y;
    Point normal{1, 0};
    direction = {0, -1};
    // Below this length the division would be meaningless, so the preset direction and normal
    // stay.
    if (std::fabs(dx) + std::fabs(dy) > 0.001) {
        const double l = std::sqrt(dx * dx + dy * dy);
        direction = {dx / l, dy / l};
        normal = {-dy / l, dx / l};
    }
    // The normal is the direction turned by a quarter: for a segment from (0, 0) to (10, 0) it is
    // (0, 1), and with d = 3 the label lands at (5, 3) or (5, -3).
    const double side = RecGetInt(property, A_VARAPP_POSITION) == F_ABOVE ? d : -d;
    return {mid.x + side * normal.x, mid.y + side * normal.y};
}

} // namespace vesk
