// Rebuilds held back while a layout moves many nodes: each link rebuilt once, at the end.
#include "edit_move_support.h"

namespace vesk::testing {
namespace {

class DeferredRebuildTest : public EditTest {
  protected:
    static double LinkTop(void* link) { return RecGetDouble(Graphics(link)[0], A_OBJGRAPH_YMAX); }
};

TEST_F(DeferredRebuildTest, MovesAndBendsRebuildTheLinkOnceWhenTheOutermostBatchEnds) {
    void* a = Node(u"a", 0, 0);
    void* b = Node(u"b", 10, 0);
    void* l = Link(a, b);
    {
        const DeferredRebuilds outer;
        {
            const DeferredRebuilds inner;
            FMoveNode(a, 0, 4, kDeleteLinkPoints, FMoveMode, F_ABSOLUTE, 0);
            FMoveNode(b, 10, 4, kDeleteLinkPoints, FMoveMode, F_ABSOLUTE, 0);
        }
        FAddLinkPoint(l, 1, FLinkPoint, 5.0, 9.0, 0);
        EXPECT_EQ(FErrorCode, 0);
        // Positions and points change at once; the drawing waits.
        EXPECT_EQ(Pos(a), (XY{0, 4}));
        EXPECT_EQ(Points(l), (std::vector<XY>{{5, 9}}));
        EXPECT_EQ(LinkTop(l), 0);
    }
    EXPECT_EQ(LinkTop(l), 9);
    EXPECT_EQ(RecGetDouble(Graphics(l)[0], A_OBJGRAPH_YMIN), 4);
    // Without a batch the rebuild is immediate again.
    FMoveNode(b, 10, 0, kKeepLinkPoints, FMoveMode, F_ABSOLUTE, 0);
    EXPECT_EQ(RecGetDouble(Graphics(l)[0], A_OBJGRAPH_YMIN), 0);
}

// A chain laid out the way a layout does it, each link asked for by both ends and its bend:
// every link ends up drawn through its final ends and bend.
TEST_F(DeferredRebuildTest, EveryLinkOfALongChainIsDrawnWhereItEndsUp) {
    constexpr int kNodes = 40;
    std::vector<void*> nodes, links;
    for (int i = 0; i < kNodes; ++i) {
        nodes.push_back(Node(u"n", 10.0 * i, 0));
        if (i > 0) links.push_back(Link(nodes[i - 1], nodes[i]));
    }
    {
        const DeferredRebuilds batch;
        for (int i = 0; i < kNodes; ++i) {
            FMoveNode(nodes[i], 10.0 * i, i, kDeleteLinkPoints, FMoveMode, F_ABSOLUTE, 0);
            if (i > 0) FAddLinkPoint(links[i - 1], 1, FLinkPoint, 10.0 * i - 5, 100.0 + i, 0);
        }
        EXPECT_EQ(FErrorCode, 0);
    }
    for (int i = 0; i + 1 < kNodes; ++i) {
        EXPECT_EQ(LinkTop(links[i]), 101.0 + i) << i;
        EXPECT_EQ(RecGetDouble(Graphics(links[i])[0], A_OBJGRAPH_YMIN), i) << i;
    }
}

TEST_F(DeferredRebuildTest, ALinkDeletedBeforeTheBatchEndsIsLeftAlone) {
    void* a = Node(u"a", 0, 0);
    void* b = Node(u"b", 10, 0);
    void* c = Node(u"c", 20, 0);
    void* gone = Link(a, b);
    void* kept = Link(b, c);
    {
        const DeferredRebuilds batch;
        FMoveNode(b, 10, 6, kDeleteLinkPoints, FMoveMode, F_ABSOLUTE, 0);
        FDeleteLink(gone);
        EXPECT_EQ(FErrorCode, 0);
    }
    EXPECT_EQ(LinkTop(kept), 6);
}

} // namespace
} // namespace vesk::testing
