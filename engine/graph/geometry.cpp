/*
 * Computes plane geometry on points and boxes: carrying a box through a placement transform,
 * bounding an arc, testing points against segments, and crossing segments with lines, rectangles,
 * polygons, contours and circles. The rectangle and polygon crossings take a candidate point from
 * the lines in coefficient form, then accept it by a range test widened in proportion to the
 * segment. The contour crossing solves for the two parameters instead and allows no slack. No
 * state is kept between calls; the symbol box, the zone overlap and the near-segment test read
 * their figures from records.
 */
#include "graph/geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "graph/graphic_symbol.h"
#include "store/store.h"

namespace vesk {

namespace {

Point Sub(Point a, Point b) {
    return {a.x - b.x, a.y - b.y};
}

double Length(Point v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}

// Exact comparison without tolerance. It guards divisions by a segment's length, so two points a
// hair apart still count as a segment.
bool Same(Point a, Point b) {
    return a.x == b.x && a.y == b.y;
}

// The bounds may come in either order. For an upright or level edge a equals b, and the widening
// alone absorbs the rounding of v: 10.05 passes between 10 and 10 when widened by 0.1.
bool WithinRange(double v, double a, double b, double widen) {
    return v >= std::min(a, b) - widen && v <= std::max(a, b) + widen;
}

// The crossing point of the lines through two segments, in coefficient form; false when the
// determinant is below the threshold.
bool CrossLines(Point p0, Point p1, Point q0, Point q1, double threshold, Point& out) {
    const LineCoefficients l1 = SegmentLineCoefficients(p0, p1);
    const LineCoefficients l2 = SegmentLineCoefficients(q0, q1);
    const double d = l1.a * l2.b - l2.a * l1.b;
    // The coefficients are not normalised, so d is the cross product of the two directions and
    // grows with both lengths. Perpendicular segments of length 0.05 give 0.0025 and fail a
    // threshold of 0.01. A segment reduced to a point has zero coefficients and is refused here
    // too.
    if (std::fabs(d) < threshold) return false;
    out = {(l1.b * l2.c - l2.b * l1.c) / d, (l1.c * l2.a - l1.a * l2.c) / d};
    return true;
}

// The box must already hold a real point: a default box would keep the origin inside the result.
void Widen(Box& box, Point p) {
    box.xmin = std::min(box.xmin, p.x);
    box.xmax = std::max(box.xmax, p.x);
    box.ymin = std::min(box.ymin, p.y);
    box.ymax = std::max(box.ymax, p.y);
}

} // namespace

int TransformBox(const PlacementTransform& t, Box& box) {
    if (t.mode < 3) {
        const Point lo = TransformPoint(box.xmin, box.ymin, t);
        const Point hi = TransformPoint(box.xmax, box.ymax, t);
        box = {lo.x, lo.y, hi.x, hi.y};
        return 1;
    }
    // The corners are computed before the box is overwritten, since they are read from it.
    const Point corners[] = {
        TransformPoint(box.xmin, box.ymin, t), TransformPoint(box.xmax, box.ymin, t),
        TransformPoint(box.xmax, box.ymax, t), TransformPoint(box.xmin, box.ymax, t)};
    // Restarts from a carried corner, because the old bounds belong to the coordinates before the
    // transform. A unit square turned by 45 degrees about its lower left corner ends as roughly
    // -0.71 to 0.71 in x and 0 to 1.41 in y.
    box = {corners[0].x, corners[0].y, corners[0].x, corners[0].y};
    for (const Point& p : corners)
        Widen(box, p);
    return 1;
}

Box GetSymbolBoxOfGraphic(const Record* graphic, const PlacementTransform& t) {
    Box box;
    if (const Record* symbol = GraphicSymbol(graphic)) {
        box = {RecGetDouble(symbol, A_FIGURINE_XMIN), RecGetDouble(symbol, A_FIGURINE_YMIN),
               RecGetDouble(symbol, A_FIGURINE_XMAX), RecGetDouble(symbol, A_FIGURINE_YMAX)};
    }
    // Also runs without a symbol: the zero box is carried like any other and lands flat where the
    // transform puts the origin.
    TransformBox(t, box);
    return box;
}

// Works around the origin and adds the centre last. The box starts from the two arc ends and is
// pushed out to the radius on the axis directions the arc passes. Only the angles of the start and
// end vectors count, not their lengths. From (1, 0) to (0, 1) with radius 2 the ends are (2, 0)
// and (0, 2), and the box runs from 0 to 2 both ways.
Box ArcBoundingBox(Point centre, Point start, Point end, double radius, bool closed) {
    const double a1 = std::atan2(start.y, start.x);
    const double a2 = std::atan2(end.y, end.x);
    const Point e1{radius * std::cos(a1), radius * std::sin(a1)};
    const Point e2{radius * std::cos(a2), radius * std::sin(a2)};
    Box box{e1.x, e1.y, e1.x, e1.y};
    Widen(box, e2);
    if (closed) Widen(box, {0, 0});
    // atan2 gives negative angles below the x axis; adding 4 before truncating keeps them in their
    // own quadrant. For -45 degrees, -0.5 + 4 = 3.5 gives 3, where truncating -0.5 would give 0.
    auto quadrant = [](double a) {
        return static_cast<int>(std::trunc(a * 2 / std::numbers::pi + 4)) % 4;
    };
    const int q1 = quadrant(a1), q2 = quadrant(a2);
    // An end angle behind the start in the same quadrant means the arc goes almost the whole way
    // round: from 60 to 30 degrees it runs 330 degrees and meets the four axis directions.
    if (q1 == q2 && a1 > a2) {
        box = {-radius, -radius, radius, radius};
    } else if (q1 != q2) {
        // Each axis direction met on the way round: 0 is 0 degrees, 1 is 90 ...
        for (int q = (q1 + 1) % 4;; q = (q + 1) % 4) {
            // Entering quadrant q crosses axis direction q, so the start quadrant is left out and
            // the end quadrant is included. From 45 to 200 degrees the quadrants are 0 and 2: ymax
            // is set, then xmin.
            switch (q) {
            case 0:
                box.xmax = radius;
                break;
            case 1:
                box.ymax = radius;
                break;
            case 2:
                box.xmin = -radius;
                break;
            default:
                box.ymin = -radius;
                break;
            }
            if (q == q2) break;
        }
    }
    box.xmin += centre.x, box.xmax += centre.x;
    box.ymin += centre.y, box.ymax += centre.y;
    return box;
}

double DotProduct(Point a, Point b) {
    return a.x * b.x + a.y * b.y;
}

double CrossProduct(Point a, Point b) {
    return a.x * b.y - a.y * b.x;
}

void NormalizeVector(Point& v) {
    const double sq = v.x * v.x + v.y * v.y;
    // The limit corresponds to a length of about 0.0032. A caller can therefore get back a vector
    // that is not of unit length, the zero vector included.
    if (sq < 1e-5) return;
    const double len = std::sqrt(sq);
    v.x /= len;
    v.y /= len;
}

Point GetSegmentVector(Point start, Point end, bool normalise) {
    Point v = Sub(end, start);
    if (normalise) NormalizeVector(v);
    return v;
}

double GetSegmentLength(Point a, Point b) {
    return Length(Sub(b, a));
}

bool GetLineCoefficients(Point p0, Point p1, LineCoefficients& line) {
    if (Same(p0, p1)) return false;
    // (a, b) is the direction turned by a right angle, as long as the segment itself. Through (0,
    // 1) and (2, 2) this gives 1, -2, 2, and the point (4, 3) checks: 4 - 6 + 2 = 0.
    line = {p1.y - p0.y, p0.x - p1.x, p0.y * p1.x - p0.x * p1.y};
    return true;
}

LineCoefficients SegmentLineCoefficients(Point p0, Point p1) {
    LineCoefficients line;
    GetLineCoefficients(p0, p1, line);
    return line;
}

int IntersectLines(const LineCoefficients& l1, const LineCoefficients& l2, Point& out) {
    if ((l1.a == 0 && l1.b == 0) || (l2.a == 0 && l2.b == 0)) return kGeometryDegenerate;
    const double d = l1.a * l2.b - l2.a * l1.b;
    if (d == 0) return kGeometryNone;
    const double inv = 1 / d;
    const double x = (l1.b * l2.c - l2.b * l1.c) / d;
    const double y = (l1.c * l2.a - l1.a * l2.c) / d;
    // A determinant that is tiny but not zero can overflow the quotients. Such lines count as
    // parallel, and out is left untouched.
    if (!std::isfinite(inv) || !std::isfinite(x) || !std::isfinite(y)) return kGeometryNone;
    out = {x, y};
    return kGeometryFound;
}

bool IntersectLinesByPoints(Point p0, Point p1, Point q0, Point q1, Point& out) {
    const Point dp = Sub(p1, p0), dq = Sub(q1, q0);
    const double d = CrossProduct(dp, dq);
    if (std::fabs(d) < 1e-5) return false;
    // t is the position along p0-p1 and is not held to [0, 1], as the lines are endless. For (0,
    // 0)-(2, 0) and (1, -1)-(1, 1), d is 4 and t is 2 / 4, which gives (1, 0).
    const double t = CrossProduct(Sub(q0, p0), dq) / d;
    out = {p0.x + t * dp.x, p0.y + t * dp.y};
    return true;
}

bool IntersectLinesParametric(const std::array<double, 4>& line1,
                              const std::array<double, 4>& line2, Point& out) {
    return IntersectLinesByPoints({line1[0], line1[2]}, {line1[1], line1[3]}, {line2[0], line2[2]},
                                  {line2[1], line2[3]}, out);
}

// Takes the perpendicular distance while the foot falls within the segment's bounds widened by the
// tolerance, otherwise the distance to the nearer end. For (0, 0)-(10, 0) and the point (12, 5), a
// tolerance of 3 accepts the foot and gives 5; a tolerance of 1 gives about 5.39, the distance to
// b.
double PointToSegmentDistance(Point p, Point a, Point b, double tolerance) {
    if (Same(a, b)) return GetSegmentLength(p, a);
    double t = 0;
    const Point h = ProjectPointOnLine(a, b, p, t);
    if (WithinRange(h.x, a.x, b.x, tolerance) && WithinRange(h.y, a.y, b.y, tolerance))
        return GetSegmentLength(p, h);
    return std::min(GetSegmentLength(p, a), GetSegmentLength(p, b));
}

SegmentCrossings IntersectSegmentWithBox(Point p0, Point p1, Point q0, Point q1) {
    SegmentCrossings result;
    if (Same(q0, q1) || p0.x == p1.x || p0.y == p1.y) {
        result.status = kGeometryDegenerate;
        return result;
    }
    if (p1.x < p0.x) std::swap(p0, p1);
    // The slack follows the segment's longer extent: 1000 units long allows 1.1 units.
    const double w = 0.0011 * std::max(std::fabs(q1.x - q0.x), std::fabs(q1.y - q0.y));
    const Point corners[] = {p0, {p1.x, p0.y}, p1, {p0.x, p1.y}, p0};
    auto manhattan = [](Point a, Point b) { return std::fabs(a.x - b.x) + std::fabs(a.y - b.y); };
    for (int e = 0; e < 4; ++e) {
        const Point e0 = corners[e], e1 = corners[e + 1];
        Point x;
        if (!CrossLines(q0, q1, e0, e1, 0.01, x)) continue;
        if (!WithinRange(x.x, q0.x, q1.x, w) || !WithinRange(x.y, q0.y, q1.y, w) ||
            !WithinRange(x.x, e0.x, e1.x, w) || !WithinRange(x.y, e0.y, e1.y, w))
            continue;
        if (result.points.size() < 2) {
            result.points.push_back(x);
            continue;
        }
        // A third point: keep the pair that lies farthest apart.
        if (manhattan(x, result.points[0]) > manhattan(result.points[1], result.points[0]))
            result.points[1] = x;
        // A segment through a corner meets two edges at one point, which fills both places. On the
        // rectangle (0, 0)-(10, 10), the diagonal from (10, 0) to (0, 10) finds (10, 0) twice,
        // then (0, 10) replaces the second.
        break;
    }
    result.status = result.points.empty() ? kGeometryNone : kGeometryFound;
    return result;
}

SegmentCrossings IntersectSegmentWithZone(std::span<const Point> polygon, Point q0, Point q1) {
    SegmentCrossings result;
    if (polygon.size() < 2 || Same(q0, q1)) {
        result.status = kGeometryDegenerate;
        return result;
    }
    const double w = 0.02 * std::max(std::fabs(q1.x - q0.x), std::fabs(q1.y - q0.y));
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Point e0 = polygon[i], e1 = polygon[(i + 1) % polygon.size()];
        Point x;
        if (!CrossLines(q0, q1, e0, e1, 0.0001, x)) continue;
        if (!WithinRange(x.x, q0.x, q1.x, w) || !WithinRange(x.y, q0.y, q1.y, w) ||
            !WithinRange(x.x, e0.x, e1.x, w) || !WithinRange(x.y, e0.y, e1.y, w))
            continue;
        // A vertex belongs to two edges and would otherwise be reported twice.
        const bool known = std::any_of(result.points.begin(), result.points.end(), [&](Point p) {
            return std::fabs(p.x - x.x) <= 0.0001 && std::fabs(p.y - x.y) <= 0.0001;
        });
        if (!known) result.points.push_back(x);
    }
    result.status = result.points.empty() ? kGeometryNone : kGeometryFound;
    return result;
}

