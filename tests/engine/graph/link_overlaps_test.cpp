// Coinciding nodes and links: finding them, spreading nodes along a step and making links
// parallels of one of them; refused calls change nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "edit_delete_support.h"
#include "graph/open/predefined.h"
#include "vesk/codes.h"

namespace vesk::testing {
namespace {

using XY = std::pair<double, double>;

// The helpers read positions and masters straight from the records, so a check does not lean on
// the calls being tested.
class OverlapTest : public EditTest {
  protected:
    // The same two fields hold the distance and offset of a link drawn as a parallel, which is why
    // the parallel test below reads them on links too.
    static XY Pos(void* node) {
        return {RecGetDouble(Common(node), A_OBJAPP_X), RecGetDouble(Common(node), A_OBJAPP_Y)};
    }
    // Climbs from the link's common record to its owner in the R_OBJAPP_OBJAPP relation. A link
    // that is nobody's parallel gives null, and the last test relies on that.
    static void* MasterOf(void* link) {
        return GetObjectSpecificRecord(RecGetOwner(R_OBJAPP_OBJAPP, Common(link)));
    }
    // Points are numbered from 1 in list order, running from the origin to the extremity. An empty
    // list gives a link without points.
    void* Through(void* from, void* to, std::initializer_list<XY> points) {
        void* link = FCreateLink(FOriginNode, from, FExtremityNode, to, 0);
        int n = 0;
        for (const XY& p : points)
            FAddLinkPoint(link, ++n, FLinkPoint, p.first, p.second, 0);
        return link;
    }
};

// The two axes are compared separately and the limit is included: (-9, -9) is about 12.7 away in a
// straight line, yet overlaps at tolerance 10 because neither axis differs by more than 10.
TEST_F(OverlapTest, NodesOverlapWithinASquareOfTheTolerance) {
    void* n = FCreateNode(0.0, 0.0, 0);
    const struct {
        const char* what;
        XY at;
        double tolerance;
        bool found;
    } cases[] = {
        {"exactly the tolerance apart in x, closer in y", {10, 5}, 10, true},
        {"just beyond it in x", {10.5, 0}, 10, false},
        {"diagonal inside the square", {-9, -9}, 10, true},
        {"tolerance 0: the same position", {0, 0}, 0, true},
        {"tolerance 0: a hair apart", {0.001, 0}, 0, false},
    };
    for (const auto& c : cases) {
        void* other = FCreateNode(c.at.first, c.at.second, 0);
        // Comparing the whole list also checks that the node asked about is not in its own result.
        const std::vector<void*> found = Take(FGetOverlappingNodes(n, c.tolerance));
        EXPECT_EQ(found, c.found ? std::vector<void*>{other} : std::vector<void*>{}) << c.what;
        // Deleted before the next case, which would otherwise find this node as well; the one at
        // (0, 0) would match every row.
        FDeleteNode(other);
    }
}

TEST_F(OverlapTest, SeparatingSpreadsCoincidingNodesAlongTheStep) {
    Record* group = Group(12);
    std::vector<void*> nodes;
    for (int i = 0; i < 3; ++i) {
        nodes.push_back(FCreateNode(5.0, 5.0, 0));
        Join(group, nodes.back());
    }
    void* apart = FCreateNode(50.0, 5.0, 0);
    // The same group gives both the nodes to treat and the candidates. With a step of (10, 0) the
    // three nodes at x = 5 end at 5, 15 and 25, while the one at 50 is far outside the tolerance
    // of 5.
    FSeparateOverlappingNodes(group, group, 10.0, 0.0, 2059, 5.0);
    EXPECT_EQ(FErrorCode, 0);
    std::vector<XY> at;
    for (void* n : nodes)
        at.push_back(Pos(n));
    // Sorted because only the set of places matters here, not which node took which.
    std::ranges::sort(at);
    EXPECT_EQ(at, (std::vector<XY>{{5, 5}, {15, 5}, {25, 5}}));
    EXPECT_EQ(Pos(apart), (XY{50, 5}));
    // Spread once, nothing overlaps any more.
    FSeparateOverlappingNodes(group, group, 10.0, 0.0, 2059, 5.0);
    // The neighbours are now 10 apart, beyond the tolerance of 5, so a repeated call finds nothing
    // to move. A step within the tolerance would not give this result.
    std::vector<XY> again;
    for (void* n : nodes)
        again.push_back(Pos(n));
    std::ranges::sort(again);
    EXPECT_EQ(again, at);

    // The default group stands for every node: the latest on a point moves first.
    void* one = FCreateNode(-40.0, 0.0, 0);
    void* two = FCreateNode(-40.0, 0.0, 0);
    // Tolerance 0 treats only nodes at exactly the same position, so the nodes spread out earlier,
    // also in the default group, do not count as overlapping.
    FSeparateOverlappingNodes(GetDefaultNodeGroup(), GetDefaultNodeGroup(), 0.0, 3.0, 2058, 0.0);
    EXPECT_EQ(FErrorCode, 0);
    EXPECT_EQ(Pos(one), (XY{-40, 0}));
    EXPECT_EQ(Pos(two), (XY{-40, 3}));
    EXPECT_EQ(Pos(apart), (XY{50, 5}));
}

TEST_F(OverlapTest, LinksOverlapByEndsDirectionAndPoints) {
    void* a = FCreateNode(0.0, 0.0, 0);
    void* b = FCreateNode(10.0, 0.0, 0);
    void* link = Through(a, b, {{3, 1}, {7, 1}});
    // Each row is compared with the link through (3, 1) and (7, 1) at tolerance 0.5. The first row
    // differs by exactly 0.5 and still matches. A link from b to a is read backwards when
    // orientation is ignored: {7, 1}, {3, 1} becomes {3, 1}, {7, 1} and matches, whereas {3, 1},
    // {7, 1} turns into points 4 apart.
    const struct {
        const char* what;
        void* from;
        void* to;
        std::vector<XY> points;
        int mode;
        bool found;
    } cases[] = {
        {"same way, points within the tolerance", a, b, {{3.5, 1}, {7, 0.5}}, F_ORIENTED, true},
        {"same way, a point too far", a, b, {{3, 1}, {7, 2}}, F_ORIENTED, false},
        {"fewer points", a, b, {{3, 1}}, F_NOT_ORIENTED, false},
        {"other way, oriented", b, a, {{7, 1}, {3, 1}}, F_ORIENTED, false},
        {"other way, points from its far end", b, a, {{7, 1}, {3, 1}}, F_NOT_ORIENTED, true},
        {"other way, points in the same order", b, a, {{3, 1}, {7, 1}}, F_NOT_ORIENTED, false},
    };
    for (const auto& c : cases) {
        void* other = FCreateLink(FOriginNode, c.from, FExtremityNode, c.to, 0);
        int n = 0;
        for (const XY& p : c.points)
            FAddLinkPoint(other, ++n, FLinkPoint, p.first, p.second, 0);
        const std::vector<void*> found = Take(FGetOverlappingLinks(link, c.mode, 0.5));
        EXPECT_EQ(found, c.found ? std::vector<void*>{other} : std::vector<void*>{}) << c.what;
        FDeleteLink(other);
    }
    // Without points, links between the same nodes overlap whichever way they run.
    void* straight = Through(a, b, {});
    void* back = Through(b, a, {});
    // The first link also joins a and b, but it has two points and these have none, so it stays
    // out of both results.
    EXPECT_EQ(Take(FGetOverlappingLinks(straight, F_NOT_ORIENTED, 0)), std::vector<void*>{back});
    EXPECT_EQ(Take(FGetOverlappingLinks(straight, F_ORIENTED, 0)), std::vector<void*>{});
}

TEST_F(OverlapTest, CoincidingLinksBecomeParallelsOnAlternateSides) {
    void* a = FCreateNode(0.0, 0.0, 0);
    void* b = FCreateNode(10.0, 0.0, 0);
    std::vector<void*> links;
    for (int i = 0; i < 4; ++i)
        links.push_back(Through(a, b, {}));
    // Already drawn beside the first: it keeps its one master and its distance.
    void* parallel = FCreateParallelLink(links[0], 7.0, 0.0, 0);
    ASSERT_NE(parallel, nullptr);
    // A link without parallels answers null.
    EXPECT_EQ(FGetParallelLinks(links[1], F_NOT_ORIENTED), nullptr);

    // The mark is taken after all the links exist, so their creation cannot add to the events
    // counted below.
    SetEventMask(0x400);
    const std::int32_t mark = Mark();
    FParallelOverlappingLinks(GetDefaultLinkGroup(), GetDefaultLinkGroup(), 2.0, 0.5, F_ABSOLUTE,
                              F_NOT_ORIENTED, 0.0);
    SetEventMask(0);
    EXPECT_EQ(FErrorCode, 0);
    // The latest candidates come first: 4, 3, 2 at s, -s, 2s.
    const struct {
        void* link;
        double x;
    } expected[] = {{links[3], 2.0}, {links[2], -2.0}, {links[1], 4.0}, {parallel, 7.0}};
    // Every link hangs directly from the first one; parallels are not chained to each other. The
    // link made a parallel beforehand does not use up a place in the 2, -2, 4 sequence.
    for (const auto& e : expected) {
        EXPECT_EQ(MasterOf(e.link), links[0]);
        EXPECT_EQ(RecGetDouble(Common(e.link), A_OBJAPP_X), e.x);
    }
    // Only the three links the call converted carry its 0.5 and its mode. The earlier parallel was
    // created with other values and is left out.
    for (int i = 1; i < 4; ++i) {
        EXPECT_EQ(RecGetDouble(Common(links[i]), A_OBJAPP_Y), 0.5);
        EXPECT_EQ(RecGetInt(R(links[i]), A_ARC_ESPMODE), F_ABSOLUTE);
    }
    // Only the first was treated: one event.
    EXPECT_EQ(Codes(EventsSince(mark)), std::vector<int>{1039});
    // Three new parallels and the earlier one. All run from a to b, so asking for the same
    // orientation drops none.
    std::vector<void*> parallels = Take(FGetParallelLinks(links[0], F_NOT_ORIENTED));
    EXPECT_EQ(parallels.size(), 4u);
    EXPECT_EQ(Take(FGetParallelLinks(links[0], F_ORIENTED)).size(), 4u);
}

// The nodes coincide, and so do the two links, so a call that wrongly went ahead would have
// something to change.
TEST_F(OverlapTest, BadHandlesAndModesChangeNothing) {
    void* a = FCreateNode(0.0, 0.0, 0);
    void* b = FCreateNode(0.0, 0.0, 0);
    void* link = Through(a, b, {});
    Through(a, b, {});
    // Nothing is joined to either group, so the refusal rests on the kind of group and not on its
    // members.
    Record* links = Group(13);
    Record* nodes = Group(12);
    const struct {
        const char* what;
        // The lambdas capture nothing, so they fit a plain function pointer. The arguments are
        // node a, node b, the link, the link group and the node group.
        void (*call)(void*, void*, void*, Record*, Record*);
        int error;
    } cases[] = {
        {"separate: a link",
         [](void*, void*, void* l, Record*, Record*) {
             FSeparateOverlappingNodes(l, l, 1, 0, 2059, 1);
         },
         FERR_NO_SUCH_OBJECT_OR_GROUP},
        {"separate: a link group as candidates",
         [](void* n, void*, void*, Record* lg, Record*) {
             FSeparateOverlappingNodes(n, lg, 1, 0, 2059, 1);
         },
         FERR_GROUP_TYPE},
        {"separate: link-point mode",
         [](void* n, void*, void*, Record*, Record*) {
             // The spreading tests above pass 2058 and 2059 without error; 2060 is refused.
             FSeparateOverlappingNodes(n, n, 1, 0, 2060, 1);
         },
         FERR_NODE_REPLOTTING_MODE},
        {"parallel: a node",
         [](void* n, void*, void* l, Record*, Record*) {
             FParallelOverlappingLinks(n, l, 1, 0, F_ABSOLUTE, F_ORIENTED, 0);
         },
         FERR_NO_SUCH_OBJECT_OR_GROUP},
        {"parallel: a node group",
         [](void*, void*, void* l, Record*, Record* ng) {
             FParallelOverlappingLinks(l, ng, 1, 0, F_ABSOLUTE, F_ORIENTED, 0);
         },
         FERR_GROUP_TYPE},
        {"parallel: orientation",
         [](void*, void*, void* l, Record*, Record*) {
             FParallelOverlappingLinks(l, l, 1, 0, F_ABSOLUTE, 2074, 0);
         },
         FERR_ORIENTATION_MODE},
        {"overlapping links: orientation",
         [](void*, void*, void* l, Record*, Record*) {
             EXPECT_EQ(FGetOverlappingLinks(l, 0, 0), nullptr);
         },
         FERR_ORIENTATION_MODE},
        {"overlapping nodes: a link",
         [](void*, void*, void* l, Record*, Record*) {
             EXPECT_EQ(FGetOverlappingNodes(l, 0), nullptr);
         },
         FERR_NO_SUCH_NODE},
        {"parallel links: a node",
         [](void* n, void*, void*, Record*, Record*) {
             EXPECT_EQ(FGetParallelLinks(n, F_ORIENTED), nullptr);
         },
         FERR_NO_SUCH_LINK},
        {"separate: null does nothing",
         [](void* n, void*, void*, Record*, Record*) {
             // The row before leaves an error code behind, so expecting 0 here also shows that the
             // old code does not linger.
             FSeparateOverlappingNodes(n, nullptr, 1, 0, 2059, 1);
         },
         0},
    };
    for (const auto& c : cases) {
        // Counted afresh for each row, so that a difference points to the call that caused it.
        const std::size_t before = Live();
        c.call(a, b, link, links, nodes);
        EXPECT_EQ(FErrorCode, c.error) << c.what;
        EXPECT_EQ(Live(), before) << c.what;
        EXPECT_EQ(Pos(b), (XY{0, 0})) << c.what;
        EXPECT_EQ(MasterOf(link), nullptr) << c.what;
    }
}

} // namespace
} // namespace vesk::testing
