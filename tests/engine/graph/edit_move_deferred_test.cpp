// Rebuilds held back while a layout moves many nodes: each link rebuilt once, at the end.
#include <functional>

#include "edit_move_support.h"
#include "graph/graphic_symbol.h"

namespace vesk::testing {
namespace {

class DeferredRebuildTest : public EditTest {
  protected:
    // A bound of the graphic as its first reader sees it: an owed box is traced first.
    static double Bound(Record* g, int attr) {
        SettleGraphicShape(g);
        return RecGetDouble(g, attr);
    }
    static double LinkTop(void* link) { return Bound(Graphics(link)[0], A_OBJGRAPH_YMAX); }
    static double LinkBottom(void* link) { return Bound(Graphics(link)[0], A_OBJGRAPH_YMIN); }

    // A chain along the x axis, its links from each node to the next.
    void MakeChain(int n, std::vector<void*>& nodes, std::vector<void*>& links) {
        for (int i = 0; i < n; ++i) {
            nodes.push_back(Node(u"n", 10.0 * i, 0));
            if (i > 0) links.push_back(Link(nodes[i - 1], nodes[i]));
        }
    }
    // The chain laid out the way a layout does it, each link asked for by both ends and its
    // bend: node i to height i, the bend of the link into it at 100 + i.
    static void LayOutChain(const std::vector<void*>& nodes, const std::vector<void*>& links) {
        const DeferredRebuilds batch;
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            const double x = 10.0 * static_cast<double>(i);
            FMoveNode(nodes[i], x, static_cast<double>(i), kDeleteLinkPoints, FMoveMode, F_ABSOLUTE,
                      0);
            if (i > 0)
                FAddLinkPoint(links[i - 1], 1, FLinkPoint, x - 5, 100.0 + static_cast<double>(i),
                              0);
        }
        EXPECT_EQ(FErrorCode, 0);
    }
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
    EXPECT_EQ(LinkBottom(l), 4);
    // Without a batch the rebuild is immediate again.
    FMoveNode(b, 10, 0, kKeepLinkPoints, FMoveMode, F_ABSOLUTE, 0);
    EXPECT_EQ(LinkBottom(l), 0);
}

// A chain laid out the way a layout does it, each link asked for by both ends and its bend:
// every link ends up drawn through its final ends and bend.
TEST_F(DeferredRebuildTest, EveryLinkOfALongChainIsDrawnWhereItEndsUp) {
    constexpr int kNodes = 40;
    std::vector<void*> nodes, links;
    MakeChain(kNodes, nodes, links);
    LayOutChain(nodes, links);
    for (int i = 0; i + 1 < kNodes; ++i) {
        EXPECT_EQ(LinkTop(links[i]), 101.0 + i) << i;
        EXPECT_EQ(LinkBottom(links[i]), i) << i;
    }
}

// A batch may run a link's rebuild out of turn only when it reaches nothing but the link's own
// graphics: anything bound, a label or a graphic on screen (which gets a copy) keeps it in turn.
TEST_F(DeferredRebuildTest, OnlyALinkWhoseRebuildStaysWithItselfCountsAsSelfContained) {
    void* a = Node(u"a", 0, 0);
    void* b = Node(u"b", 10, 0);
    const struct {
        const char* what;
        std::function<void(void*)> make;
        bool self;
    } cases[] = {
        {"plain", [](void*) {}, true},
        {"on screen", [](void* l) { SetStatuses(l, kGraphicDisplayed); }, false},
        {"modified on screen", [](void* l) { SetStatuses(l, kGraphicModified); }, false},
        {"hidden, still on screen", [](void* l) { SetStatuses(l, kGraphicHidden); }, false},
        {"new", [](void* l) { SetStatuses(l, kGraphicNew); }, true},
        {"carrying a flag", [](void* l) { Flag(l); }, false},
        {"carrying a node", [&](void* l) { PlaceOnLink(Node(u"c", 5, 5), l, 1, 0.5); }, false},
        {"bound to another link", [&](void* l) { Bind(Link(a, b), l); }, false},
    };
    for (const auto& c : cases) {
        void* l = Link(a, b);
        c.make(l);
        EXPECT_EQ(IsLinkRebuildSelfContained(R(l)), c.self) << c.what;
    }
}

// Links rebuilt out of turn and in turn in one batch: a link on screen keeps its old drawing
// for erasing and its copy takes the new shape; a link bound to another is rebuilt through it.
TEST_F(DeferredRebuildTest, LinksRebuiltInAndOutOfTurnAllEndUpDrawnWhereTheyEnd) {
    constexpr int kNodes = 12;
    std::vector<void*> nodes, links;
    MakeChain(kNodes, nodes, links);
    SetStatuses(links[3], kGraphicDisplayed);
    Flag(links[6]);
    Bind(links[8], links[9]);
    LayOutChain(nodes, links);
    for (int i = 0; i + 1 < kNodes; ++i) {
        std::vector<Record*> current;
        for (Record* g : Graphics(links[i]))
            if (GetGraphicStatus(g) != kGraphicObsolete) current.push_back(g);
        ASSERT_EQ(current.size(), 1u) << i;
        EXPECT_EQ(Bound(current[0], A_OBJGRAPH_YMAX), 101.0 + i) << i;
        EXPECT_EQ(Bound(current[0], A_OBJGRAPH_YMIN), i) << i;
    }
    EXPECT_EQ(Graphics(links[3]).size(), 2u) << "the old drawing stays to be erased";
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
