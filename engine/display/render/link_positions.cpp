/*
 * Answers questions about positions on a link's path: its middle, a point at a distance, its ends
 * at a node, the anchor of a label and a free spot for a detour point. Most answers start from the
 * points BuildLinkPolyline gives; the middle segment is read from the link's symbol, or from the
 * path while that symbol is still owed. Label placement builds on the middle segment or on the
 * point at a distance. The link's points are chained newest first, so walks in path order go from
 * the last member to the first. FindBypassLinkPoint is the one function here that adds a point to
 * the link.
 */
#include "display/render/link_positions.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "display/render/link_graphics.h"
#include "graph/graphic_symbol.h"
#include "graph/links/link_points.h"
#include "graph/object_record.h"
#include "graph/open/engine_defaults.h"
#include "graph/query/port_position.h"
#include "store/call_frame.h"
#include "store/store.h"
#include "vesk/codes.h"

namespace vesk {
namespace {

constexpr int kItemLinkPoint = 950;
constexpr int kItemLinkEnd = 951;
constexpr int kRelativeLinkLabelDistance = 1196;
// Marks a label without a set distance; it is compared exactly, so settings must hold this very
// value for the label to go to the middle segment.
constexpr double kUnsetDistance = std::numeric_limits<double>::max();

double Length(Segment s) {
    return GetSegmentLength(s.a, s.b);
}

// The longer of two segments, the second at equal lengths.
Segment Longer(Segment first, Segment second) {
    return Length(first) > Length(second) ? first : second;
}

// Port -1 means a free end, stored on the link as an offset from the node's position. Another port
// is looked up on the node's graphic in the space, and without such a graphic the end falls back
// to the node's own position.
Point EndOfLink(Record* link, Record* node, int portAttr, int xAttr, int yAttr, Record* space) {
    Record* common = GetObjectCommonRecord(node);
    if (common == nullptr) return {};
    const int port = RecGetInt(link, portAttr);
    if (port == -1)
        return {RecGetDouble(common, A_OBJAPP_X) + RecGetDouble(link, xAttr),
                RecGetDouble(common, A_OBJAPP_Y) + RecGetDouble(link, yAttr)};
    if (Record* g = FindObjectGraphic(common, space))
        return ComputePortPosition(g, kLinkPortPointKind, port);
    return {RecGetDouble(common, A_OBJAPP_X), RecGetDouble(common, A_OBJAPP_Y)};
}

Point LinkPointAt(Record* q) {
    return {RecGetDouble(q, A_POINTARC_X), RecGetDouble(q, A_POINTARC_Y)};
}

bool Inside(const Box& b, Point p) {
    return p.x >= b.xmin && p.x <= b.xmax && p.y >= b.ymin && p.y <= b.ymax;
}

// Whether the closed segments p0-p1 and q0-q1 meet.
bool SegmentsMeet(Point p0, Point p1, Point q0, Point q1) {
    // The sign tells on which side of the line a-b the point c lies, with 0 for a point on the
    // line.
    auto side = [](Point a, Point b, Point c) {
        const double v = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        return (v > 0) - (v < 0);
    };
    // Only a bounding box test, so it means that c is on the segment just when side() has given 0
    // for the same three points.
    auto within = [](Point a, Point b, Point c) {
        return std::min(a.x, b.x) <= c.x && c.x <= std::max(a.x, b.x) &&
               std::min(a.y, b.y) <= c.y && c.y <= std::max(a.y, b.y);
    };
    const int d1 = side(q0, q1, p0), d2 = side(q0, q1, p1);
    const int d3 = side(p0, p1, q0), d4 = side(p0, p1, q1);
    // Opposite sides both ways is a true crossing. Touching ends and overlapping collinear
    // segments give a 0 and are left to the tests below.
    if (d1 * d2 < 0 && d3 * d4 < 0) return true;
    return (d1 == 0 && within(q0, q1, p0)) || (d2 == 0 && within(q0, q1, p1)) ||
           (d3 == 0 && within(p0, p1, q0)) || (d4 == 0 && within(p0, p1, q1));
}

// The middle segment of a link symbol's points: its link points in order and its two ends.
Segment MiddleOf(const std::vector<Point>& inner, const std::vector<Point>& ends) {
    const std::size_t k = inner.size();
    const Point e1 = !ends.empty() ? ends[0] : Point{};
    // With a single end the segment shrinks to that point, and with none to a default one, so
    // callers must accept a segment without length.
    const Point e2 = ends.size() > 1 ? ends[1] : e1;
    if (k == 0) return {e1, e2};
    // Four link points give the segment between the second and the third, inner[1] and inner[2].
    if (k % 2 == 0) return {inner[k / 2 - 1], inner[k / 2]};
    if (k == 1) return Longer({e1, inner[0]}, {inner[0], e2});
    // Five link points give m = 2, so inner[2] is the middle one and the segments on either side
    // of it are compared. A single link point is handled above because its neighbours are the
    // ends, not link points.
    const std::size_t m = (k - 1) / 2; // P(m) is inner[m - 1]
    return Longer({inner[m - 1], inner[m]}, {inner[m], inner[m + 1]});
}

// The points an owed link symbol would hold, read from the link's path as building it would
// trace it: placing a value label then leaves the symbol owed until something draws it.
void OwedSymbolPoints(const Record* linkGraphic, std::vector<Point>& inner,
                      std::vector<Point>& ends) {
    Record* link = GetObjectSpecificRecord(RecGetOwner(R_OBJAPP_OBJGRAPH, linkGraphic));
    if (link == nullptr || link->tag != T_ARC) return;
    // Has to come before the link's points are read below: a link that follows another one first
    // takes its points from it during this call.
    const std::vector<Point> p =
        BuildLinkPolyline(link, RecGetOwner(R_ESPACE_OBJGRAPH, linkGraphic), nullptr, true);
    // Two end items once the path has a point; the link points' items only when it has two.
    if (!p.empty()) ends = {p.front(), p.back()};
    if (p.size() < 2) return;
    for (Record* q = RecLastMember(R_ARC_POINTARC, link); q != nullptr && q != link;
         q = RecPrevMember(R_ARC_POINTARC, q))
        inner.push_back({RecGetDouble(q, A_POINTARC_X), RecGetDouble(q, A_POINTARC_Y)});
}

} // namespace

Segment GetMiddleSegment(const Record* linkGraphic) {
    if (linkGraphic == nullptr) return {};
    std::vector<Point> inner, ends;
    // Tested before the symbol is asked for, so that finding the middle does not cause an owed
    // symbol to be built.
    if (IsLinkSymbolPending(linkGraphic)) {
        OwedSymbolPoints(linkGraphic, inner, ends);
        return MiddleOf(inner, ends);
    }
    Record* symbol = GraphicSymbol(linkGraphic);
    if (symbol == nullptr) return {};
    for (Record* item = RecLastMember(R_FIGURINE_ITEM, symbol); item != nullptr && item != symbol;
         item = RecPrevMember(R_FIGURINE_ITEM, item)) {
        const int code = RecGetInt(item, A_ITEM_CODE);
        if (code == kItemLinkPoint) {
            Record* p = RecFirstMember(R_ITEM_PTINT, item);
            if (p != nullptr && p != item)
                inner.push_back({RecGetDouble(p, A_PTINT_X), RecGetDouble(p, A_PTINT_Y)});
        } else if (code == kItemLinkEnd) {
            Record* p = RecFirstMember(R_ITEM_PTEXTR, item);
            if (p != nullptr && p != item)
                ends.push_back({RecGetDouble(p, A_PTEXTR_X), RecGetDouble(p, A_PTEXTR_Y)});
        }
    }
    return MiddleOf(inner, ends);
}

// When the graphic has no link record the two outputs are left untouched, so callers should give
// them a value first. A path of fewer than two points sets both outputs to its one point, or to a
// default one, and returns 0.
int PlaceNodeOnLink(const Record* linkGraphic, double position, int mode, Segment* segment,
                    Point* point) {
    Record* link = GetObjectSpecificRecord(RecGetOwner(R_OBJAPP_OBJGRAPH, linkGraphic));
    Record* space = RecGetOwner(R_ESPACE_OBJGRAPH, linkGraphic);
    if (link == nullptr) return 0;
    const std::vector<Point> p = BuildLinkPolyline(link, space);
    const std::size_t n = p.size();
    auto answer = [&](Segment s, Point at, int result) {
        if (segment != nullptr) *segment = s;
        if (point != nullptr) *point = at;
        return result;
    };
    if (n < 2)
        return answer({n == 1 ? p[0] : Point{}, n == 1 ? p[0] : Point{}}, n == 1 ? p[0] : Point{},
                      0);
    const bool hasOrigin = RecGetOwner(R_NOEUD_ARC_ORIG, link) != nullptr;
    // The end points supplied by nodes are not link points, so they are taken off the number
    // returned for a position at the far end.
    const int count = static_cast<int>(n) - (hasOrigin ? 1 : 0) -
                      (RecGetOwner(R_NOEUD_ARC_EXT, link) != nullptr ? 1 : 0);
    const Segment last{p[n - 2], p[n - 1]};
    if (mode == F_RELATIVE && position == 1.0) return answer(last, p[n - 1], count);
    if (mode == F_RELATIVE && position == 0.0) return answer({p[0], p[1]}, p[0], 0);
    double total = 0;
    for (std::size_t i = 1; i < n; ++i)
        total += GetSegmentLength(p[i - 1], p[i]);
    // On a path of length 10, a distance of -3 becomes 7, and one of -12 is held at 0.
    double s = mode == F_RELATIVE ? total * position
               : position >= 0    ? position
                                  : std::max(0.0, total + position);
    if (s >= total) return answer(last, p[n - 1], count);
    std::size_t i = 0;
    // A position exactly on a vertex stays with the segment before it. The bound on i keeps p[i +
    // 1] valid even if rounding leaves s a little over the last length.
    for (double len = GetSegmentLength(p[0], p[1]); s > len && i + 2 < n;
         len = GetSegmentLength(p[i], p[i + 1])) {
        s -= len;
        ++i;
    }
    const double len = GetSegmentLength(p[i], p[i + 1]);
    const double f = len > 0 ? s / len : 0;
    const Point at{p[i].x + f * (p[i + 1].x - p[i].x), p[i].y + f * (p[i + 1].y - p[i].y)};
    // With an origin node p[0] is not a link point, so i of them come before the position, else i
    // + 1. For segments of 4 and 6 and a distance of 5, i is 1 and f is 1/6, and the result is 1
    // when there is an origin node.
    return answer({p[i], p[i + 1]}, at, static_cast<int>(i) + (hasOrigin ? 0 : 1));
}

Segment ComputeLinkEndPositions(Record* link, Record* node, Record* space) {
    Record* origin = RecGetOwner(R_NOEUD_ARC_ORIG, link);
    Record* extremity = RecGetOwner(R_NOEUD_ARC_EXT, link);
    const Point o = EndOfLink(link, origin, A_ARC_PORIG, A_ARC_XORIG, A_ARC_YORIG, space);
    const Point e = EndOfLink(link, extremity, A_ARC_PEXT, A_ARC_XEXT, A_ARC_YEXT, space);
    // The chain runs newest first: its last member is point 1, its first the last point.
    Record* first = RecLastMember(R_ARC_POINTARC, link);
    Record* lastPoint = RecFirstMember(R_ARC_POINTARC, link);
    const bool hasPoints = first != nullptr && first != link;
    // A node that is both origin and extremity gets the origin end, and a node that is not the
    // origin is taken to be the extremity.
    if (node == origin) return {o, hasPoints ? LinkPointAt(first) : e};
    return {e, hasPoints ? LinkPointAt(lastPoint) : o};
}

LabelAnchor ComputeLinkLabelPosition(const Record* linkGraphic, const LinkLabelSettings& settings) {
    Record* space = RecGetOwner(R_ESPACE_OBJGRAPH, linkGraphic);
    const double zoom = space != nullptr ? RecGetDouble(space, A_ESPACE_ZOOML) : 1.0;
    const double relative = DefaultDouble(kRelativeLinkLabelDistance);
    const double d = relative > 0 ? RecGetDouble(space, A_ESPACE_DIMENSION) * zoom * relative
                                  : zoom * DefaultDouble(FLinkLabelDistance);
    Segment s;
    Point at;
    // Both ways fill s and `at`: a set distance follows the unclipped path, while the middle comes
    // from the symbol's points.
    if (settings.distance != kUnsetDistance) {
        PlaceNodeOnLink(linkGraphic, settings.distance, settings.distanceKind, &s, &at);
    } else {
        s = GetMiddleSegment(linkGraphic);
        at = {(s.a.x + s.b.x) / 2, (s.a.y + s.b.y) / 2};
    }
    // Oriented bottom to top when nearly vertical, else left to right.
    const bool vertical = std::fabs(s.a.x - s.b.x) < 0.01 * std::fabs(s.a.y - s.b.y);
    if (vertical ? s.a.y > s.b.y : s.a.x > s.b.x) std::swap(s.a, s.b);
    const double dx = s.b.x - s.a.x, dy = s.b.y - s.a.y;
    // Kept when the segment is too short to give a direction, which avoids a division by zero.
    Point direction{0, -1}, normal{1, 0};
    if (std::fabs(dx) + std::fabs(dy) > 0.001) {
        const double len = std::hypot(dx, dy);
        direction = {dx / len, dy / len};
        // The direction turned a quarter towards larger y for a left to right segment. A segment
        // from (10, 0) to (0, 0) is swapped first, and its middle (5, 0) with F_ABOVE and d = 2
        // gives (5, 2). Without the swap the side would depend on which way the link was drawn.
        normal = {-dy / len, dx / len};
    }
    const double side = settings.placement == F_ABOVE ? d : -d;
    return {{at.x + side * normal.x, at.y + side * normal.y}, direction};
}

std::vector<Point> BuildLinkPolylineWithoutDuplicates(Record* link, Record* space) {
    const std::vector<Point> p = BuildLinkPolyline(link, space);
    const double precision = space != nullptr ? RecGetDouble(space, A_ESPACE_PRECISION) : 0;
    // Compares each axis on its own, not the distance. Without a space the precision is 0 and only
    // equal points match.
    auto near = [precision](Point a, Point b) {
        return std::fabs(a.x - b.x) <= precision && std::fabs(a.y - b.y) <= precision;
    };
    const bool hasOrigin = RecGetOwner(R_NOEUD_ARC_ORIG, link) != nullptr;
    const bool hasExtremity = RecGetOwner(R_NOEUD_ARC_EXT, link) != nullptr;
    const std::size_t pointsEnd = p.size() - (hasExtremity && !p.empty() ? 1 : 0);
    std::vector<Point> out;
    out.reserve(p.size());
    for (std::size_t i = 0; i < pointsEnd; ++i) {
        const bool linkPoint = i > 0 || !hasOrigin;
        // The comparison is with the last point kept, so a run of close points cannot creep away
        // unnoticed. The origin end is kept in every case.
        if (linkPoint && !out.empty() && near(out.back(), p[i])) continue;
        out.push_back(p[i]);
    }
    if (hasExtremity && !p.empty()) {
        // With precision 1, the points 0, 0.5, 5 and 5.4 along x, where 0 and 5.4 are the node
        // ends, become 0 and 5.4. An origin end standing alone is not replaced, so a link between
        // two nodes keeps both ends even when they coincide.
        if (!out.empty() && near(out.back(), p.back()) && (out.size() > 1 || !hasOrigin))
            out.back() = p.back();
        else
            out.push_back(p.back());
    }
    return out;
}

int IsBypassPointFree(Point start, Point candidate, std::span<const Box> obstacles, double marginX,
                      double marginY) {
    // The first box that decides gives the result, so a blocked path at one box hides a later box
    // that holds the candidate. With no boxes the candidate is free.
    for (const Box& box : obstacles) {
        const Box b{box.xmin - marginX, box.ymin - marginY, box.xmax + marginX, box.ymax + marginY};
        if (Inside(b, candidate)) return 2;
        if (Inside(b, start)) continue;
        if (SegmentsMeet(start, candidate, {b.xmin, b.ymin}, {b.xmax, b.ymax})) return 0;
    }
    return 1;
}

Record* FindBypassLinkPoint(Record* link, Segment segment, double boxXMin, double boxXMax,
                            double boxYMin, double boxYMax, Segment reference,
                            std::span<const Box> obstacles, double marginX, double marginY) {
    const Point m{(segment.a.x + segment.b.x) / 2, (segment.a.y + segment.b.y) / 2};
    const Point c{(boxXMin + boxXMax) / 2, (boxYMin + boxYMax) / 2};
    Point u{c.x - m.x, c.y - m.y};
    const double threshold = 0.1 * std::max(segment.b.x - segment.a.x, segment.b.y - segment.a.y);
    const Point across{reference.a.y - reference.b.y, reference.b.x - reference.a.x};
    const double reach = Length(segment);
    // With no way from the midpoint to the centre, the step goes across the reference segment;
    // a centre off the midpoint by rounding alone gives no way either, or the step would run
    // along the segment.
    const double offset = std::hypot(u.x, u.y);
    if (threshold > offset || offset <= 1e-9 * std::max(1.0, reach)) u = across;
    const double len = std::hypot(u.x, u.y);
    if (len == 0) return nullptr;
    u = {u.x / len, u.y / len};
    // Tries 15 distances from 0.65 to about 2.05 times the segment's length, first on the side of
    // the box centre and then on the opposite side. For a segment from (0, 0) to (10, 0) and a
    // centre at (5, 2), the candidates are (5, 6.5), (5, -6.5), (5, 7.5) and so on.
    double f = 0.65;
    for (int step = 0; step < 15; ++step, f += 0.1) {
        for (const double sign : {1.0, -1.0}) {
            const Point q{m.x + sign * f * reach * u.x, m.y + sign * f * reach * u.y};
            // Only the stretch from reference.a to the candidate is tested, not the way on from
            // there. Both 0 and 2 reject it.
            if (IsBypassPointFree(reference.a, q, obstacles, marginX, marginY) != 1) continue;
            // Detours are found from the start of the link onwards, in whatever space the
            // caller routes in: each one goes after the points already there.
            return AddLinkPoint(link, 0, q.x, q.y, 1);
        }
    }
    return nullptr;
}

} // namespace vesk
