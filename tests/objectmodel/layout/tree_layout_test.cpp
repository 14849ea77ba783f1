/*
 * Lays out nets as trees and checks where nodes and bends end up. Run reads the direction, two
 * distances, the bend ratio and the side, draws the net and executes IncrementalTreeCommand,
 * mostly with a selected node as the root. Levels advance from the root along the direction,
 * siblings spread across it, and links drawn towards the root are turned for the layout and then
 * turned back. The tests also check that working items are gone afterwards, that cycles end and
 * that command text survives a round trip.
 */
#include "commands/layout/tree_commands.h"
#include "layout_fixture.h"
#include "platform/text/utf.h"

namespace vesk::objectmodel::commands::testing {
namespace {

class TreeLayoutTest : public LayoutFixture {
  protected:
    // Draws before executing, so angles are measured on a displayed net. The selection must be
    // made before the call, since it decides the root.
    void Run(std::u16string_view parameters) {
        IncrementalTreeCommand command;
        ASSERT_TRUE(command.Initialize(parameters));
        Draw();
        command.Execute();
    }
};

TEST_F(TreeLayoutTest, AChainGrowsAlongItsDirectionAndKeepsItsLinks) {
    void* root = Node(0, 0);
    void* a = Node(3, 7);
    void* b = Node(-4, 9);
    void* backwards = Link(a, root); // drawn towards the root: reversed for the layout only
    void* ab = Link(a, b);
    Select({root});
    // Levels are 10 apart from left to right, so the chain stands at x = 0, 10 and 20. The
    // starting heights of 7 and 9 are dropped, because a single child stays in line with its
    // parent.
    Run(u"LEFT_RIGHT#10#10#0#RIGHT");
    EXPECT_AT(Pos(root), 0, 0);
    EXPECT_AT(Pos(a), 10, 0);
    EXPECT_AT(Pos(b), 20, 0);
    // Still starts at a: the turn made for the layout has been undone.
    EXPECT_EQ(LinkEnds(backwards).first, a);
    EXPECT_EQ(LinkEnds(ab).first, a);
    for (void* o : {root, a, b, backwards, ab})
        EXPECT_FALSE(HasWorkingValues(o));
    EXPECT_EQ(modified_, std::vector<std::u16string>{kViewName});
}

// The links leave the root from ports towards their children, so each has its own angle.
TEST_F(TreeLayoutTest, SiblingsFollowTheAngleOfTheirLinksOnTheChosenSide) {
    // The expected places of the left and the right child for one side.
    struct Case {
        const char16_t* side;
        Point first, second;
    };
    // With RIGHT the first sibling stays below the root and the next goes to x = 10. With LEFT the
    // last one stays below the root and the one before it goes to x = -10. Their order from left
    // to right is the same in both.
    for (const Case& c :
         {Case{u"RIGHT", {0, -10}, {10, -10}}, Case{u"LEFT", {-10, -10}, {0, -10}}}) {
        SCOPED_TRACE(text::ToUtf8(c.side));
        void* root = Node(0, 0);
        void* left = Node(-10, -10);
        void* right = Node(10, -10);
        FCreatePort(root, 1, kLinkPort, FXYPosition, 2.0, -2.0, 0);
        FCreatePort(root, 2, kLinkPort, FXYPosition, -2.0, -2.0, 0);
        // The right child is linked first on purpose: if the order of creation decided, it would
        // come out on the left.
        FCreateLink(FOriginNode, root, FExtremityNode, right, FOriginPortNumber, 1, 0);
        FCreateLink(FOriginNode, root, FExtremityNode, left, FOriginPortNumber, 2, 0);
        FUnselectAll(space_);
        Select({root});
        Run(std::u16string(u"TOP_BOTTOM#10#10#0#") + c.side);
        EXPECT_AT(Pos(left), c.first.x, c.first.y);
        EXPECT_AT(Pos(right), c.second.x, c.second.y);
        // Clears the nodes of this case, because the next one places new nodes at the same
        // coordinates.
        for (void* n : TakeObjects(FGetObjectsInNetByType(net_, -1)))
            FDeleteNode(n);
    }
}

// Links that end on their node's centre have no way of their own: they all measure as (1, 0),
// and siblings keep the order in which they were collected, wherever the children lie.
TEST_F(TreeLayoutTest, LinksEndingOnTheNodesCentreKeepTheirOrder) {
    // The same picture linked in both orders; whichever child is linked first ends up below the
    // root.
    for (const bool rightFirst : {true, false}) {
        SCOPED_TRACE(rightFirst ? "right linked first" : "left linked first");
        void* root = Node(0, 0);
        void* left = Node(-10, -10);
        void* right = Node(10, -10);
        Link(root, rightFirst ? right : left);
        Link(root, rightFirst ? left : right);
        FUnselectAll(space_);
        Select({root});
        Run(u"TOP_BOTTOM#10#10#0#RIGHT");
        EXPECT_AT(Pos(rightFirst ? right : left), 0, -10);
        EXPECT_AT(Pos(rightFirst ? left : right), 10, -10);
        for (void* n : TakeObjects(FGetObjectsInNetByType(net_, -1)))
            FDeleteNode(n);
    }
}

TEST_F(TreeLayoutTest, TheMainLineStaysStraightWithBranchesOnBothSides) {
    void* root = Node(0, 0);
    void* m1 = Node(12, 1);
    void* m2 = Node(25, -2);
    void* up = Node(5, 30);
    void* down = Node(5, -30);
    // Ports above and below the root's centre give the two branch links angles of their own, which
    // sets them on either side of the link to m1.
    FCreatePort(root, 1, kLinkPort, FXYPosition, 0.0, 2.0, 0);
    FCreatePort(root, 2, kLinkPort, FXYPosition, 0.0, -2.0, 0);
    Link(root, m1);
    Link(m1, m2);
    FCreateLink(FOriginNode, root, FExtremityNode, up, FOriginPortNumber, 1, 0);
    FCreateLink(FOriginNode, root, FExtremityNode, down, FOriginPortNumber, 2, 0);
    Select({root});
    // The way through m1 to m2 is the longest from the root, so it keeps y = 0, and the shorter
    // branches move to 10 and -10.
    Run(u"LEFT_RIGHT#10#10#0#MAIN_LINE");
    EXPECT_AT(Pos(m1), 10, 0);
    EXPECT_AT(Pos(m2), 20, 0);
    EXPECT_AT(Pos(up), 10, 10);
    EXPECT_AT(Pos(down), 10, -10);
}

TEST_F(TreeLayoutTest, AChildJoinedByTwoLinksCountsOnce) {
    // x's links leave in the order y, y again, z; z, a node of x's own rank, takes the slot
    // x hands on, which the second link to y must not have raised.
    void* root = Node(0, 0);
    void* x = Node(10, 0);
    void* y = Node(20, 10);
    void* z = Node(20, -10);
    Link(root, x);
    // This link puts z one level from the root, so z ends at x = 10 although x links to it as
    // well.
    Link(root, z);
    Link(x, y);
    FCreateLink(FOriginNode, x, FExtremityNode, y, FLinkPoint, 20.0, -5.0, 0);
    Link(x, z);
    Select({root});
    Run(u"LEFT_RIGHT#10#10#0#RIGHT");
    EXPECT_AT(Pos(y), 20, 0);
    EXPECT_AT(Pos(z), 10, 0);
}

TEST_F(TreeLayoutTest, BendsTurnAtTheRatioOfTheDistanceBetweenLevels) {
    struct Case {
        const char16_t* ratio;
        std::vector<Point> points;
    };
    // With 0 the link stays straight. With 0.5 it has one bend, halfway between levels 10 apart,
    // already at the child's height. With -0.5 it has two: it leaves along the root's line to x =
    // 5, then crosses to the child's height.
    for (const Case& c :
         {Case{u"0", {}}, Case{u"0.5", {{5, -10}}}, Case{u"-0.5", {{5, 0}, {5, -10}}}}) {
        SCOPED_TRACE(text::ToUtf8(c.ratio));
        void* root = Node(0, 0);
        void* first = Node(10, 1);
        void* second = Node(10, -1);
        void* straight = Link(root, first);
        void* bent = Link(root, second);
        FUnselectAll(space_);
        Select({root});
        Run(std::u16string(u"LEFT_RIGHT#10#10#") + c.ratio + u"#RIGHT");
        // The first child lies in line with the root, so its link needs no bend at any ratio.
        EXPECT_TRUE(LinkPoints(space_, straight).empty());
        const auto points = LinkPoints(space_, bent);
        ASSERT_EQ(points.size(), c.points.size());
        for (std::size_t i = 0; i < points.size(); ++i)
            EXPECT_AT(points[i], c.points[i].x, c.points[i].y);
        for (void* n : TakeObjects(FGetObjectsInNetByType(net_, -1)))
            FDeleteNode(n);
    }
}

// A link's bends start from the port it ends at, whichever way it was drawn:
// a link drawn towards the root is turned round for the layout, its ports
// with it, and turned back after.
TEST_F(TreeLayoutTest, BendsStartFromTheLinksPorts) {
    for (const bool towardsRoot : {false, true}) {
        SCOPED_TRACE(towardsRoot ? "drawn towards the root" : "drawn from the root");
        void* root = Node(0, 0);
        void* child = Node(10, -1);
        // The port lies off the child's centre both ways, so bends taken from the centre would
        // miss the expected points.
        FCreatePort(child, 1, kLinkPort, FXYPosition, 3.0, -2.0, 0);
        void* link =
            towardsRoot
                ? FCreateLink(FOriginNode, child, FExtremityNode, root, FOriginPortNumber, 1, 0)
                : FCreateLink(FOriginNode, root, FExtremityNode, child, FExtremityPortNumber, 1, 0);
        FUnselectAll(space_);
        Select({root});
        Run(u"LEFT_RIGHT#10#10#-0.5#RIGHT");
        // The port record gives the point even where the node's symbol has no such port.
        double port[2] = {0, 0};
        FGetPortXY(space_, child, 1, kLinkPort, port);
        const Point centre = Pos(child);
        // Were the port on the centre in x or y, the comparison below could not tell which of the
        // two the bends follow.
        ASSERT_TRUE(port[0] != centre.x && port[1] != centre.y);
        // The root is at x = 0, so the ratio of 0.5 puts both bends at half the port's x: for a
        // port at (13, -2) they are (6.5, 0) and (6.5, -2).
        const double xb = port[0] / 2;
        std::vector<Point> expected{{xb, 0}, {xb, port[1]}};
        // Points are listed from the link's origin, which is the child here, so the bend nearer
        // the child comes first.
        if (towardsRoot) std::swap(expected[0], expected[1]);
        const auto points = LinkPoints(space_, link);
        ASSERT_EQ(points.size(), 2u);
        for (std::size_t i = 0; i < points.size(); ++i)
            EXPECT_AT(points[i], expected[i].x, expected[i].y);
        void* origin = nullptr;
        void* extremity = nullptr;
        FGetNodesConnectedToLink(link, &origin, &extremity);
        // The link has its drawn direction back, with the port at the end where it was given.
        EXPECT_EQ(origin, towardsRoot ? child : root);
        for (void* n : TakeObjects(FGetObjectsInNetByType(net_, -1)))
            FDeleteNode(n);
    }
}

TEST_F(TreeLayoutTest, SelectionsThatGiveNoTreeMoveNothing) {
    void* a = Node(3, 4);
    void* b = Node(30, 40);
    void* ab = Link(a, b);
    // Several nodes without a link, then a link alone.
    Select({a, b});
    Run(u"");
    FUnselectAll(space_);
    Select({ab});
    Run(u"");
    EXPECT_AT(Pos(a), 3, 4);
    EXPECT_AT(Pos(b), 30, 40);
    // Both runs report the document as modified although no node moved.
    EXPECT_EQ(modified_.size(), 2u);
    // A root without links stays where it is.
    FUnselectAll(space_);
    void* alone = Node(7, 8);
    Select({alone});
    Run(u"");
    EXPECT_AT(Pos(alone), 7, 8);
}

TEST_F(TreeLayoutTest, CyclesEndAndLeaveNoWorkingValues) {
    // A square with a diagonal: every node reachable twice.
    void* a = Node(0, 0);
    void* b = Node(10, 10);
    void* c = Node(10, -10);
    void* d = Node(20, 0);
    // Besides the square and its diagonal, the last link runs from d back to a and closes a
    // directed cycle, so the walk has to recognise nodes it has already met.
    const Objects links{Link(a, b), Link(a, c), Link(b, d), Link(c, d), Link(b, c), Link(d, a)};
    Select({a});
    Run(u"LEFT_RIGHT#10#10#-1#MAIN_LINE");
    EXPECT_AT(Pos(a), 0, 0);
    // Only the level is checked: b and c are one link from the root, so they stand at x = 10.
    // Their heights are left open.
    EXPECT_NEAR(Pos(b).x, 10, 1e-9);
    EXPECT_NEAR(Pos(c).x, 10, 1e-9);
    for (void* o : {a, b, c, d})
        EXPECT_FALSE(HasWorkingValues(o));
    for (void* l : links)
        EXPECT_FALSE(HasWorkingValues(l));
}

TEST_F(TreeLayoutTest, ADeepChainIsPlacedWithoutRecursion) {
    // A walk that called itself once per level would nest 5000 calls deep here.
    constexpr int kLength = 5000;
    Objects chain{Node(0, 0)};
    for (int i = 1; i < kLength; ++i) {
        chain.push_back(Node(i % 7, i % 5));
        Link(chain[i - 1], chain[i]);
    }
    Select({chain.front()});
    IncrementalTreeCommand command;
    command.Initialize(u"TOP_BOTTOM#1#1#0#MAIN_LINE");
    command.Execute();
    // The levels are 1 apart and 4999 links lead to the last node, so it stands at y = -4999,
    // straight below the root.
    EXPECT_AT(Pos(chain.back()), 0, -(kLength - 1));
}

TEST_F(TreeLayoutTest, ParametersReadAndWriteAsCommandText) {
    IncrementalTreeCommand command;
    EXPECT_EQ(command.GetCommandText(),
              u"CVGCommandIncrementalTree#LEFT_RIGHT#10.000000#10.000000#-1.000000#RIGHT");
    // Keywords are accepted in lower case and written back in upper case, and a decimal comma is
    // read like a point: 2,5 becomes 2.500000.
    command.Initialize(u"top_bottom#2,5#3#0.25#main_line");
    EXPECT_EQ(command.GetCommandText(),
              u"CVGCommandIncrementalTree#TOP_BOTTOM#2.500000#3.000000#0.250000#MAIN_LINE");
    // Unknown keywords and missing fields keep what was there.
    command.Initialize(u"SIDEWAYS");
    EXPECT_EQ(command.GetCommandText(),
              u"CVGCommandIncrementalTree#TOP_BOTTOM#2.500000#3.000000#0.250000#MAIN_LINE");
}

TEST_F(TreeLayoutTest, EnabledOnlyWithAnOpenSessionAViewAndANet) {
    IncrementalTreeCommand command;
    // Nothing is selected, so unlike building a tree this command does not need a selection to be
    // enabled.
    EXPECT_TRUE(command.IsEnabled());
    ContextStore::GetInstance().SetValue(u"CVG_NetName", u"no such net");
    EXPECT_FALSE(command.IsEnabled());
    // The valid name is put back, so the next refusal can come from the closed session alone.
    ContextStore::GetInstance().SetValue(u"CVG_NetName", kNetName);
    sessionOpen_ = false;
    EXPECT_FALSE(command.IsEnabled());
}

} // namespace
} // namespace vesk::objectmodel::commands::testing
