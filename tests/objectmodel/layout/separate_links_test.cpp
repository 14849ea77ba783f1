/*
 * Spreads links that lie on top of each other into parallel lanes and checks the points they are
 * given. Run reads the lane spacing, the distance from the nodes and the tolerance, draws the net
 * and executes the command. ExpectPoints then compares the points of a link with the expected
 * lane. The links mostly join two nodes on the x axis, at 0 and 10, so a lane can be read directly
 * from the y values.
 */
#include "commands/layout/separate_links.h"
#include "layout_fixture.h"

#include <cmath>

namespace vesk::objectmodel::commands::testing {
namespace {

class SeparateLinksTest : public LayoutFixture {
  protected:
    void SetUp() override {
        LayoutFixture::SetUp();
        a_ = Node(0, 0);
        b_ = Node(10, 0);
    }
    void Run(std::u16string_view parameters) {
        SeparateOverlappingLinkCommand command;
        ASSERT_TRUE(command.Initialize(parameters));
        // The command works on the displayed net, so drawing comes between creating the links and
        // executing.
        Draw();
        command.Execute();
    }
    void ExpectPoints(void* link, std::vector<Point> expected) {
        const auto points = LinkPoints(space_, link);
        // Stops this helper on a wrong count, before the loop could index past the shorter list.
        ASSERT_EQ(points.size(), expected.size());
        for (std::size_t i = 0; i < points.size(); ++i)
            EXPECT_AT(points[i], expected[i].x, expected[i].y);
    }
    void* a_ = nullptr;
    void* b_ = nullptr;
};

TEST_F(SeparateLinksTest, TwoLinksTakeTheHalfLanesOnEitherSide) {
    void* first = Link(a_, b_);
    void* second = Link(a_, b_);
    // Lanes 2 apart, turning 1 from each node: with two links no lane is in the middle, so they
    // lie at y = 1 and y = -1, with points at x = 1 and x = 9.
    Run(u"2#1");
    // The link found overlapping leads the group; the one that found it comes last.
    ExpectPoints(second, {{1, 1}, {9, 1}});
    ExpectPoints(first, {{1, -1}, {9, -1}});
    EXPECT_FALSE(HasWorkingValues(first) || HasWorkingValues(second));
    // Separating links is reported under the net's key, whereas snapping and the tree layout,
    // which move nodes, report the view's.
    EXPECT_EQ(modified_, std::vector<std::u16string>{kNetName});
}

TEST_F(SeparateLinksTest, ThreeLinksKeepTheFirstFoundStraight) {
    void* first = Link(a_, b_);
    void* second = Link(a_, b_);
    void* third = Link(a_, b_);
    Run(u"2#1");
    // An odd group has a middle lane at offset 0. Its link needs no points, and the others lie a
    // full spacing of 2 to either side.
    ExpectPoints(second, {});
    ExpectPoints(third, {{1, 2}, {9, 2}});
    ExpectPoints(first, {{1, -2}, {9, -2}});
}

TEST_F(SeparateLinksTest, ALinkDrawnTheOtherWayJoinsAndKeepsItsDirection) {
    void* forth = Link(a_, b_);
    void* back = Link(b_, a_);
    Run(u"2#1");
    EXPECT_EQ(LinkEnds(back).first, b_);
    // Same lane as if drawn from a_, but the points are listed from the link's own origin, so x =
    // 9 comes first.
    ExpectPoints(back, {{9, 1}, {1, 1}});
    ExpectPoints(forth, {{1, -1}, {9, -1}});
}

TEST_F(SeparateLinksTest, BendsFollowTheOffsetOfEachSegment) {
    void* c = Node(20, 0);
    void* first = FCreateLink(FOriginNode, a_, FExtremityNode, c, FLinkPoint, 10.0, 10.0, 0);
    void* second = FCreateLink(FOriginNode, a_, FExtremityNode, c, FLinkPoint, 10.0, 10.0, 0);
    Run(u"2#1");
    // The first segment rises at 45 degrees, so 1 along it is (r, r), and 1 to its left adds (-r,
    // r), giving (0, 1.41). At the bend the two shifted segments meet at (10, 11.41), which is the
    // square root of 2 from the old point, not 1.
    const double r = std::sqrt(0.5);
    ExpectPoints(second, {{r - r, r + r}, {10, 10 + std::sqrt(2.0)}, {20 - r + r, r + r}});
    ExpectPoints(first, {{r + r, r - r}, {10, 10 - std::sqrt(2.0)}, {20 - r - r, r - r}});
}

TEST_F(SeparateLinksTest, OnlyLinksThatReallyOverlapAreGrouped) {
    struct Case {
        const char* what;
        double otherPoint;
        const char16_t* parameters;
        bool grouped;
    };
    // The bends are 0.5 apart: too far for a tolerance of 0, but accepted by one of exactly 0.5,
    // so the limit is included.
    for (const Case& c : {Case{"points differ", 10.5, u"1#1#0", false},
                          Case{"within the tolerance", 10.5, u"1#1#0.5", true}}) {
        SCOPED_TRACE(c.what);
        void* first = FCreateLink(FOriginNode, a_, FExtremityNode, b_, FLinkPoint, 5.0, 10.0, 0);
        void* second =
            FCreateLink(FOriginNode, a_, FExtremityNode, b_, FLinkPoint, 5.0, c.otherPoint, 0);
        Run(c.parameters);
        // A grouped link keeps its bend and gains one point near each node, hence 3; one left
        // alone keeps its single bend.
        EXPECT_EQ(FGetNumberOfLinkPoints(first), c.grouped ? 3 : 1);
        EXPECT_EQ(FGetNumberOfLinkPoints(second), c.grouped ? 3 : 1);
        // Both links go, or the next case would find four between the same nodes.
        FDeleteLink(first);
        FDeleteLink(second);
    }
    // Other point counts, and other ports, never are.
    void* plain = Link(a_, b_);
    // Its point lies on the straight line, so it looks just like the plain link, yet a different
    // number of points keeps them apart.
    void* bent = FCreateLink(FOriginNode, a_, FExtremityNode, b_, FLinkPoint, 5.0, 0.0, 0);
    FCreatePort(a_, 1, kLinkPort, 0);
    void* ported = FCreateLink(FOriginNode, a_, FOriginPortNumber, 1, FExtremityNode, b_, 0);
    Run(u"");
    EXPECT_EQ(FGetNumberOfLinkPoints(plain), 0);
    EXPECT_EQ(FGetNumberOfLinkPoints(bent), 1);
    EXPECT_EQ(FGetNumberOfLinkPoints(ported), 0);
}

TEST_F(SeparateLinksTest, ASelectionLimitsTheGroupsToTheSelectedLinks) {
    void* first = Link(a_, b_);
    void* second = Link(a_, b_);
    void* left = Link(a_, b_);
    Select({first, second});
    // Three links coincide, but the two selected ones are spread as a group of two, at 1 and -1,
    // without counting the third.
    Run(u"2#1");
    ExpectPoints(second, {{1, 1}, {9, 1}});
    ExpectPoints(first, {{1, -1}, {9, -1}});
    ExpectPoints(left, {});
    EXPECT_FALSE(HasWorkingValues(left));
}

TEST_F(SeparateLinksTest, AnEventFindsItsDocumentByKeyOrByTypeAndName) {
    void* first = Link(a_, b_);
    Link(a_, b_);
    Draw();
    SeparateOverlappingLinkCommand command;
    // No document has this name, so the event neither changes a link nor marks anything modified.
    command.ExecuteEvent(1, u"Plan", u"South", u"OnLoadDocument");
    EXPECT_EQ(FGetNumberOfLinkPoints(first), 0);
    EXPECT_TRUE(modified_.empty());
    command.ExecuteEvent(1, u"Plan", u"North", u"OnLoadDocument");
    EXPECT_EQ(FGetNumberOfLinkPoints(first), 2);
    EXPECT_EQ(command.GetCommandText(),
              u"CVGCommandSeparateOverlappingLink#1.000000#1.000000#0.000000");
}

} // namespace
} // namespace vesk::objectmodel::commands::testing