SegmentCrossings IntersectSegmentWithContour(std::span<const Point> contour, Point q0, Point q1) {
    SegmentCrossings result;
    if (contour.size() < 2 || Same(q0, q1)) {
        result.status = kGeometryDegenerate;
        return result;
    }
    const Point dq = Sub(q1, q0);
    // Solves q0 + t dq = e0 + u de for each edge, the last one closing the contour. For (0,
    // 0)-(10, 0) and the edge (4, -2)-(4, 2), d is 40, t is 0.4 and u is 0.5, so the point is (4,
    // 0). Points come in edge order, not along the segment, and a vertex hit can appear once for
    // each of its edges.
    for (std::size_t i = 0; i < contour.size(); ++i) {
        const Point e0 = contour[i], e1 = contour[(i + 1) % contour.size()];
        const Point de = Sub(e1, e0);
        const double d = CrossProduct(dq, de);
        // Covers parallel edges and edges of zero length, for which t and u have no value.
        if (d == 0) continue;
        const Point r = Sub(e0, q0);
        const double t = CrossProduct(r, de) / d; // along the segment
        const double u = CrossProduct(r, dq) / d; // along the edge
        if (t < 0 || t > 1 || u < 0 || u > 1) continue;
        result.points.push_back({q0.x + t * dq.x, q0.y + t * dq.y});
    }
    result.status = result.points.empty() ? kGeometryNone : kGeometryFound;
    return result;
}

