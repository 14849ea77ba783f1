// Positions on a link's path: the middle segment of its symbol, points along it, its ends at a
// node, label anchors beside it, and bypass candidates among obstacles.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "display/render/link_graphics.h"
#include "display/render/link_positions.h"
#include "edit_delete_support.h"
#include "graph/geometry.h"
#include "graph/links/link_points.h"
#include "vesk/codes.h"

namespace vesk::testing {
namespace {

// Given as the position of a label, this value means that none is set, and the anchor then falls
// in the middle of the link.
constexpr double kUnset = std::numeric_limits<double>::max();

// Gives links with a known path and their graphic in the default space, so that expected places
// can be worked out from lengths along the path.
class LinkPositionTest : public EditTest {
  protected:
    static Record* MasterGraphic(void* link) {
        return FindObjectGraphic(Common(link), GetDefaultSpace());
    }
    // A link from a node at `from` to a node at `to` through the points.
    void* Path(Point from, Point to, std::initializer_list<Point> points = {}) {
        void* link = FCreateLink(FOriginNode, FCreateNode(from.x, from.y, 0), FExtremityNode,
                                 FCreateNode(to.x, to.y, 0), 0);
        // Link points are numbered from 1, and counting up with each one appends it behind the
        // others, so the path follows the order of the list.
        int n = 0;
        for (Point p : points)
            FAddLinkPoint(link, ++n, FLinkPoint, p.x, p.y, 0);
        return link;
    }
};

void ExpectNear(Point actual, Point expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-9) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-9) << what;
}

