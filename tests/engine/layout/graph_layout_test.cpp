#include <cmath>
#include <cstdio>
#include <set>
#include <utility>
#include <vector>

#include "layout/general_layout.h"
#include "layout/layout_random.h"
#include "layout_support.h"

namespace vesk::testing {
namespace {

class GraphLayoutTest : public LayoutTest {};

TEST_F(GraphLayoutTest, ComplexTreePutsAPathOnTheCentreLine) {
    void* n[4];
    for (int i = 0; i < 4; ++i)
        n[i] = Node(u"n", 3.0 * i, -1.0 * i);
    void* links[3] = {Link(n[0], n[1]), Link(n[1], n[2]), Link(n[2], n[3])};
    FObjectList* list = List({links[0], links[1], links[2]});
    FTkApplyComplexTreeLayout(20, 60, 0, 100, list, 1);
    for (int i = 0; i < 4; ++i)
        EXPECT_XY(Pos(n[i]), 40, 95 - 30.0 * i);
    for (void* l : links)
        EXPECT_EQ(FGetNumberOfLinkPoints(l), 0);
    // Other orientations: from the left edge, on ymin + 0.45 H.
    FTkApplyComplexTreeLayout(0, 90, 0, 100, list, 0);
    for (int i = 0; i < 4; ++i)
        EXPECT_XY(Pos(n[i]), 4.5 + 27.0 * i, 45);
    FDeleteList(list);
}

TEST_F(GraphLayoutTest, ComplexTreeKeepsASlotForANodeReachedTwiceAndBendsUnalignedLinks) {
    void* r = Node(u"r");
    void* a = Node(u"a");
    void* b = Node(u"b");
    void* c = Node(u"c");
    void* ra = Link(r, a);
    void* rb = Link(r, b);
    void* ac = Link(a, c);
    void* bc = Link(b, c);
    FObjectList* list = List({ra, rb, ac, bc});
    FTkApplyComplexTreeLayout(0, 100, 0, 100, list, 1);
    FDeleteList(list);
    // Leaves b and c and the extra slot of c: slots 45 apart from the right; c hangs under a.
    EXPECT_XY(Pos(b), 95, 50);
    EXPECT_XY(Pos(c), 50, 5);
    EXPECT_XY(Pos(a), 50, 50);
    EXPECT_XY(Pos(r), 72.5, 95);
    // A third of a level step below the parent, on the child's line; a is straight over c.
    const double t = 0.33 * 90 / 2;
    EXPECT_EQ(FGetNumberOfLinkPoints(ac), 0);
    ASSERT_EQ(Points(bc).size(), 1u);
    EXPECT_XY(Points(bc)[0], 50, 50 - t);
    ASSERT_EQ(Points(ra).size(), 1u);
    EXPECT_XY(Points(ra)[0], 50, 95 - t);
    EXPECT_XY(Points(rb)[0], 95, 95 - t);
}

TEST_F(GraphLayoutTest, ComplexTreeDoesNothingWithoutASingleRoot) {
    void* a = Node(u"a", 1, 1);
    void* b = Node(u"b", 2, 2);
    void* c = Node(u"c", 3, 3);
    FObjectList* twoRoots = List({Link(a, c), Link(b, c)});
    FObjectList* cycle = List({Link(a, b), Link(b, a)});
    FTkApplyComplexTreeLayout(0, 100, 0, 100, twoRoots, 1);
    FTkApplyComplexTreeLayout(0, 100, 0, 100, cycle, 0);
    FTkApplyComplexTreeLayout(0, 100, 0, 100, nullptr, 0);
    EXPECT_XY(Pos(a), 1, 1);
    EXPECT_XY(Pos(b), 2, 2);
    EXPECT_XY(Pos(c), 3, 3);
    FDeleteList(twoRoots);
    FDeleteList(cycle);
}

class GeneralLayoutTest : public LayoutTest {
  protected:
    void SetUp() override {
        LayoutTest::SetUp();
        for (int i = 0; i < 5; ++i)
            n_.push_back(Node(u"n", i, i));
        // A square with a tail: 0-1-2-3-0, 3-4.
        links_ = List({Link(n_[0], n_[1]), Link(n_[1], n_[2]), Link(n_[2], n_[3]),
                       Link(n_[3], n_[0]), Link(n_[3], n_[4])});
    }
    void TearDown() override {
        FDeleteList(links_);
        LayoutTest::TearDown();
    }
    // A binary tree of count nodes, node i below node (i - 1) / 2: the list of its links, which
    // the caller deletes.
    FObjectList* BinaryTree(int count, std::vector<void*>* nodes) {
        nodes->assign(1, Node(u"t"));
        std::vector<void*> links;
        for (int i = 1; i < count; ++i) {
            nodes->push_back(FCreateNode(0.0, 0.0, 0));
            links.push_back(Link((*nodes)[static_cast<std::size_t>((i - 1) / 2)], nodes->back()));
        }
        return List(links);
    }