int IntersectSegmentWithCircle(Point centre, double radius, Point p0, Point p1, Point& out) {
    if (radius == 0 || Same(p0, p1)) return kGeometryZeroRadius;
    const Point c0 = Sub(p0, centre), c1 = Sub(p1, centre);
    const double r2 = radius * radius;
    // The test is strict: an end exactly on the circle does not count as inside.
    if (DotProduct(c0, c0) < r2 && DotProduct(c1, c1) < r2) return kGeometryDegenerate;
    const Point d = Sub(p1, p0);
    const double dd = DotProduct(d, d);
    const double b = DotProduct(c0, d);
    const double disc = b * b - (DotProduct(c0, c0) - r2) * dd;
    if (disc < 0) return kGeometryNone;
    // The larger root of the quadratic is the way out of the circle. From the centre of a circle
    // of radius 5 towards a point 10 away, disc is 2500 and t is 50 / 100, halfway along.
    const double t = std::max(0.0, (std::sqrt(disc) - b) / dd);
    out = {p0.x + t * d.x, p0.y + t * d.y};
    return kGeometryFound;
}

int GraphicOverlapsZone(const Record* graphic, double xmin, double xmax, double ymin, double ymax) {
    // Has to come before the box is read, because a link off screen may still owe its box.
    SettleGraphicShape(graphic);
    return RecGetDouble(graphic, A_OBJGRAPH_XMIN) <= xmax &&
                   RecGetDouble(graphic, A_OBJGRAPH_XMAX) >= xmin &&
                   RecGetDouble(graphic, A_OBJGRAPH_YMIN) <= ymax &&
                   RecGetDouble(graphic, A_OBJGRAPH_YMAX) >= ymin
               ? 1
               : 0;
}

