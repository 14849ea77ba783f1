/*
 * Builds small nets and checks four operations on what can be reached from a start node by
 * following links from origin to extremity: folding into nested compaction nodes, unfolding,
 * turning about a point and selecting. Results are read back from the net as positions, compaction
 * members and the current selection. The nets include a leaf, a node shared by two parents and a
 * cycle, where a walk must neither invent work nor visit a node twice.
 */
#include <algorithm>
#include <cmath>
#include <numbers>
#include <tuple>
#include <vector>

#include "layout_support.h"
#include "vesk/vesk.h"

namespace vesk::testing {
namespace {

class SubtreeTest : public LayoutTest {
  protected:
    // The chain a -> b -> c at (1, 2), (3, 4) and (5, 6).
    std::tuple<void*, void*, void*> Chain() {
        void* a = Node(u"a", 1, 2);
        void* b = Node(u"b", 3, 4);
        void* c = Node(u"c", 5, 6);
        Link(a, b);
        Link(b, c);
        return {a, b, c};
    }
    // Sorting by address lets two lists be compared whatever their order, while a duplicate or a
    // missing handle still shows.
    static std::vector<void*> Sorted(std::vector<void*> v) {
        std::sort(v.begin(), v.end());
        return v;
    }
};

TEST_F(SubtreeTest, CollapsingAChainNestsCompactionNodesAtTheirNodes) {
    auto [a, b, c] = Chain();
    void* outer = FTkCollapseSubtree(a);
    ASSERT_NE(outer, nullptr);
    ASSERT_EQ(FIsCompactionObject(outer), 1);
    EXPECT_XY(Pos(outer), 1, 2);
    const std::vector<void*> members = Take(FGetCompactedObjects(outer));
    ASSERT_EQ(members.size(), 2u);
    EXPECT_EQ(members[0], a);
    void* inner = members[1];
    ASSERT_EQ(FIsCompactionObject(inner), 1);
    EXPECT_XY(Pos(inner), 3, 4);
    // The innermost compaction node holds b together with the leaf c, which gets none of its own:
    // three chained nodes make two levels.
    EXPECT_EQ(Sorted(Take(FGetCompactedObjects(inner))), Sorted({b, c}));

    // Unfolding every level gives the nesting depth back and leaves no compaction node.
    EXPECT_EQ(FTkExpandNode(outer, 2147483647, 0), 2);
    EXPECT_EQ(Take(FGetObjectsInNetByType(net_, 2006)).size(), 3u);
    for (void* n : {a, b, c})
        EXPECT_EQ(FIsCompactionObject(n), 0);
}

TEST_F(SubtreeTest, ALeafCollapsesToItselfAndExpandsToNothing) {
    void* leaf = Node(u"leaf", 1, 1);
    void* a = Node(u"a", 0, 0);
    Link(a, leaf);
    // Counted before the calls, so a compaction node created for the leaf would show as one node
    // more.
    const int nodes = Take(FGetObjectsInNetByType(net_, 2006)).size();
    EXPECT_EQ(FTkCollapseSubtree(leaf), leaf);
    EXPECT_EQ(FTkCollapseSubtree(nullptr), nullptr);
    EXPECT_EQ(static_cast<int>(Take(FGetObjectsInNetByType(net_, 2006)).size()), nodes);
    // Expanding a plain node selects it and unfolds nothing.
    EXPECT_EQ(FTkExpandNode(leaf, 1, 1), 0);
    EXPECT_EQ(Take(FGetSelectedObjects(nullptr, 2006)), std::vector<void*>{leaf});
}

TEST_F(SubtreeTest, ExpandingOneLevelSelectsWhatComesOut) {
    auto [a, b, c] = Chain();
    void* outer = FTkCollapseSubtree(a);
    EXPECT_EQ(FTkExpandNode(outer, 1, 1), 1);
    const std::vector<void*> selected = Take(FGetSelectedObjects(nullptr, 2006));
    ASSERT_EQ(selected.size(), 2u);
    EXPECT_TRUE(std::find(selected.begin(), selected.end(), a) != selected.end());
    // The order of the selection is not assumed: whichever entry is not a must be the inner
    // compaction node, still folded.
    EXPECT_EQ(FIsCompactionObject(selected[0] == a ? selected[1] : selected[0]), 1);
}

TEST_F(SubtreeTest, TheDiamondTurnsItsSharedNodeOnceAndSelectsEverything) {
    void* a = Node(u"a", 0, 0);
    void* b = Node(u"b", 1, 0);
    void* c = Node(u"c", 0, 1);
    void* d = Node(u"d", 2, 0);
    std::vector<void*> links{Link(a, b), Link(a, c), Link(b, d), Link(c, d)};
    // A quarter turn about the origin takes (x, y) to (-y, x), so d goes from (2, 0) to (0, 2);
    // turning it again through its second parent would give (-2, 0).
    FTkRotateSubtree(a, 0, 0, std::numbers::pi / 2);
    EXPECT_XY(Pos(a), 0, 0); // on the centre
    EXPECT_XY(Pos(b), 0, 1);
    EXPECT_XY(Pos(c), -1, 0);
    EXPECT_XY(Pos(d), 0, 2); // a quarter turn, not two
    // A whole turn leaves everything where it is.
    FTkRotateSubtree(a, 0.5, -0.25, 2 * std::numbers::pi);
    EXPECT_NEAR(Pos(d).x, 0, 1e-9);
    EXPECT_NEAR(Pos(d).y, 2, 1e-9);

    FTkSelectSubtree(b, nullptr);
    EXPECT_EQ(Sorted(Take(FGetSelectedObjects(nullptr, 2006))), Sorted({b, d}));
    FTkSelectSubtree(a, nullptr);
    EXPECT_EQ(Sorted(Take(FGetSelectedObjects(nullptr, 2006))), Sorted({a, b, c, d}));
    // All four links are selected along with the nodes, including both that lead into d.
    EXPECT_EQ(Sorted(Take(FGetSelectedObjects(nullptr, 2004))), Sorted(links));
}

TEST_F(SubtreeTest, LongChainsAndCyclesAreWalkedWithoutRecursion) {
    constexpr int kLength = 3000;
    std::vector<void*> chain{FCreateNode(1.0, 0.0, 0)};
    for (int i = 1; i < kLength; ++i) {
        chain.push_back(FCreateNode(1.0, static_cast<double>(i), 0));
        Link(chain[i - 1], chain[i]);
    }
    void* folded = FTkCollapseSubtree(chain.front());
    ASSERT_NE(folded, nullptr);
    // Every node but the last has a child and so a level of its own: 3000 nodes give 2999 levels.
    EXPECT_EQ(FTkExpandNode(folded, 2147483647, 0), kLength - 1);

    Link(chain.back(), chain.front()); // a cycle back to the start
    FTkRotateSubtree(chain.front(), 0, 0, std::numbers::pi);
    // Half a turn negates both coordinates, taking the last node from (1, 2999) to (-1, -2999).
    EXPECT_XY(Pos(chain.back()), -1, -(kLength - 1.0));
    // Starting midway, the walk reaches the first half only through the closing link, so the full
    // count shows that the cycle was followed and then ended.
    FTkSelectSubtree(chain[kLength / 2], nullptr);
    EXPECT_EQ(Take(FGetSelectedObjects(nullptr, 2006)).size(), static_cast<std::size_t>(kLength));
}

} // namespace
} // namespace vesk::testing
