// The points of offset links (trunk links and parallel links), recomputed from the path of
// their reference link in each space.
#include <algorithm>
#include <cmath>
#include <vector>

#include "display/render/link_positions.h"
#include "graph/create/trunk_links.h"
#include "graph/geometry.h"
#include "graph/graphic_status_chain.h"
#include "graph/links/link_points.h"
#include "graph/object_record.h"
#include "store/event_cascades.h"
#include "store/store.h"
#include "vesk/codes.h"

namespace vesk {
namespace {

// Rebuilds the points of an offset link from the polyline of its reference link in one space.
// BuildParallelLinkPoints empties the link first, then reads the trunk's end fractions and the
// scaled offsets, turns the path to run in the link's own direction and appends the new points in
// path order. Frame supplies the direction and normal of a segment, and OffsetCorner joins two
// shifted segments at a bend. Points are stored with mode 0 where the drawing stops and with mode
// 1 elsewhere.
Point Add(Point a, Point b, double k) {
    return {a.x + b.x * k, a.y + b.y * k};
}

// Unit vector and left normal of the segment.
void Frame(Point s1, Point s2, Point& u, Point& v) {
    const double len = GetSegmentLength(s1, s2);
    // A segment of zero length yields zero vectors, so an offset along them leaves a point where
    // it is instead of dividing by zero.
    u = len > 0 ? Point{(s2.x - s1.x) / len, (s2.y - s1.y) / len} : Point{};
    v = {-u.y, u.x};
}

// Where the offset lines of two consecutive segments meet.
bool OffsetCorner(Point p0, Point p1, Point p2, double dx, Point& out) {
    Point u1, v1, u2, v2;
    Frame(p0, p1, u1, v1);
    Frame(p1, p2, u2, v2);
    LineCoefficients l1, l2;
    // With p0 (0,0), p1 (10,0), p2 (10,10) and dx 2, the shifted lines are y = 2 and x = 8, and
    // the corner is (8,2).
    if (!GetLineCoefficients(Add(p0, v1, dx), Add(p1, v1, dx), l1)) return false;
    if (!GetLineCoefficients(Add(p1, v2, dx), Add(p2, v2, dx), l2)) return false;
    return IntersectLines(l1, l2, out) == kGeometryFound;
}

} // namespace

void BuildParallelLinkPoints(Record* reference, Record* link, Record* space) {
    Record* common = GetObjectCommonRecord(link);
    double d = 0, e = 0;
    Record* group = nullptr;
    const bool inTrunk = GetTrunkMembership(common, &group) != 0 && group != nullptr;
    if (inTrunk)
        if (Record* trunk = FirstMemberOrNull(R_CLASSE_FAISCEAU, group)) {
            d = RecGetDouble(trunk, A_FAISCEAU_AFFORIG);
            e = RecGetDouble(trunk, A_FAISCEAU_AFFEXT);
        }
    // The old points go even when space is null, which leaves the link with no points and a count
    // of 0.
    while (Record* q = FirstMemberOrNull(R_ARC_POINTARC, link))
        RemoveLinkPoint(q);
    RecSetInt(link, A_ARC_NBPOINTS, 0);
    if (space == nullptr) return;

    const double zoom = RecGetDouble(space, A_ESPACE_ZOOML);
    double dx = RecGetDouble(common, A_OBJAPP_X) * zoom;
    double dy = RecGetDouble(common, A_OBJAPP_Y) * zoom;
    if (RecGetInt(link, A_ARC_ESPMODE) == F_RELATIVE) {
        dx *= RecGetDouble(space, A_ESPACE_DIMENSION);
        dy *= RecGetDouble(space, A_ESPACE_DIMENSION);
    }
    std::vector<Point> p = BuildLinkPolylineWithoutDuplicates(reference, space);
    const std::size_t n = p.size();
    if (n < 2) return;
    // A different origin node means the link runs against its reference. Reversing the path flips
    // the normal, so dx changes sign to stay on the same side.
    if (RecGetOwner(R_NOEUD_ARC_ORIG, reference) != RecGetOwner(R_NOEUD_ARC_ORIG, link)) {
        std::ranges::reverse(p);
        dx = -dx;
    }
    const Point first = p.front(), last = p.back();
    const double chord = GetSegmentLength(first, last);
    // Fractions outside [0, 1) are the invalid pair (0.2, 0.2), as are sums outside [0, 1).
    if (d + e < 0 || d + e >= 1 || d < 0 || d >= 1 || e < 0 || e >= 1) {
        d = e = 0.2;
    } else if (d > 0 && e == 0) {
        // One fraction given alone serves both ends: 0.3 and 0 become 0.3 and 0.3.
        e = d;
    } else if (d == 0 && e > 0) {
        d = e;
    }
    const Point along{last.x - first.x, last.y - first.y};
    const Point a = Add(first, along, d);
    const Point b = Add(first, along, 1 - e);
    auto append = [&](Point q, int mode) { AddLinkPoint(link, 0, q.x, q.y, mode); };

    if (dx == 0 && dy == 0 && inTrunk) {
        if (d > 0) append(a, 0);
        if (e > 0) append(b, 1);
    }
    if (chord == 0 || dx == 0) return;

    if (n == 2) {
        Point u, v;
        Frame(first, last, u, v);
        Point q0 = Add(first, v, dx), q1 = Add(last, v, dx);
        if (dy != 0) {
            // Pulling both ends in by more than half the chord would make them cross. With a chord
            // of 30, a dy of 20 becomes 10.
            if (dy > chord / 2) dy = chord / 3;
            q0 = Add(q0, u, dy);
            q1 = Add(q1, u, -dy);
        }
        append(q0, 1);
        double t = 0;
        // The stop and restart points lie on the chord, so they are projected onto the shifted
        // line.
        if (d > 0) append(ProjectPointOnLine(q0, q1, a, t), 0);
        if (e > 0) append(ProjectPointOnLine(q0, q1, b, t), 1);
        append(q1, 1);
        return;
    }

    Point u, v;
    Frame(p[0], p[1], u, v);
    if (dy < GetSegmentLength(p[0], p[1])) append(Add(Add(p[0], u, dy), v, dx), 1);
    Point x{};
    for (std::size_t j = 1; j + 1 < n; ++j) {
        Point corner;
        const bool found = OffsetCorner(p[j - 1], p[j], p[j + 1], dx, corner);
        if (found) append(corner, 1);
        if (j == n - 2) {
            if (found) {
                x = corner;
            } else {
                // Without a corner, the last inner vertex shifted along the normal of its incoming
                // segment takes its place in the end test below.
                Point pu, pv;
                Frame(n == 3 ? p[0] : p[n - 3], n == 3 ? p[1] : p[n - 2], pu, pv);
                x = Add(p[n - 2], pv, dx);
            }
        }
    }
    Frame(p[n - 2], p[n - 1], u, v);
    const Point end = Add(Add(p[n - 1], u, -dy), v, dx);
    const double toX = GetSegmentLength(p[n - 1], x);
    const double toEnd = GetSegmentLength(p[n - 1], end);
    // The end point is dropped unless it is over 1% nearer the path's end than x: distances 49.8
    // and 50 give 0.004, so it is left out. The first test also ensures that toX is not zero.
    if (toEnd < toX && (toX - toEnd) / toX > 0.01) append(end, 1);
}

} // namespace vesk
