// Plane geometry: boxes, intersections and point tests against worked numbers.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <numbers>

#include "graph/geometry.h"
#include "graphics_support.h"

namespace vesk {
namespace {

// Absolute tolerance for the EXPECT_NEAR checks. Values that must come through untouched or be
// reset, such as the foot parameter of 0, are compared exactly instead.
constexpr double kTol = 1e-9;

void ExpectBox(const Box& b, double xmin, double ymin, double xmax, double ymax) {
    EXPECT_NEAR(b.xmin, xmin, kTol);
    EXPECT_NEAR(b.ymin, ymin, kTol);
    EXPECT_NEAR(b.xmax, xmax, kTol);
    EXPECT_NEAR(b.ymax, ymax, kTol);
}

// The point of the unit circle at an angle in degrees, counter-clockwise from the x axis, so that
// expected box edges come from the same angles as the arc's ends.
Point Polar(double degrees) {
    const double a = degrees * std::numbers::pi / 180;
    return {std::cos(a), std::sin(a)};
}

TEST(GeometryArcBox, ArcsCoverTheAxisDirectionsTheyCross) {
    struct Case {
        double from, to;
        bool closed;
        Box box;
    };
    // The arc runs counter-clockwise from the first angle to the second. Its box holds both ends
    // and reaches 1 or -1 in every axis direction passed: 45 to 135 passes 90, so ymax is 1 while
    // ymin stays at sin 45. A closed arc takes in the centre too, which brings xmin and ymin of 30
    // to 60 down to 0.
    const Case cases[] = {
        {0, 90, false, {0, 0, 1, 1}},
        {0, 90, true, {0, 0, 1, 1}},
        {90, 0, false, {-1, -1, 1, 1}}, // 270 degrees the long way round
        {10, 5, false, {-1, -1, 1, 1}}, // same quadrant backwards: a whole turn
        {30, 60, false, {Polar(60).x, Polar(30).y, Polar(30).x, Polar(60).y}},
        {30, 60, true, {0, 0, Polar(30).x, Polar(60).y}},
        {45, 135, false, {Polar(135).x, Polar(45).y, Polar(45).x, 1}},
        {170, 190, false, {-1, Polar(190).y, Polar(170).x, Polar(170).y}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.from << " to " << c.to << " closed " << c.closed);
        ExpectBox(ArcBoundingBox({0, 0}, Polar(c.from), Polar(c.to), 1, c.closed), c.box.xmin,
                  c.box.ymin, c.box.xmax, c.box.ymax);
    }
    // The centre moves the box; the radius scales the crossings.
    ExpectBox(ArcBoundingBox({10, 20}, {2, 0}, {0, 2}, 2, false), 10, 20, 12, 22);
}

TEST(GeometryBoxCrossing, RectangleEdgesAgainstASegment) {
    // Zero width or height, or a point segment: degenerate.
    EXPECT_EQ(IntersectSegmentWithBox({0, 0}, {0, 5}, {-1, 1}, {1, 1}).status, 2);
    // Status 2 stands for a box or segment without extent, 1 for a segment that stays outside and
    // 0 for crossings delivered in points.
    EXPECT_EQ(IntersectSegmentWithBox({0, 0}, {5, 0}, {-1, 1}, {1, 1}).status, 2);
    EXPECT_EQ(IntersectSegmentWithBox({0, 0}, {5, 5}, {1, 1}, {1, 1}).status, 2);

    // Crossing two opposite edges.
    SegmentCrossings across = IntersectSegmentWithBox({0, 0}, {10, 10}, {-5, 4}, {15, 4});
    ASSERT_EQ(across.status, 0);
    // Asserted, not just expected, because both elements are read next.
    ASSERT_EQ(across.points.size(), 2u);
    EXPECT_NEAR(across.points[0].x, 10, kTol); // the right edge comes second in edge order
    EXPECT_NEAR(across.points[1].x, 0, kTol);

    // Corner to corner gives the two corners, with the corners given right to left too.
    for (auto [p0, p1] : {std::pair<Point, Point>{{0, 0}, {10, 10}}, {{10, 10}, {0, 0}}}) {
        SegmentCrossings diag = IntersectSegmentWithBox(p0, p1, {0, 0}, {10, 10});
        // Each corner belongs to two edges, so the hits on four edges must come down to two
        // points. Swapping p0 and p1 must not change their order either: (0, 0) stays first.
        ASSERT_EQ(diag.points.size(), 2u);
        EXPECT_NEAR(diag.points[0].x, 0, kTol);
        EXPECT_NEAR(diag.points[0].y, 0, kTol);
        EXPECT_NEAR(diag.points[1].x, 10, kTol);
        EXPECT_NEAR(diag.points[1].y, 10, kTol);
    }

    // A segment that stays outside.
    EXPECT_EQ(IntersectSegmentWithBox({0, 0}, {10, 10}, {20, 0}, {20, 10}).status, 1);
}

// The return value sorts the cases: 3 for a zero radius or a segment without length, 2 when both
// ends lie inside, 1 when the circle is missed, and 0 when out receives the crossing.
TEST(GeometryCircle, WhereASegmentLeavesTheCircle) {
    Point out{99, 99};
    EXPECT_EQ(IntersectSegmentWithCircle({0, 0}, 0, {0, 0}, {5, 0}, out), 3);
    EXPECT_EQ(IntersectSegmentWithCircle({0, 0}, 1, {2, 2}, {2, 2}, out), 3);
    EXPECT_EQ(IntersectSegmentWithCircle({0, 0}, 5, {1, 0}, {0, 1}, out), 2);
    EXPECT_EQ(IntersectSegmentWithCircle({0, 0}, 1, {-5, 3}, {5, 3}, out), 1);
    ASSERT_EQ(IntersectSegmentWithCircle({0, 0}, 2, {0, 0}, {10, 0}, out), 0);
    EXPECT_NEAR(out.x, 2, kTol);
    EXPECT_NEAR(out.y, 0, kTol);
    // Going straight up from the centre (1, 1) with radius 5, the circle is left at y = 1 + 5 = 6.
    ASSERT_EQ(IntersectSegmentWithCircle({1, 1}, 5, {1, 1}, {1, 11}, out), 0);
    EXPECT_NEAR(out.y, 6, kTol);
}

TEST(GeometryLines, IntersectionsAndCoefficients) {
    LineCoefficients l1, l2;
    // The line comes out as 2x - 2y = 0 and not x - y = 0: the coefficients keep the size of the
    // segment's extents and are not normalised.
    ASSERT_TRUE(GetLineCoefficients({0, 0}, {2, 2}, l1));
    EXPECT_DOUBLE_EQ(l1.a, 2);
    EXPECT_DOUBLE_EQ(l1.b, -2);
    EXPECT_DOUBLE_EQ(l1.c, 0);
    // A single point has no line. GetLineCoefficients then returns false and leaves its output
    // alone, which the 7 shows, while SegmentLineCoefficients answers with three zeros.
    LineCoefficients untouched{7, 8, 9};
    EXPECT_FALSE(GetLineCoefficients({1, 1}, {1, 1}, untouched));
    EXPECT_DOUBLE_EQ(untouched.a, 7);
    const LineCoefficients zero = SegmentLineCoefficients({1, 1}, {1, 1});
    EXPECT_EQ(zero.a, 0);
    EXPECT_EQ(zero.b, 0);
    EXPECT_EQ(zero.c, 0);

    ASSERT_TRUE(GetLineCoefficients({0, 4}, {4, 0}, l2));
    Point p;
    ASSERT_EQ(IntersectLines(l1, l2, p), 0);
    EXPECT_NEAR(p.x, 2, kTol);
    EXPECT_NEAR(p.y, 2, kTol);
    // Parallel lines, here y = x and y = x + 1, give 1; a line whose coefficients are all zero
    // gives 2.
    EXPECT_EQ(IntersectLines(l1, SegmentLineCoefficients({0, 1}, {1, 2}), p), 1);
    EXPECT_EQ(IntersectLines(l1, zero, p), 2);

    ASSERT_TRUE(IntersectLinesByPoints({0, 0}, {2, 2}, {0, 4}, {4, 0}, p));
    EXPECT_NEAR(p.x, 2, kTol);
    // These two lines would meet at x = -1000000. So small a difference in slope counts as
    // parallel, and no far-off point is returned.
    EXPECT_FALSE(IntersectLinesByPoints({0, 0}, {1, 0}, {0, 1}, {1, 1.000001}, p));
    // A line is passed here as x1, x2, y1, y2: {0, 4, 4, 0} runs from (0, 4) to (4, 0), so this is
    // the same pair of lines as above.
    ASSERT_TRUE(IntersectLinesParametric({0, 2, 0, 2}, {0, 4, 4, 0}, p));
    EXPECT_NEAR(p.y, 2, kTol);

    Point v{3, 4};
    NormalizeVector(v);
    EXPECT_NEAR(v.x, 0.6, kTol);
    Point tiny{0.001, 0.001};
    NormalizeVector(tiny);
    EXPECT_EQ(tiny.x, 0.001); // too short to normalise: left as it is
    EXPECT_NEAR(GetSegmentLength({1, 1}, {4, 5}), 5, kTol);
    // The last argument asks for unit length: the vector (0, 2) becomes (0, 1).
    EXPECT_NEAR(GetSegmentVector({1, 1}, {1, 3}, true).y, 1, kTol);
    EXPECT_DOUBLE_EQ(CrossProduct({1, 0}, {0, 1}), 1);
    EXPECT_DOUBLE_EQ(DotProduct({1, 2}, {3, 4}), 11);
}

TEST(GeometryDistance, PointToSegment) {
    struct Case {
        Point p, a, b;
        double distance;
    };
    // The distances of 5 are 3-4-5 triangles: (13, 4) lies 3 past the end at (10, 0) and 4 above
    // it. Measured to the endless line, the distance would be 4.
    const Case cases[] = {
        {{5, 3}, {0, 0}, {10, 0}, 3},  // foot inside the segment
        {{13, 4}, {0, 0}, {10, 0}, 5}, // beyond the end: the nearer end
        {{-3, 4}, {0, 0}, {10, 0}, 5},
        {{3, 4}, {0, 0}, {0, 0}, 5}, // a segment that is a point
    };
    for (const Case& c : cases)
        EXPECT_NEAR(PointToSegmentDistance(c.p, c.a, c.b, 0), c.distance, kTol);
}

TEST(GeometryPolygons, ZoneAndContourCrossings) {
    // The vertices are listed once each and the edge from the last back to the first is implied.
    // The segment at y = 5 needs it: its crossing at x = 0 lies on the edge from (0, 10) to (0,
    // 0).
    const Point square[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    SegmentCrossings zone = IntersectSegmentWithZone(square, {-5, 5}, {15, 5});
    ASSERT_EQ(zone.status, 0);
    EXPECT_EQ(zone.points.size(), 2u);
    // Through a vertex: the two edges that meet there give one point.
    SegmentCrossings corner = IntersectSegmentWithZone(square, {-5, -5}, {5, 5});
    EXPECT_EQ(corner.points.size(), 1u);
    // One vertex makes no edge, which is status 2; a proper polygon that the segment does not meet
    // is status 1.
    EXPECT_EQ(IntersectSegmentWithZone(std::span<const Point>(square, 1), {0, 0}, {1, 1}).status,
              2);
    EXPECT_EQ(IntersectSegmentWithZone(square, {20, 20}, {30, 30}).status, 1);

    SegmentCrossings contour = IntersectSegmentWithContour(square, {5, 5}, {5, 20});
    ASSERT_EQ(contour.status, 0);
    ASSERT_EQ(contour.points.size(), 1u);
    EXPECT_NEAR(contour.points[0].y, 10, kTol);
    // Status 1 means that no edge was met, so it covers a segment wholly inside as well.
    EXPECT_EQ(IntersectSegmentWithContour(square, {2, 2}, {8, 8}).status, 1);
    EXPECT_EQ(IntersectSegmentWithContour(square, {2, 2}, {2, 2}).status, 2);
}

TEST(GeometryPointOnSegment, ProjectionAndSegmentLookup) {
    double t = -1;
    // The parameter is the fraction of the way from the first point to the second: the foot at x =
    // 4 on a line of length 10 gives 0.4.
    Point foot = ProjectPointOnLine({0, 0}, {10, 0}, {4, 7}, t);
    EXPECT_NEAR(t, 0.4, kTol);
    EXPECT_NEAR(foot.x, 4, kTol);
    EXPECT_NEAR(foot.y, 0, kTol);
    // A line through one point has no direction: its foot is that point, not a division by 0.
    foot = ProjectPointOnLine({2, 2}, {2, 2}, {5, 5}, t);
    EXPECT_EQ(t, 0);
    EXPECT_EQ(foot.x, 2);

    EXPECT_EQ(IsPointOnSegment({0, 0}, {10, 0}, {5, 0}), 1);
    EXPECT_EQ(IsPointOnSegment({0, 0}, {10, 0}, {0, 0}), 1); // the start itself
    EXPECT_EQ(IsPointOnSegment({0, 0}, {10, 0}, {11, 0}), 0);
    EXPECT_EQ(IsPointOnSegment({0, 0}, {10, 0}, {5, 1}), 0);
    EXPECT_EQ(IsPointOnSegment({3, 3}, {3, 3}, {4, 4}), 0);

    const Point line[] = {{0, 0}, {10, 0}, {10, 10}};
    double fraction = 0;
    // Segments are numbered from 1: (10, 2.5) lies on the second, from (10, 0) to (10, 10), a
    // quarter of the way up. A point on no segment returns -1 and also overwrites the fraction
    // with -1, so the value of the previous lookup does not survive.
    EXPECT_EQ(FindSegmentAtPoint(10, 2.5, line, fraction), 2);
    EXPECT_NEAR(fraction, 0.25, kTol);
    EXPECT_EQ(FindSegmentAtPoint(4, 0, line, fraction), 1);
    EXPECT_NEAR(fraction, 0.4, kTol);
    EXPECT_EQ(FindSegmentAtPoint(5, 5, line, fraction), -1);
    EXPECT_EQ(fraction, -1.0);
}

using GeometryStoreTest = testing::GraphicsTest;

TEST_F(GeometryStoreTest, OverlapsAndNearSegmentUseGraphicAndSpace) {
    Record* g = AddGraphic(NewCommon(T_NOEUD), space_, kGraphicNew);
    RecSetDouble(g, A_OBJGRAPH_XMIN, 0);
    RecSetDouble(g, A_OBJGRAPH_XMAX, 10);
    RecSetDouble(g, A_OBJGRAPH_YMIN, 0);
    RecSetDouble(g, A_OBJGRAPH_YMAX, 10);
    // The zone is passed as xmin, xmax, ymin, ymax. This one shares just the corner (10, 10) with
    // the graphic's box; one that starts at x = 10.001 is already apart, with no tolerance to
    // bridge the gap.
    EXPECT_EQ(GraphicOverlapsZone(g, 10, 20, 10, 20), 1); // touching counts
    EXPECT_EQ(GraphicOverlapsZone(g, 10.001, 20, 0, 5), 0);

    EXPECT_EQ(IsPointNearSegment(space_, {0, 0}, {10, 0}, {5, 0}), 1);
    EXPECT_EQ(IsPointNearSegment(space_, {0, 0}, {10, 0}, {0, 0}), 1);
    EXPECT_EQ(IsPointNearSegment(space_, {0, 0}, {10, 0}, {5, 1}), 0);
    EXPECT_EQ(IsPointNearSegment(space_, {0, 0}, {10, 0}, {12, 0}), 0);
    EXPECT_EQ(IsPointNearSegment(space_, {0, 0}, {0, 10}, {0, 4}), 1); // t taken on y
    // The whole segment is shorter than the space's precision of 0.01, yet a point on it is still
    // found.
    EXPECT_EQ(IsPointNearSegment(space_, {0, 0}, {0.005, 0}, {0.003, 0}), 1);
}

TEST_F(GeometryStoreTest, SymbolBoxOfGraphicIsCarriedByTheTransform) {
    Record* g = AddGraphic(NewCommon(T_NOEUD), space_, kGraphicNew);
    PlacementTransform shift;
    shift.tx = 5;
    shift.mode = 1;
    EXPECT_EQ(GetSymbolBoxOfGraphic(g, shift).xmin, 5); // no symbol: the origin, moved

    Record* symbol = RecCreateFIGURINE();
    RecSetDouble(symbol, A_FIGURINE_XMIN, -1);
    RecSetDouble(symbol, A_FIGURINE_XMAX, 1);
    RecSetDouble(symbol, A_FIGURINE_YMIN, -2);
    RecSetDouble(symbol, A_FIGURINE_YMAX, 2);
    // From here on the box comes from the symbol's bounds instead of the bare origin.
    RecInsertMember(R_FIGURINE_OBJGRAPH, symbol, g);
    PlacementTransform quarter; // 90 degrees, size 3, at (10, 0)
    quarter.m11 = 0, quarter.m12 = -3, quarter.m21 = 3, quarter.m22 = 0;
    quarter.tx = 10;
    quarter.mode = 3;
    // The quarter turn swaps the extents: x' = 10 - 3y carries y from -2 to 2 onto 4 to 16, and y'
    // = 3x carries x from -1 to 1 onto -3 to 3.
    Box b = GetSymbolBoxOfGraphic(g, quarter);
    ExpectBox(b, 4, -3, 16, 3);
}

} // namespace
} // namespace vesk
