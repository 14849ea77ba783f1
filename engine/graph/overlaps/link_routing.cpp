// Detours of a link around the boxes of node symbols.
#include <vector>

#include "display/render/link_positions.h"
#include "graph/links/link_points.h"
#include "graph/object_record.h"
#include "graph/overlaps/node_bypass.h"
#include "store/store.h"

namespace vesk {
namespace {

constexpr int kTrunkGroupKind = 7;

// The edges count as inside.
bool Inside(const Box& b, Point p) {
    return p.x >= b.xmin && p.x <= b.xmax && p.y >= b.ymin && p.y <= b.ymax;
}

Box Expanded(const Box& b, double dx, double dy) {
    return {b.xmin - dx, b.ymin - dy, b.xmax + dx, b.ymax + dy};
}

} // namespace

int IsInTrunkGroup(Record* link) {
    Record* common = GetObjectCommonRecord(link);
    if (common == nullptr) return 0;
    for (Record* m = RecFirstMember(R_OBJAPP_ELTCLASSE, common); m != nullptr && m != common;
         m = RecNextMember(R_OBJAPP_ELTCLASSE, m)) {
        Record* group = RecGetOwner(R_CLASSE_ELTCLASSE, m);
        if (group != nullptr && RecGetInt(group, A_CLASSE_TYPECL) == kTrunkGroupKind) return 1;
    }
    return 0;
}

// Each turn looks for the nearest box crossed between start and end, adds one point to pass it,
// and goes on from that point. It ends when the rest of the way is clear, or when no point can be
// added.
int RouteLinkAroundObstacles(Record* link, Point start, Point end, int /*mode*/,
                             std::span<const Obstacle> obstacles, double dx, double dy, int depth) {
    // These boxes are not widened; dx and dy are passed to FindBypassLinkPoint beside them.
    std::vector<Box> boxes;
    boxes.reserve(obstacles.size());
    for (const Obstacle& o : obstacles)
        boxes.push_back(o.box);
    for (;; ++depth) {
        // Starting from the segment's length leaves out obstacles centred as far away as the end
        // or farther. From (0, 0) to (10, 0), centres at distances 4 and 7 qualify and 4 wins,
        // while one at 12 is ignored.
        double best = GetSegmentLength(start, end);
        Box nearest{};
        SegmentCrossings crossing;
        for (const Obstacle& o : obstacles) {
            const Box b = Expanded(o.box, dx, dy);
            // A box holding either end cannot be passed round; this also lets a link leave and
            // reach the symbols of its own nodes.
            if (Inside(b, start) || Inside(b, end)) continue;
            SegmentCrossings c =
                IntersectSegmentWithBox({b.xmin, b.ymin}, {b.xmax, b.ymax}, start, end);
            // Fewer than two crossing points means the segment does not pass through the box.
            if (c.status != kGeometryFound || c.points.size() < 2) continue;
            const double d = GetSegmentLength(start, o.centre);
            if (d > 0 && d < best) {
                best = d;
                nearest = b;
                crossing = std::move(c);
            }
        }
        if (crossing.points.empty()) return 0;
        // Once depth reaches kMaxDetours no further point is asked for, which bounds the loop.
        Record* point = depth >= kMaxDetours
                            ? nullptr
                            : FindBypassLinkPoint(link, {crossing.points[0], crossing.points[1]},
                                                  nearest.xmin, nearest.xmax, nearest.ymin,
                                                  nearest.ymax, {start, end}, boxes, dx, dy);
        if (point == nullptr) {
            // A link between two nodes goes straight rather than half way round.
            if (RecGetOwner(R_NOEUD_ARC_ORIG, link) != nullptr &&
                RecGetOwner(R_NOEUD_ARC_EXT, link) != nullptr)
                for (Record* p = RecFirstMember(R_ARC_POINTARC, link); p != nullptr && p != link;
                     p = RecFirstMember(R_ARC_POINTARC, link))
                    RemoveLinkPoint(p);
            return 1;
        }
        // The next search starts at the new point, so the part already laid is not examined again.
        start = {RecGetDouble(point, A_POINTARC_X), RecGetDouble(point, A_POINTARC_Y)};
    }
}

// A link with an extremity node has no loose end and is left alone. With an origin node the loose
// end is point 1; without one, point 1 stands for the origin and point 2 for the end.
void MoveLooseEndPointLast(Record* link) {
    if (RecGetOwner(R_NOEUD_ARC_EXT, link) != nullptr) return;
    const int number = RecGetOwner(R_NOEUD_ARC_ORIG, link) != nullptr ? 1 : 2;
    Record* point = GetLinkPoint(link, number);
    // Already at the front means already last, as when no detour was added.
    if (point == nullptr || RecFirstMember(R_ARC_POINTARC, link) == point) return;
    // The chain runs newest first: its front holds the last point.
    RecRemoveMember(R_ARC_POINTARC, link, point);
    // Inserting puts the point at the front of the chain, which makes it the last point of the
    // link.
    RecInsertMember(R_ARC_POINTARC, link, point);
}

} // namespace vesk