int IsPointNearSegment(const Record* space, Point a, Point b, Point p) {
    const double e = RecGetDouble(space, A_ESPACE_PRECISION);
    // The start point itself lies on the segment; a segment reduced to a point holds no other.
    if (Same(p, a)) return 1;
    if (Same(a, b)) return 0;
    const Point ab = Sub(b, a), ap = Sub(p, a);
    // The precision is a length: it bounds the point's distance to the line (held against the
    // sine of the angle at a, it would let every point pass at a precision of 1).
    if (std::fabs(CrossProduct(ab, ap)) / Length(ab) >= e) return 0;
    // Measures along an axis on which the segment has some extent, to keep the divisor away from
    // zero. With a precision of 0.01, (0, 0)-(0.001, 10) is measured in y. A level segment has to
    // use x.
    const bool onX = std::fabs(a.x - b.x) >= e || a.y == b.y;
    const double t = onX ? (p.x - a.x) / (b.x - a.x) : (p.y - a.y) / (b.y - a.y);
    return t >= 0 && t <= 1 ? 1 : 0;
}

Point ProjectPointOnLine(Point a, Point b, Point p, double& t) {
    const Point ab = Sub(b, a);
    const double len2 = DotProduct(ab, ab);
    // A line through one point: its foot is that point.
    t = len2 == 0 ? 0 : DotProduct(Sub(p, a), ab) / len2;
    // t is not clamped: on (0, 0)-(10, 0) the point (12, 5) gives t = 1.2 and a foot beyond b.
    return {a.x + t * ab.x, a.y + t * ab.y};
}

