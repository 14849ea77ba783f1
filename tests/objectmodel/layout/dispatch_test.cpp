#include "commands/layout/dispatch_commands.h"
#include "layout_fixture.h"

#include <cmath>

namespace vesk::objectmodel::commands::testing {
namespace {

class DispatchTest : public LayoutFixture {
  protected:
    template <typename C> void Run(std::u16string_view parameters) {
        C command;
        ASSERT_TRUE(command.Initialize(parameters));
        Draw();
        command.Execute();
    }
};

TEST_F(DispatchTest, ExpandStretchesShortLinksAndCarriesTheSubtree) {
    void* root = Node(0, 0);
    void* near = Node(40, 0);
    void* nearChild = Node(40, 30);
    void* far = Node(0, 150);
    void* farChild = Node(0, 190);
    Link(root, near);
    Link(nearChild, near); // drawn towards the root: reversed for the walk, then back
    Link(root, far);
    Link(far, farChild);
    Select({root});
    Run<DispatchNodesCommand>(u"cvExpandMode#100#0");
    EXPECT_AT(Pos(root), 0, 0);
    EXPECT_AT(Pos(near), 100, 0);
    EXPECT_AT(Pos(nearChild), 100, 100);
    EXPECT_AT(Pos(far), 0, 150); // too long already: stays
    EXPECT_AT(Pos(farChild), 0, 250);
    for (void* l : TakeObjects(FGetObjectsInNetByType(net_, F_LINK_TYPE)))
        EXPECT_FALSE(HasWorkingValues(l));
    EXPECT_EQ(LinkEnds(TakeObjects(FGetIncidentLinks(nearChild, kOutgoing)).front()).second, near);
}

TEST_F(DispatchTest, MixteWithFactorOneKeepsEveryLengthAndFollowsTheParent) {
    void* root = Node(0, 0);
    void* a = Node(30, 40);
    void* b = Node(30, 60);
    Link(root, a);
    Link(a, b);
    Run<DispatchNodesCommand>(u"cvMixteMode#100#1");
    EXPECT_AT(Pos(a), 30, 40);
    EXPECT_AT(Pos(b), 30, 60);
    // Factor 0 puts each child at the distance, in its own direction.
    Run<DispatchNodesCommand>(u"cvMixteMode#10#0");
    EXPECT_AT(Pos(a), 6, 8);
    EXPECT_AT(Pos(b), 6, 18);
}

TEST_F(DispatchTest, CyclesEndWithEveryNodePlacedOnce) {
    void* a = Node(0, 0);
    void* b = Node(5, 0);
    void* c = Node(0, 5);
    Link(a, b);
    Link(b, c);
    Link(c, a);
    Select({a});
    Run<DispatchNodesCommand>(u"cvExpandMode#10#0");
    // Depth first: c is reached through b, at the distance from b's new place.
    EXPECT_AT(Pos(b), 10, 0);
    EXPECT_AT(Pos(c), 10 - 5 * std::sqrt(2.0), 5 * std::sqrt(2.0));
    for (void* n : {a, b, c})
        EXPECT_FALSE(HasWorkingValues(n));
}

TEST_F(DispatchTest, ChainsAreSpacedEvenlyBetweenTheirEnds) {
    void* a = Node(0, 0);
    void* x = Node(5, 7);
    void* y = Node(20, -3);
    void* b = Node(30, 0);
    void* ax = FCreateLink(FOriginNode, a, FExtremityNode, x, FLinkPoint, 1.0, 9.0, 0);
    Link(y, x);
    Link(y, b);
    // Three links at each end node.
    for (void* end : {a, b}) {
        Link(end, Node(-50, 50));
        Link(end, Node(-50, -50));
    }
    Run<EquiDispatchCommand>(u"");
    EXPECT_AT(Pos(x), 10, 0);
    EXPECT_AT(Pos(y), 20, 0);
    EXPECT_EQ(FGetNumberOfLinkPoints(ax), 0);
    EXPECT_EQ(modified_, std::vector<std::u16string>{kNetName});
}

TEST_F(DispatchTest, KeepPointsRingsAndBareLinksMoveNothing) {
    // A ring of two-link nodes has no end node.
    std::vector<void*> ring{Node(0, 0), Node(10, 3), Node(12, 12), Node(-2, 9)};
    for (std::size_t i = 0; i < ring.size(); ++i)
        Link(ring[i], ring[(i + 1) % ring.size()]);
    // Both ends of this link have other than two links.
    void* hub = Node(50, 50);
    void* leaf = Node(60, 61);
    Link(hub, leaf);
    Run<EquiDispatchCommand>(u"");
    EXPECT_AT(Pos(ring[1]), 10, 3);
    EXPECT_AT(Pos(leaf), 60, 61);
    // KEEP_POINTS finds the chains and places nothing, and still marks the document.
    void* a = Node(100, 0);
    void* mid = Node(105, 9);
    void* b = Node(120, 0);
    Link(a, mid);
    Link(mid, b);
    modified_.clear();
    EquiDispatchCommand keep;
    keep.Initialize(u"keep_points");
    EXPECT_EQ(keep.GetCommandText(), u"CVGCommandEquiDispatch#KEEP_POINTS");
    keep.Execute();
    EXPECT_AT(Pos(mid), 105, 9);
    EXPECT_EQ(modified_.size(), 1u);
}

TEST_F(DispatchTest, ParametersReadAndWriteAsCommandText) {
    DispatchNodesCommand command;
    EXPECT_EQ(command.GetCommandText(), u"CVGCommandDispatchNodes#cvMixteMode#100.000000#0.000000");
    command.Initialize(u"CVCOLLAPSEMODE#12,5#0.5");
    EXPECT_EQ(command.GetCommandText(),
              u"CVGCommandDispatchNodes#cvCollapseMode#12.500000#0.500000");
}

} // namespace
} // namespace vesk::objectmodel::commands::testing
