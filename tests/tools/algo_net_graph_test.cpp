/*
 * Checks the graph searches on small nets given by cell addresses, and the setting of layout
 * parameters by number. The searches answer with edge indices, which count from 0 in the order of
 * the Link calls, so the order of those calls fixes the expected numbers.
 */
#include "layout/algo.h"
#include "layout/net_graph.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace vesk::tools::algo {
namespace {

// Nodes are the addresses of the array's cells; links carry their edge number.
class NetGraphTest : public ::testing::Test {
  protected:
    // The handle is the edge's index plus one: the first link has index 0 and handle 1, so no
    // handle is null.
    void Link(int from, int to) {
        graph_.AddEdge(
            reinterpret_cast<void*>(static_cast<std::uintptr_t>(graph_.edges.size() + 1)),
            &cells_[from], &cells_[to]);
    }
    // Also looks up a node that a link has already added: the graph then answers the index it has.
    std::size_t Node(int n) { return graph_.AddNode(&cells_[n]); }
    static std::vector<std::size_t> Sorted(std::vector<std::size_t> v) {
        std::sort(v.begin(), v.end());
        return v;
    }
    char cells_[16] = {};
    NetGraph graph_;
};

TEST_F(NetGraphTest, LoopsArePathsAndTreesOfTheNet) {
    // 0-1-2-0 is a loop; 2-3-4 hangs off it, 4-5 and 4-6 branch; 7 stands alone.
    Link(0, 1);
    Link(1, 2);
    Link(2, 0);
    Link(2, 3);
    Link(3, 4);
    Link(4, 5);
    Link(4, 6);
    Node(7);
    EXPECT_EQ(Sorted(EdgesOnCycles(graph_)), (std::vector<std::size_t>{0, 1, 2}));
    // Edge 2 was added from 2 to 0, so this path crosses it against its direction.
    EXPECT_EQ(ShortestPath(graph_, Node(0), Node(5)), (std::vector<std::size_t>{2, 3, 4, 5}));
    EXPECT_TRUE(ShortestPath(graph_, Node(0), Node(7)).empty());
    EXPECT_TRUE(ShortestPath(graph_, Node(3), Node(3)).empty());
    // Edge 3 leads into node 3 and is left out; from there on, direction counts.
    EXPECT_EQ(Sorted(DownstreamEdges(graph_, Node(3))), (std::vector<std::size_t>{4, 5, 6}));
    // A second link between the same nodes makes a loop of two.
    Link(5, 4);
    // The new link has index 7 and pairs with edge 5, which runs from 4 to 5.
    EXPECT_EQ(Sorted(EdgesOnCycles(graph_)), (std::vector<std::size_t>{0, 1, 2, 5, 7}));
}

TEST_F(NetGraphTest, LongChainsNeedNoDeepStack) {
    NetGraph chain;
    std::vector<char> nodes(20001);
    // 20001 nodes give 20000 links, a depth at which a search that recursed once per node could
    // exhaust the stack.
    for (std::size_t i = 0; i + 1 < nodes.size(); ++i)
        chain.AddEdge(&nodes[i], &nodes[i], &nodes[i + 1]);
    EXPECT_TRUE(EdgesOnCycles(chain).empty());
    EXPECT_EQ(ShortestPath(chain, 0, nodes.size() - 1).size(), nodes.size() - 1);
}

TEST(AlgoParametersTest, NumberedParametersTakeTheirTypes) {
    Parameters p;
    EXPECT_TRUE(SetParameter(p, 52, com::Variant(std::int32_t{2})));
    EXPECT_TRUE(SetParameter(p, 50, com::Variant::Boolean(true)));
    EXPECT_TRUE(SetParameter(p, 51, com::Variant::Boolean(false)));
    // Short integers and numeric text are converted: the text 25 becomes the number 25.
    EXPECT_TRUE(SetParameter(p, 60, com::Variant::Integer(com::VarType::I2, 90)));
    EXPECT_TRUE(SetParameter(p, 61, com::Variant(u"25")));
    EXPECT_TRUE(SetParameter(p, 44, com::Variant::Integer(com::VarType::I2, 100)));
    EXPECT_TRUE(SetParameter(p, 45, com::Variant::Integer(com::VarType::I2, 120)));
    EXPECT_EQ(p.treeDirection, 2);
    EXPECT_TRUE(p.selectionOnly);
    EXPECT_FALSE(p.highlight);
    EXPECT_EQ(p.rotationDegrees, 90);
    EXPECT_EQ(p.separation, 25);
    EXPECT_EQ(p.minimumWidth, 100);
    EXPECT_EQ(p.minimumHeight, 120);
    // Refused are a direction out of range, text that is no number and an unknown parameter
    // number. The direction stays 2 afterwards.
    EXPECT_FALSE(SetParameter(p, 52, com::Variant(std::int32_t{7})));
    EXPECT_FALSE(SetParameter(p, 60, com::Variant(u"many")));
    EXPECT_FALSE(SetParameter(p, 99, com::Variant(std::int32_t{1})));
    EXPECT_EQ(p.treeDirection, 2);
}

} // namespace
} // namespace vesk::tools::algo