// The result is compared as an int, 1 for on the segment and 0 for off it. The percentages in the
// names relate the offset to the 500 covered from the start: 2.5 / 500 is 0.5 % and 10 / 500 is 2
// %. On the vertical segment 0.2 beside the point at 50 is 0.4 % and still counts as on it.
TEST_F(LinkPositionTest, PointsOnALongSegmentWithinHalfAPercent) {
    const struct {
        const char* what;
        Point a, b, p;
        int on;
    } cases[] = {
        {"0.5 % off a long segment", {0, 0}, {1000, 0}, {500, 2.5}, 1},
        {"2 % off it", {0, 0}, {1000, 0}, {500, 10}, 0},
        {"vertical: the y parameter decides, inside", {0, 0}, {0, 100}, {0.2, 50}, 1},
        {"vertical, past the end", {0, 0}, {0, 100}, {0, 101}, 0},
        {"vertical, before the start", {0, 0}, {0, 100}, {0, -1}, 0},
        {"the far end", {0, 0}, {1000, 0}, {1000, 0}, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsPointOnSegment(c.a, c.b, c.p), c.on) << c.what;
}

// An even number of link points has one segment in the middle. An odd number has two, meeting at
// the middle point, and the longer is taken, or the second if they are equal. With points 2, 3 and
// 8 the choice is between 2 to 3 and 3 to 8, so the latter wins.
TEST_F(LinkPositionTest, MiddleSegmentByNumberOfLinkPoints) {
    const struct {
        const char* what;
        std::vector<double> xs;
        double from, to;
    } cases[] = {
        {"no point: end to end", {}, 0, 10},
        {"two points: between them", {3, 6}, 3, 6},
        {"one point, longer second half", {3}, 3, 10},
        {"one point, longer first half", {7}, 0, 7},
        {"one point, equal halves: the second", {5}, 5, 10},
        {"three points: the longer around the middle one", {2, 3, 8}, 3, 8},
        {"three points, equal: the second", {2, 4, 6}, 4, 6},
        {"four points: the middle two", {1, 2, 6, 9}, 2, 6},
    };
    for (const auto& c : cases) {
        void* a = FCreateNode(0.0, 0.0, 0);
        void* b = FCreateNode(10.0, 0.0, 0);
        void* link = Link(a, b, {});
        int n = 0;
        for (double x : c.xs)
            FAddLinkPoint(link, ++n, FLinkPoint, x, 0.0, 0);
        const Segment s = GetMiddleSegment(MasterGraphic(link));
        ExpectNear(s.a, {c.from, 0}, c.what);
        ExpectNear(s.b, {c.to, 0}, c.what);
    }
    // A null graphic is allowed and gives a segment that starts at x 0.
    EXPECT_EQ(GetMiddleSegment(nullptr).a.x, 0.0);
}

TEST_F(LinkPositionTest, PlaceNodeOnLinkByModeAndPosition) {
    // Two segments of lengths 3 and 1, with both end nodes.
    Record* g = MasterGraphic(Path({0, 0}, {4, 0}, {{3, 0}}));
    // The path is 4 long, so relative 0.9 is 3.6, past the link point at 3: the segment starts at
    // 3 and one point lies before. Absolute -1 is 4 - 1 = 3, exactly on the link point, which
    // still counts as the end of the first segment. Absolute places are held to the path, so -9
    // gives 0 and 12 gives 4, while relative -0.25 is not and lands at -1.
    const struct {
        double position;
        int mode;
        Point at;
        double segmentStart;
        int before;
    } cases[] = {
        {0.5, F_RELATIVE, {2, 0}, 0, 0},    {0.0, F_RELATIVE, {0, 0}, 0, 0},
        {1.0, F_RELATIVE, {4, 0}, 3, 1},    {0.9, F_RELATIVE, {3.6, 0}, 3, 1},
        {-0.25, F_RELATIVE, {-1, 0}, 0, 0}, // on the extension before the origin
        {-1.0, F_ABSOLUTE, {3, 0}, 0, 0},   // counted back from the extremity
        {-9.0, F_ABSOLUTE, {0, 0}, 0, 0},   {3.5, F_ABSOLUTE, {3.5, 0}, 3, 1},
        {12.0, F_ABSOLUTE, {4, 0}, 3, 1},
    };
    for (const auto& c : cases) {
        Segment s;
        Point at;
        EXPECT_EQ(PlaceNodeOnLink(g, c.position, c.mode, &s, &at), c.before) << c.position;
        ExpectNear(at, c.at, "point");
        EXPECT_DOUBLE_EQ(s.a.x, c.segmentStart) << c.position;
    }
    // Without an origin node the first point is a link point, counted before the place.
    void* loose = FCreateLink(FExtremityNode, FCreateNode(4.0, 0.0, 0), FLinkPoint, 0.0, 0.0,
                              FLinkPoint, 3.0, 0.0, 0);
    Point at;
    // The points are 0, 3 and 4, so half of the length is 2. The return value is 1 and not 0
    // because of the link point at 0. The segment is not wanted here, and null may be passed for
    // it.
    EXPECT_EQ(PlaceNodeOnLink(MasterGraphic(loose), 0.5, F_RELATIVE, nullptr, &at), 1);
    ExpectNear(at, {2, 0}, "loose origin");
}

TEST_F(LinkPositionTest, LinkEndsAtEitherNode) {
    void* a = FCreateNode(0.0, 0.0, 0);
    void* b = FCreateNode(10.0, 0.0, 0);
    void* bent = FCreateLink(FOriginNode, a, FExtremityNode, b, 0);
    FAddLinkPoint(bent, 1, FLinkPoint, 2.0, 5.0, 0);
    FAddLinkPoint(bent, 2, FLinkPoint, 8.0, 5.0, 0);
    void* straight = FCreateLink(FOriginNode, a, FExtremityNode, b, 0);
    // The end stays attached to node a but is moved off its centre, so the expected end is (1, -1)
    // and not the node's own (0, 0).
    FChangeLinkEndpoint(straight, F_ORIGIN, FPoint, 1.0, -1.0, 0);
    const struct {
        void* link;
        void* node;
        // The first point is the end at the node asked about and the second is the next one
        // inwards. Asked at b, the bent link is therefore read backwards, from (10, 0) to (8, 5).
        Segment expected;
    } cases[] = {
        {bent, a, {{0, 0}, {2, 5}}},
        {bent, b, {{10, 0}, {8, 5}}},
        {straight, a, {{1, -1}, {10, 0}}},
        {straight, b, {{10, 0}, {1, -1}}},
    };
    for (const auto& c : cases) {
        const Segment s = ComputeLinkEndPositions(R(c.link), R(c.node), GetDefaultSpace());
        ExpectNear(s.a, c.expected.a, "end");
        ExpectNear(s.b, c.expected.b, "next");
    }
}

TEST_F(LinkPositionTest, LabelSidesFollowTheOrientedSegment) {
    Record* space = GetDefaultSpace();
    // The distance is scaled by the zoom of the space, so the expected anchors are built from d
    // and hold for whatever zoom the space has.
    const double d = RecGetDouble(space, A_ESPACE_ZOOML) * 1.0; // the default label distance
    const struct {
        const char* what;
        Point from, to;
        int placement;
        Point anchor;
        Point direction;
    } cases[] = {
        {"above a right-to-left link: positive y", {10, 0}, {0, 0}, F_ABOVE, {5, d}, {1, 0}},
        {"below it: negative y", {10, 0}, {0, 0}, F_BELOW, {5, -d}, {1, 0}},
        {"above a nearly vertical link: negative x",
         {0, 10},
         {0.001, 0},
         F_ABOVE,
         {0.0005 - d, 5},
         {0, 1}},
    };
    for (const auto& c : cases) {
        Record* g = MasterGraphic(Path(c.from, c.to));
        // Above and below are taken from the segment turned to run rightwards, or upwards when
        // nearly vertical, so the drawing direction of the link does not swap the sides.
        const LabelAnchor a = ComputeLinkLabelPosition(g, {kUnset, F_RELATIVE, c.placement});
        // The tolerance suits the leaning link: 0.001 over a height of 10 gives a direction of
        // about (-0.0001, 1), which just passes as (0, 1). A greater lean or a smaller tolerance
        // would fail.
        EXPECT_NEAR(a.at.x, c.anchor.x, 1e-4) << c.what;
        EXPECT_NEAR(a.at.y, c.anchor.y, 1e-4) << c.what;
        EXPECT_NEAR(a.direction.x, c.direction.x, 1e-4) << c.what;
        EXPECT_NEAR(a.direction.y, c.direction.y, 1e-4) << c.what;
    }
    // A set distance places the anchor there along the link.
    Record* g = MasterGraphic(Path({0, 0}, {10, 0}));
    const LabelAnchor a = ComputeLinkLabelPosition(g, {2.0, F_ABSOLUTE, F_ABOVE});
    ExpectNear(a.at, {2, d}, "at a distance");
}

TEST_F(LinkPositionTest, NearDuplicatePointsAreDropped) {
    Record* space = GetDefaultSpace();
    const double precision = RecGetDouble(space, A_ESPACE_PRECISION);
    // With a precision of 0 the shift h would vanish and the twins would be equal, so the test
    // would no longer show that near points are dropped.
    ASSERT_GT(precision, 0);
    const double h = precision / 2;
    // A shift of h on both axes puts two points about 0.71 of the precision apart, near enough to
    // count as one. This is done once between link points and once at the extremity, because
    // different points survive: the earlier twin, but the extremity over the link point before it.
    void* link = Path({0, 0}, {10, 0}, {{4, 4}, {4 + h, 4 - h}, {10 - h, h}});
    const std::vector<Point> p = BuildLinkPolylineWithoutDuplicates(R(link), space);
    ASSERT_EQ(p.size(), 3u); // origin, one of the twin points, the extremity over the last one
    ExpectNear(p[1], {4, 4}, "first twin kept");
    ExpectNear(p[2], {10, 0}, "the extremity replaces a point at it");
    // The plain polyline keeps all five points, so the dropping belongs to the other function and
    // not to the stored link.
    EXPECT_EQ(BuildLinkPolyline(R(link), space).size(), 5u);
}

// Three results are told apart: 1 for a free way, 0 for a way that meets a box, and 2 for a
// candidate that lies in a box itself.
TEST_F(LinkPositionTest, BypassCandidatesAgainstObstacles) {
    // A box is given as lowest x, lowest y, highest x, highest y. Its top is at y 1, so the way at
    // y 3 passes 2 above it: free with margin 0, but blocked with margin 2.5, which raises the top
    // to 3.5.
    const std::vector<Box> boxes{{4, -1, 6, 1}};
    const struct {
        const char* what;
        std::vector<Box> obstacles;
        Point start, candidate;
        double margin;
        int expected;
    } cases[] = {
        {"no obstacle", {}, {0, 0}, {10, 0}, 0, 1},
        {"crossing the box's diagonal", boxes, {5, -5}, {5, 5}, 0, 0},
        {"beside the box", boxes, {0, 3}, {10, 3}, 0, 1},
        {"beside it but within the margin", boxes, {0, 3}, {10, 3}, 2.5, 0},
        {"candidate inside", boxes, {0, 0}, {5, 0.5}, 0, 2},
        {"start inside: that box is skipped", boxes, {5, 0}, {5, 9}, 0, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsBypassPointFree(c.start, c.candidate, c.obstacles, c.margin, c.margin),
                  c.expected)
            << c.what;
}

TEST_F(LinkPositionTest, BypassPointGoesAwayFromTheBoxIntoTheLink) {
    void* link = Path({0, 0}, {10, 0});
    const Segment s{{0, 0}, {10, 0}};
    // The box lies above the segment's middle: the point goes below it, as point 1.
    const std::vector<Box> obstacles{{3, 1, 7, 20}};
    // The bounds are passed as both x values and then both y values, 3, 7, 1, 20, unlike the order
    // in Box. The new point stands off the middle (5, 0) by 6.5, which is 0.65 of the segment's
    // length 10, on the side away from the box's centre (5, 10.5).
    Record* point = FindBypassLinkPoint(R(link), s, 3, 7, 1, 20, s, obstacles, 0, 0);
    ASSERT_NE(point, nullptr);
    EXPECT_DOUBLE_EQ(RecGetDouble(point, A_POINTARC_X), 5.0);
    EXPECT_NEAR(RecGetDouble(point, A_POINTARC_Y), -6.5, 1e-9);
    EXPECT_EQ(Xs(link), (std::vector<double>{5.0}));
    // Walled in on both sides: nothing is free and nothing is added.
    const std::vector<Box> walls{{-100, 0.5, 100, 200}, {-100, -200, 100, -0.5}};
    EXPECT_EQ(FindBypassLinkPoint(R(link), s, 3, 7, 1, 20, s, walls, 0, 0), nullptr);
    // The count of 1 is the point from the first call; a candidate tried and rejected must not
    // stay in the link.
    EXPECT_EQ(RecGetInt(R(link), A_ARC_NBPOINTS), 1);
}

TEST_F(LinkPositionTest, BypassPointOfABoxCrossedThroughItsCentreGoesAcross) {
    void* link = Path({0, 0}, {100, 0});
    const Segment reference{{0, 0}, {100, 0}};
    const std::vector<Box> obstacles{{71.9, -1.1, 74.1, 1.1}};
    // Crossing points as computed, a rounding error off the box's edges: the centre and the
    // chord's midpoint differ by that error only, which sets no direction.
    for (const double error : {0.0, 1e-12, -1e-12}) {
        // The chord runs right to left, against the reference segment. An error of 1e-12 moves its
        // midpoint by half of that from the centre at x 73, along the link; taken as a direction,
        // this would push the point along the line and not off it.
        const Segment chord{{74.1 + error, 0}, {71.9, 0}};
        Record* point =
            FindBypassLinkPoint(R(link), chord, 71.9, 74.1, -1.1, 1.1, reference, obstacles, 0, 0);
        ASSERT_NE(point, nullptr) << error;
        EXPECT_NEAR(RecGetDouble(point, A_POINTARC_X), 73.0, 1e-9) << error;
        // The distance is 0.65 of the chord's length 2.2, so 1.43. The absolute value is compared
        // because with the box centred on the link either side is right.
        EXPECT_NEAR(std::fabs(RecGetDouble(point, A_POINTARC_Y)), 0.65 * 2.2, 1e-9) << error;
        // The point is removed so that the next error value starts again from a link without link
        // points.
        RemoveLinkPoint(point);
    }
}

} // namespace
} // namespace vesk::testing