    std::vector<void*> n_;
    FObjectList* links_ = nullptr;
};

TEST_F(GeneralLayoutTest, GivesTheSamePositionsFromTheSameGeneratorState) {
    layout::SetLayoutRandomState(1);
    FTkApplyGeneralLayout(0, 100, 0, 100, links_, nullptr);
    const std::vector<XY> first = Positions(n_);
    const XY golden[5] = {{69.545454545454547, 5},
                          {95, 54.354838709677423},
                          {68.090909090909093, 95},
                          {39.909090909090914, 50.207373271889409},
                          {5, 41.082949308755758}};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_XY(first[i], golden[i].x, golden[i].y);
        EXPECT_GE(first[i].x, 5 - 1e-9);
        EXPECT_LE(first[i].x, 95 + 1e-9);
    }
    // The sequence goes on: a second layout differs; from state 1 again it is the same.
    FTkApplyGeneralLayout(0, 100, 0, 100, links_, nullptr);
    const std::vector<XY> second = Positions(n_);
    bool differs = false;
    for (int i = 0; i < 5; ++i)
        differs = differs || second[i].x != first[i].x || second[i].y != first[i].y;
    EXPECT_TRUE(differs);
    layout::SetLayoutRandomState(1);
    FTkApplyGeneralLayout(0, 100, 0, 100, links_, nullptr);
    for (int i = 0; i < 5; ++i)
        EXPECT_XY(Pos(n_[i]), first[i].x, first[i].y);
}

TEST_F(GeneralLayoutTest, TurnsTheRootAboveTheBarycentre) {
    layout::SetLayoutRandomState(7);
    FTkApplyGeneralLayout(0, 100, 0, 100, links_, n_[4]);
    double mx = 0;
    double my = 0;
    for (void* n : n_) {
        mx += Pos(n).x / 5;
        my += Pos(n).y / 5;
    }
    // Straight above, up to the whole units the turn is rounded to.
    EXPECT_NEAR(Pos(n_[4]).x, mx, 3);
    EXPECT_GT(Pos(n_[4]).y, my + 10);
    EXPECT_NEAR(Pos(n_[4]).y, 95, 1e-9);
}

TEST_F(GeneralLayoutTest, MovesNothingForARootOutsideTheGraphOrAnEmptyList) {
    void* outside = Node(u"x", 7, 8);
    const std::vector<XY> before = Positions(n_);
    FTkApplyGeneralLayout(0, 100, 0, 100, links_, outside);
    FObjectList* empty = FCreateList();
    FTkApplyGeneralLayout(0, 100, 0, 100, empty, nullptr);
    FTkApplyGeneralLayout(0, 100, 0, 100, nullptr, nullptr);
    FDeleteList(empty);
    for (int i = 0; i < 5; ++i)
        EXPECT_XY(Pos(n_[i]), before[i].x, before[i].y);
    EXPECT_XY(Pos(outside), 7, 8);
}

TEST_F(GeneralLayoutTest, PutsALonelyNodeInTheCentreAndKeepsLargeGraphsFinite) {
    void* alone = Node(u"alone", 1, 1);
    FObjectList* loop = List({Link(alone, alone)});
    FTkApplyGeneralLayout(0, 10, 0, 30, loop, nullptr);
    EXPECT_XY(Pos(alone), 5, 15);
    FDeleteList(loop);

    // A binary tree beyond the exact limit runs with the far field from the grid.
    std::vector<void*> nodes;
    FObjectList* tree = BinaryTree(layout::kExactGeneralLayoutLimit + 200, &nodes);
    FTkApplyGeneralLayout(0, 1000, 0, 1000, tree, nullptr);
    FDeleteList(tree);
    double minX = 1e9, maxX = -1e9;
    for (void* n : nodes) {
        const XY p = Pos(n);
        ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        EXPECT_GE(p.y, 50 - 1e-9);
        EXPECT_LE(p.y, 950 + 1e-9);
    }
    EXPECT_NEAR(minX, 50, 1e-9);
    EXPECT_NEAR(maxX, 950, 1e-9);
}

// Beyond the exact limit the far field is approximated; the result still looks like a layout:
// linked nodes lie close together compared with any two nodes, and no two share a point.
TEST_F(GeneralLayoutTest, SpreadsALargeTreeWithLinkedNodesCloseTogether) {
    std::vector<void*> nodes;
    FObjectList* tree = BinaryTree(layout::kExactGeneralLayoutLimit + 500, &nodes);
    FTkApplyGeneralLayout(0, 1000, 0, 1000, tree, nullptr);
    FDeleteList(tree);
    const std::vector<XY> at = Positions(nodes);
    std::set<std::pair<double, double>> points;
    for (const XY& p : at) {
        ASSERT_TRUE(p.x >= 50 - 1e-9 && p.x <= 950 + 1e-9 && p.y >= 50 - 1e-9 && p.y <= 950 + 1e-9);
        points.insert({p.x, p.y});
    }
    EXPECT_EQ(points.size(), at.size());
    auto distance = [&](std::size_t a, std::size_t b) {
        return std::hypot(at[a].x - at[b].x, at[a].y - at[b].y);
    };
    double linked = 0;
    double any = 0;
    const std::size_t n = at.size();
    for (std::size_t i = 1; i < n; ++i) {
        linked += distance(i, (i - 1) / 2);
        any += distance(i, (i * 7919 + 1) % n);
    }
    EXPECT_LT(linked, 0.1 * any);
}

} // namespace
} // namespace vesk::testing
