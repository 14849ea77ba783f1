#include <cmath>
#include <vector>

#include "layout_support.h"

namespace vesk::testing {
namespace {

class RadialDepthTest : public LayoutTest {
  protected:
    // A tree of n nodes where node i hangs under parent(i); the nodes in order and their links.
    template <class Parent> std::vector<void*> Tree(int n, Parent parent, FObjectList* links) {
        std::vector<void*> nodes;
        for (int i = 0; i < n; ++i) {
            nodes.push_back(FCreateNode(static_cast<double>(i % 7), static_cast<double>(i), 0));
            if (i > 0) FInsertObjectInList(Link(nodes[parent(i)], nodes.back()), links, 0);
        }
        return nodes;
    }
    static double Radius(XY p, XY centre) { return std::hypot(p.x - centre.x, p.y - centre.y); }
};

// A deep chain stays on the ray above the centre; a deep comb (a spine whose every node also
// has a leaf) fans at every level. Both end on their own rings, finite, without a stack or a
// cost growing with the depth of every node (at these depths that cost is tens of seconds).
TEST_F(RadialDepthTest, DeepChainsAndCombsLieOnTheirRings) {
    struct Case {
        int levels;
        bool comb;
    };
    for (const Case c : {Case{20'000, false}, Case{10'000, true}}) {
        SCOPED_TRACE(c.comb ? "comb" : "chain");
        FObjectList* links = FCreateList();
        std::vector<void*> spine{FCreateNode(0.0, 0.0, 0)};
        std::vector<void*> leaves;
        for (int i = 1; i < c.levels; ++i) {
            if (c.comb) {
                leaves.push_back(FCreateNode(0.0, 1.0, 0));
                FInsertObjectInList(Link(spine.back(), leaves.back()), links, 0);
            }
            spine.push_back(FCreateNode(static_cast<double>(i), 0.0, 0));
            FInsertObjectInList(Link(spine[spine.size() - 2], spine.back()), links, 0);
        }
        // Centre (5e5, 5e5), the rings 4.5e5 / depth apart.
        EXPECT_EQ(FTkApplyRadialLayout(0, 1e6, 0, 1e6, links, 0, 0, -1), nullptr);
        FDeleteList(links);
        const XY centre{5e5, 5e5};
        const double step = 4.5e5 / (c.levels - 1);
        for (std::size_t i = 0; i < spine.size(); ++i) {
            const XY p = Pos(spine[i]);
            ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
            ASSERT_NEAR(Radius(p, centre), static_cast<double>(i) * step, 1e-6) << i;
            if (!c.comb) {
                ASSERT_NEAR(p.x, centre.x, 1e-6) << i;
            }
        }
        for (std::size_t i = 0; i < leaves.size(); ++i)
            ASSERT_NEAR(Radius(Pos(leaves[i]), centre), static_cast<double>(i + 1) * step, 1e-6);
        FClearNet(FGetCurrentNet());
    }
}

// Whether the fan-out turns only the tree or also nodes reached beyond it, the tree's nodes
// land in the same places: a deep tree of mixed fans laid out alone, then again with one node
// linked below a leaf outside the list.
TEST_F(RadialDepthTest, TreeAloneAndTreeReachingFurtherAgree) {
    auto parent = [](int i) { return i < 4 ? 0 : i - 1 - (i * 7 % 5 == 0 ? 3 : i % 3); };
    constexpr int kNodes = 150;
    std::vector<std::vector<XY>> runs;
    for (bool further : {false, true}) {
        FObjectList* links = FCreateList();
        const std::vector<void*> nodes = Tree(kNodes, parent, links);
        if (further) Link(nodes.back(), FCreateNode(0.0, 0.0, 0));
        EXPECT_EQ(FTkApplyRadialLayout(0, 1000, 0, 1000, links, 0, 0, -1), nullptr);
        FDeleteList(links);
        runs.push_back(Positions(nodes));
        FClearNet(FGetCurrentNet());
    }
    for (std::size_t i = 0; i < kNodes; ++i) {
        SCOPED_TRACE(i);
        EXPECT_XY(runs[1][i], runs[0][i].x, runs[0][i].y);
    }
}

} // namespace
} // namespace vesk::testing
