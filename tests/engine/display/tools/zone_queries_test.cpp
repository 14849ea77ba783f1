// The zone query (rectangles in any corner order, edge rules for positions and link points,
// polygons, displayed positions) and where a point lies on a link's points and segments.
#include "gesture_harness.h"

namespace vesk::testing {
namespace {

// Checks two geometric lookups: which objects of a net lie in a zone, and which point or segment
// of a link lies under a position. The first fixture places nodes, links and a drawing around the
// rectangle (0, 0)-(30, 30) and compares the lists that FGetObjectsInZone returns, order included.
// The second bends one link through two link points, draws it in a space and reads
// FGetLinkSegmentAtPoint's answers. Both lookups depend on what has been drawn when a space is
// given, so objects created later need FDisplayNet before they count there. Refused calls are
// recognised by FErrorCode together with the returned value.
class ZoneQueryTest : public SpaceTest {
  protected:
    void SetUp() override {
        SpaceTest::SetUp();
        a_ = Node(10, 10);
        b_ = Node(20, 20);
        c_ = Node(30, 30); // on the edge of the zone (0, 0)-(30, 30)
        outside_ = Node(60, 60);
        // Each link tries another condition against that zone. This one has its ends and its point
        // (15, 12) inside.
        inner_ = FCreateLink(FOriginNode, a_, FExtremityNode, b_, FLinkPoint, 15.0, 12.0, 0);
        // Both ends count as inside, but the link point lies on the edge x = 30, which keeps the
        // link out. Widening the zone to 30.5 lets it in.
        onEdge_ = FCreateLink(FOriginNode, b_, FExtremityNode, c_, FLinkPoint, 30.0, 25.0, 0);
        // The link point (12, 15) is inside, but the far end at (60, 60) is not, so one end and
        // the points are not enough.
        leaving_ =
            FCreateLink(FOriginNode, a_, FExtremityNode, outside_, FLinkPoint, 12.0, 15.0, 0);
        drawing_ = FCreateDrawing(5.0, 25.0, 0);
        ASSERT_NE(drawing_, nullptr);
    }
    // A type of -1 asks for objects of every type. The closing 0 ends the argument list, as it
    // does in the direct calls.
    static std::vector<void*> InRectangle(int type, double x1, double y1, double x2, double y2) {
        return ListOf(FGetObjectsInZone(type, FRectangle, x1, y1, x2, y2, 0));
    }
    // A query that finds nothing returns null, not an empty list. This turns null into an empty
    // vector so that it compares equal to {}.
    static std::vector<void*> ListOf(FObjectList* list) {
        return list != nullptr ? Items(list) : std::vector<void*>{};
    }
    void *a_, *b_, *c_, *outside_, *inner_, *onEdge_, *leaving_, *drawing_;
};

TEST_F(ZoneQueryTest, ARectangleFindsPositionsOnItsEdgesAndLinksWhollyInside) {
    // Oldest first: the reverse of the net's chain.
    const std::vector<void*> all = {a_, b_, c_, inner_, drawing_};
    // The same rectangle given from each of its four corners; the result must not depend on which
    // corner comes first.
    for (const auto& [x1, y1, x2, y2] : {std::array{0.0, 0.0, 30.0, 30.0},
                                         {30.0, 30.0, 0.0, 0.0},
                                         {0.0, 30.0, 30.0, 0.0},
                                         {30.0, 0.0, 0.0, 30.0}})
        EXPECT_EQ(InRectangle(-1, x1, y1, x2, y2), all) << x1 << "," << y1;
    EXPECT_EQ(FErrorCode, 0);

    struct Case {
        const char* what;
        int type;
        std::vector<void*> found;
    };
    const Case cases[] = {
        {"nodes", 2006, {a_, b_, c_}},
        {"links", 2004, {inner_}},
        {"drawings", 2008, {drawing_}},
        {"flags", 2000, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(InRectangle(c.type, 0, 0, 30, 30), c.found) << c.what;
    // A link point strictly inside makes the link found once its ends are too.
    EXPECT_EQ(InRectangle(2004, 0, 0, 30.5, 30), (std::vector<void*>{inner_, onEdge_}));
    // Now the zone also takes in (60, 60), the far end of leaving_, so all three links are found.
    EXPECT_EQ(InRectangle(2004, 0, 0, 100, 100), (std::vector<void*>{inner_, onEdge_, leaving_}));
    EXPECT_EQ(FGetObjectsInZone(-1, FRectangle, 40.0, 40.0, 50.0, 50.0, 0), nullptr)
        << "nothing found is no list";
}

TEST_F(ZoneQueryTest, APolygonCountsCrossingsAndTheLaterZoneCounts) {
    // The long side is the line x + y = 50. The nodes at (10, 10) and (20, 20) add up to 20 and 40
    // and are inside; (30, 30) adds up to 60 and is outside.
    const double triangle[] = {0, 0, 50, 0, 0, 50};
    // The count after the array is in points, not doubles: 3 for these six numbers.
    EXPECT_EQ(ListOf(FGetObjectsInZone(2006, FPolygon, triangle, 3, 0)),
              (std::vector<void*>{a_, b_}));
    // Both given: the later one counts.
    EXPECT_EQ(ListOf(FGetObjectsInZone(2006, FPolygon, triangle, 3, FRectangle, 0.0, 0.0, 100.0,
                                       100.0, 0)),
              (std::vector<void*>{a_, b_, c_, outside_}));
    EXPECT_EQ(ListOf(FGetObjectsInZone(2006, FRectangle, 0.0, 0.0, 100.0, 100.0, FPolygon, triangle,
                                       3, 0)),
              (std::vector<void*>{a_, b_}));
    // A concave zone leaves out what lies in its notch.
    const double notch[] = {0, 0, 40, 0, 40, 40, 25, 40, 25, 15, 15, 15, 15, 40, 0, 40};
    // The notch is open at the top between x = 15 and 25, above y = 15. It holds b_ at (20, 20),
    // while a_ and c_ lie in the solid parts to its left and right.
    EXPECT_EQ(ListOf(FGetObjectsInZone(2006, FPolygon, notch, 8, 0)), (std::vector<void*>{a_, c_}));
    // No zone at all finds nothing.
    EXPECT_EQ(FGetObjectsInZone(-1, 0), nullptr);
    EXPECT_EQ(FErrorCode, 0);
}

TEST_F(ZoneQueryTest, ADisplaySpaceCountsOnlyWhatIsOnItsScreen) {
    void* space = DrawnSpace(0, 100, 0, 100, 201, 201);
    EXPECT_EQ(
        ListOf(FGetObjectsInZone(-1, FRectangle, 0.0, 0.0, 30.0, 30.0, FDisplaySpace, space, 0)),
        (std::vector<void*>{a_, b_, c_, inner_, drawing_}));
    void* late = Node(25, 5); // not drawn yet
    // The node at (25, 5) is inside the rectangle, yet missing here because the space has not
    // drawn it.
    EXPECT_EQ(
        ListOf(FGetObjectsInZone(2006, FRectangle, 0.0, 0.0, 30.0, 30.0, FDisplaySpace, space, 0)),
        (std::vector<void*>{a_, b_, c_}));
    // Without a display space the positions in the net decide, so the undrawn node is found.
    EXPECT_EQ(InRectangle(2006, 0, 0, 30, 30), (std::vector<void*>{a_, b_, c_, late}));
    // Drawing the net again puts the late node on the space's screen, and the same query now
    // returns it.
    FDisplayNet(nullptr, space, 0);
    EXPECT_EQ(
        ListOf(FGetObjectsInZone(2006, FRectangle, 0.0, 0.0, 30.0, 30.0, FDisplaySpace, space, 0)),
        (std::vector<void*>{a_, b_, c_, late}));
    // A space that does not show the net shows none of it.
    void* other = FCreateSpace(0, 100, 0, 100, 0);
    EXPECT_EQ(FGetObjectsInZone(-1, FRectangle, 0.0, 0.0, 30.0, 30.0, FDisplaySpace, other, 0),
              nullptr);
    // A space without the net is no error: the result is null and the code stays 0, unlike the
    // refusals in the next test.
    EXPECT_EQ(FErrorCode, 0);
}

TEST_F(ZoneQueryTest, BadZonesAreRefusedWithTheirErrors) {
    const double two[] = {0, 0, 10, 10};
    struct Case {
        const char* what;
        // The zones take different arguments, so each case holds its whole call.
        std::function<FObjectList*()> call;
        int error;
    };
    // Two points make no polygon, whereas three are accepted above. The flat rectangle has both x
    // values at 0, and the last case passes a net where a space is expected.
    const Case cases[] = {
        {"type", [] { return FGetObjectsInZone(2005, FRectangle, 0.0, 0.0, 9.0, 9.0, 0); }, 1108},
        {"two points", [&] { return FGetObjectsInZone(-1, FPolygon, two, 2, 0); }, 1111},
        {"flat rectangle", [] { return FGetObjectsInZone(-1, FRectangle, 0.0, 0.0, 0.0, 9.0, 0); },
         1110},
        {"space",
         [&] {
             return FGetObjectsInZone(-1, FRectangle, 0.0, 0.0, 9.0, 9.0, FDisplaySpace, net_, 0);
         },
         901},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.call(), nullptr) << c.what;
        EXPECT_EQ(FErrorCode, c.error) << c.what;
    }
    // With checking off, a flat rectangle still finds what lies on it; a bad space nothing.
    FSetVeskDefault(FErrorTesting, 0, 0);
    // The rectangle has shrunk to the line x = 10 from y = 0 to 50, and only a_ at (10, 10) is on
    // it.
    EXPECT_EQ(ListOf(FGetObjectsInZone(2006, FRectangle, 10.0, 0.0, 10.0, 50.0, 0)),
              std::vector<void*>{a_});
    EXPECT_EQ(FGetObjectsInZone(-1, FRectangle, 0.0, 0.0, 9.0, 9.0, FDisplaySpace, net_, 0),
              nullptr);
    FSetVeskDefault(FErrorTesting, 1, 0);
    // Left to the end because the checks above need the net. The zone that found five objects at
    // first now gives null with an error.
    FDeleteNet(net_);
    EXPECT_EQ(FGetObjectsInZone(-1, FRectangle, 0.0, 0.0, 30.0, 30.0, 0), nullptr);
    EXPECT_EQ(FErrorCode, 201); // after 200
}

class LinkSegmentTest : public SpaceTest {
  protected:
    // The link runs (10, 10), (30, 10), (30, 40), (60, 40): three segments joined at link points 1
    // and 2. The space is drawn last so that it shows the link.
    void SetUp() override {
        SpaceTest::SetUp();
        origin_ = Node(10, 10);
        extremity_ = Node(60, 40);
        link_ = FCreateLink(FOriginNode, origin_, FExtremityNode, extremity_, FLinkPoint, 30.0,
                            10.0, FLinkPoint, 30.0, 40.0, 0);
        space_ = DrawnSpace(0, 100, 0, 100, 201, 201);
    }
    // first and second are the numbers of the points on either side of the position, with 0 for an
    // end at a node. They are equal when the position is on a link point.
    struct Answer {
        int result;
        int first, second;
        Point projection, firstPoint, secondPoint;
    };
    Answer At(void* link, Point p) {
        Answer a{};
        // The outputs start at -9, which is no expected answer, so one that the call leaves
        // unwritten shows up in the comparisons.
        double in[2] = {p.x, p.y}, proj[2] = {-9, -9}, p1[2] = {-9, -9}, p2[2] = {-9, -9};
        a.first = a.second = -9;
        a.result = FGetLinkSegmentAtPoint(space_, link, in, proj, &a.first, p1, &a.second, p2);
        a.projection = {proj[0], proj[1]};
        a.firstPoint = {p1[0], p1[1]};
        a.secondPoint = {p2[0], p2[1]};
        return a;
    }
    void *origin_, *extremity_, *link_, *space_;
};

TEST_F(LinkSegmentTest, PointsAndSegmentsAreNumberedAlongTheLink) {
    struct Case {
        const char* what;
        Point p;
        int result, first, second;
        Point projection, firstPoint, secondPoint;
    };
    // On the ends both numbers are 0, and only the result tells origin (2045) from extremity
    // (2044). Elsewhere it is -1: (45, 40.5) lies between link point 2 and the extremity, so the
    // numbers are 2 and 0.
    const Case cases[] = {
        {"the first link point", {30.5, 10}, -1, 1, 1, {30, 10}, {30, 10}, {30, 10}},
        {"the middle segment", {30.5, 25}, -1, 1, 2, {30, 25}, {30, 10}, {30, 40}},
        {"the origin end", {10, 10}, 2045, 0, 0, {10, 10}, {10, 10}, {10, 10}},
        {"the extremity end", {60, 40.5}, 2044, 0, 0, {60, 40}, {60, 40}, {60, 40}},
        {"the first segment", {20, 10.5}, -1, 0, 1, {20, 10}, {10, 10}, {30, 10}},
        {"the last segment", {45, 40.5}, -1, 2, 0, {45, 40}, {30, 40}, {60, 40}},
    };
    for (const Case& c : cases) {
        const Answer a = At(link_, c.p);
        EXPECT_EQ(a.result, c.result) << c.what;
        EXPECT_EQ(a.first, c.first) << c.what;
        EXPECT_EQ(a.second, c.second) << c.what;
        // The projection is computed, hence the tolerance; the points on either side are link or
        // node positions and must match exactly.
        EXPECT_NEAR(a.projection.x, c.projection.x, 1e-9) << c.what;
        EXPECT_NEAR(a.projection.y, c.projection.y, 1e-9) << c.what;
        EXPECT_EQ(a.firstPoint.x, c.firstPoint.x) << c.what;
        EXPECT_EQ(a.firstPoint.y, c.firstPoint.y) << c.what;
        EXPECT_EQ(a.secondPoint.x, c.secondPoint.x) << c.what;
        EXPECT_EQ(a.secondPoint.y, c.secondPoint.y) << c.what;
        EXPECT_EQ(FErrorCode, 0) << c.what;
    }
}

TEST_F(LinkSegmentTest, WithoutAnOriginTheFirstPointIsLinkPointOne) {
    void* free =
        FCreateLink(FExtremityNode, extremity_, FLinkPoint, 80.0, 10.0, FLinkPoint, 80.0, 40.0, 0);
    ASSERT_NE(free, nullptr);
    FDisplayNet(nullptr, space_, 0);
    // The link begins at this point, yet it answers as link point 1 with -1 and not as an origin
    // end. Only the extremity can be number 0 here.
    Answer a = At(free, {80, 10});
    EXPECT_EQ(a.result, -1);
    EXPECT_EQ(a.first, 1);
    EXPECT_EQ(a.second, 1);
    a = At(free, {80.5, 20});
    EXPECT_EQ(a.first, 1);
    EXPECT_EQ(a.second, 2);
    a = At(free, {70, 40.5});
    EXPECT_EQ(a.first, 2);
    EXPECT_EQ(a.second, 0);
}

// A segment counts only when the point lies within the space's precision (1 here) of it: the
// foot of the perpendicular falling inside the segment is not enough.
TEST_F(LinkSegmentTest, OnlyPointsWithinThePrecisionOfASegmentCount) {
    // With no link points the one segment runs from end to end, so its middle answers 0 and 0 too.
    // The result of -1 separates that from a position on an end.
    void* flat = FCreateLink(FOriginNode, Node(0, 0), FExtremityNode, Node(100, 0), 0);
    FDisplayNet(nullptr, space_, 0);
    struct Case {
        const char* what;
        void* link;
        Point p;
        int first, second, error;
    };
    // The first segment is at y = 10, so 10.9 is 0.9 away and counts while 11.1 is 1.1 away and
    // does not. From (20, 30) the perpendicular meets that segment at (20, 10), but 20 units off.
    const Case cases[] = {
        {"inside the precision", link_, {20, 10.9}, 0, 1, 0},
        {"just outside it", link_, {20, 11.1}, -1, -1, 1204},
        {"far above the first segment", link_, {20, 30}, -1, -1, 1204},
        {"far below the last segment", link_, {45, 20}, -1, -1, 1204},
        {"far above a long link", flat, {50, 80}, -1, -1, 1204},
        {"on the long link", flat, {50, 0.5}, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const Answer a = At(c.link, c.p);
        // The result is -1 for a hit inside a segment and for a miss alike; only first, second and
        // FErrorCode tell them apart.
        EXPECT_EQ(a.result, -1) << c.what;
        EXPECT_EQ(a.first, c.first) << c.what;
        EXPECT_EQ(a.second, c.second) << c.what;
        EXPECT_EQ(FErrorCode, c.error) << c.what;
    }
}

TEST_F(LinkSegmentTest, RefusalsLeaveTheStartingValues) {
    void* unshown = FCreateSpace(0, 100, 0, 100, 0);
    struct Case {
        const char* what;
        void* space;
        void* link;
        Point p;
        int error;
    };
    const Case cases[] = {
        {"off the link", space_, link_, {80, 80}, 1204},
        {"not a link", space_, origin_, {10, 10}, 401},
        {"not a space", net_, link_, {10, 10}, 901},
        {"a space without the net", unshown, link_, {10, 10}, 206},
    };
    for (const Case& c : cases) {
        // Calls the function directly because At is tied to the fixture's space, and here the
        // space varies.
        double in[2] = {c.p.x, c.p.y}, proj[2] = {-9, -9}, p1[2] = {-9, -9}, p2[2] = {-9, -9};
        int first = -9, second = -9;
        EXPECT_EQ(FGetLinkSegmentAtPoint(c.space, c.link, in, proj, &first, p1, &second, p2), -1)
            << c.what;
        EXPECT_EQ(FErrorCode, c.error) << c.what;
        // The numbers go from -9 to -1 and the coordinates to 0 even when an argument is refused,
        // so a caller does not keep values from an earlier call.
        EXPECT_EQ(first, -1) << c.what;
        EXPECT_EQ(second, -1) << c.what;
        EXPECT_EQ(proj[0], 0) << c.what;
        EXPECT_EQ(p2[1], 0) << c.what;
    }
}

} // namespace
} // namespace vesk::testing