int IsPointOnSegment(Point start, Point end, Point p) {
    if (Same(p, start)) return 1;
    if (Same(start, end)) return 0;
    const Point ab = Sub(end, start), ap = Sub(p, start);
    // This is the sine of the angle at the start, not a distance, so the allowed offset grows
    // along the segment: about 1 unit at 100 units out. The early return for p equal to start
    // keeps Length(ap) from being zero.
    if (std::fabs(CrossProduct(ab, ap)) / (Length(ab) * Length(ap)) >= 0.01) return 0;
    const double t = DotProduct(ap, ab) / DotProduct(ab, ab);
    return t >= 0 && t <= 1 ? 1 : 0;
}

int FindSegmentAtPoint(double x, double y, std::span<const Point> polyline, double& fraction) {
    const Point p{x, y};
    // The first match wins, so a shared vertex goes to the earlier segment: on (0, 0), (10, 0),
    // (10, 10) the point (10, 0) gives 1 with fraction 1. Writing i + 1 on the left keeps an empty
    // polyline from wrapping the unsigned size.
    for (std::size_t i = 0; i + 1 < polyline.size(); ++i) {
        if (!IsPointOnSegment(polyline[i], polyline[i + 1], p)) continue;
        const double len = GetSegmentLength(polyline[i], polyline[i + 1]);
        fraction = len == 0 ? 0 : GetSegmentLength(polyline[i], p) / len;
        return static_cast<int>(i) + 1;
    }
    fraction = -1.0;
    return -1;
}

} // namespace vesk
