#include <cmath>
#include <vector>

#include "layout_support.h"

namespace vesk::testing {
namespace {

// A point given along the sibling axis (s) and the level axis (l) of a square [0, 100] area,
// turned into world coordinates for the growth direction.
XY InDirection(int direction, double s, double l) {
    switch (direction) {
    case 0:
        return {100 - l, s};
    case 1:
        return {s, 100 - l};
    case 2:
        return {l, s};
    default:
        return {s, l};
    }
}

class TreeLayoutTest : public LayoutTest {
  protected:
    // R with children A and B, A with children C and D, placed roughly as a tree growing in
    // the direction so that the children come out in the order A, B and C, D.
    void MakeTree(int direction) {
        auto at = [&](double s, int level) { return InDirection(direction, s, 10 + 40.0 * level); };
        r_ = NodeAt(u"R", at(50, 0));
        a_ = NodeAt(u"A", at(20, 1));
        b_ = NodeAt(u"B", at(80, 1));
        c_ = NodeAt(u"C", at(10, 2));
        d_ = NodeAt(u"D", at(30, 2));
        ra_ = Link(r_, a_);
        rb_ = Link(r_, b_);
        ac_ = Link(a_, c_);
        ad_ = Link(a_, d_);
    }
    void* NodeAt(const char16_t* name, XY p) { return Node(name, p.x, p.y); }
    FObjectList* TreeLinks() { return List({ac_, rb_, ad_, ra_}); }

    void *r_, *a_, *b_, *c_, *d_, *ra_, *rb_, *ac_, *ad_;
};

struct TreeCase {
    int mode;
    // Along the sibling axis and the level axis: R, A, B, C, D.
    double s[5];
    double l[5];
};

TEST_F(TreeLayoutTest, PlacesASmallTreeExactlyInEveryDirectionModeAndRatio) {
    const TreeCase cases[] = {
        {0, {65, 35, 95, 5, 65}, {5, 50, 50, 95, 95}},
        // Mode 1 stacks C and D beside A: one level left, squeezed by the stack.
        {1, {65, 35, 95, 5, 5}, {2.5, 47.5, 47.5, 70, 92.5}},
    };
    for (int direction = 0; direction < 4; ++direction)
        for (const TreeCase& tc : cases)
            for (double ratio : {0.0, 0.5, 1.0}) {
                SCOPED_TRACE(::testing::Message() << "direction " << direction << " mode "
                                                  << tc.mode << " ratio " << ratio);
                FDeleteNet(net_);
                net_ = static_cast<Record*>(FCreateNet(FObjectName, u"t", 0));
                FSetCurrentNet(net_);
                MakeTree(direction);
                FObjectList* links = TreeLinks();
                ASSERT_EQ(FTkApplyTreeLayout(0, 100, 0, 100, links, direction, tc.mode, ratio), 0);
                FDeleteList(links);
                void* nodes[] = {r_, a_, b_, c_, d_};
                for (int i = 0; i < 5; ++i) {
                    SCOPED_TRACE(i);
                    const XY e = InDirection(direction, tc.s[i], tc.l[i]);
                    EXPECT_XY(Pos(nodes[i]), e.x, e.y);
                }
                // One bend per link, a fraction of the level step towards the parent; the
                // stacked leaves bend at their parent's column.
                const double d = 45 * ratio;
                auto bend = [&](void* link, double s, double l) {
                    const std::vector<XY> p = Points(link);
                    ASSERT_EQ(p.size(), 1u);
                    const XY e = InDirection(direction, s, l);
                    EXPECT_XY(p[0], e.x, e.y);
                };
                bend(ra_, 35, tc.l[1] - d);
                bend(rb_, 95, tc.l[2] - d);
                if (tc.mode == 0) {
                    bend(ac_, 5, 95 - d);
                    bend(ad_, 65, 95 - d);
                } else {
                    bend(ac_, 35, 70);
                    bend(ad_, 35, 92.5);
                }
            }
}

TEST_F(TreeLayoutTest, PlacesAPathOnTheCentreLineWithoutPoints) {
    void* n[4];
    for (int i = 0; i < 4; ++i)
        n[i] = Node(u"n", 7.0 * i, 3.0 * i);
    FObjectList* links = List({Link(n[0], n[1]), Link(n[1], n[2]), Link(n[2], n[3])});
    ASSERT_EQ(FTkApplyTreeLayout(0, 100, 0, 200, links, 1, 0, 0.5), 0);
    for (int i = 0; i < 4; ++i)
        EXPECT_XY(Pos(n[i]), 50, 190 - 60.0 * i);
    for (void* l : Cells(links))
        EXPECT_EQ(FGetNumberOfLinkPoints(l), 0);
    // Direction 2: the root on the left edge.
    ASSERT_EQ(FTkApplyTreeLayout(0, 100, 0, 200, links, 2, 0, 0.5), 0);
    for (int i = 0; i < 4; ++i)
        EXPECT_XY(Pos(n[i]), 5 + 30.0 * i, 100);
    FDeleteList(links);
}

TEST_F(TreeLayoutTest, ANodeReachedTwiceHangsUnderTheFirstOriginInListOrder) {
    for (bool aFirst : {true, false}) {
        SCOPED_TRACE(aFirst);
        FDeleteNet(net_);
        net_ = static_cast<Record*>(FCreateNet(FObjectName, u"t", 0));
        FSetCurrentNet(net_);
        void* r = Node(u"R", 50, 100);
        // Links are grouped by their origin's creation, so the older origin comes first.
        void* a = aFirst ? Node(u"A", 20, 50) : nullptr;
        void* b = Node(u"B", 80, 50);
        if (!aFirst) a = Node(u"A", 20, 50);
        void* x = Node(u"X", 40, 0);
        void* y = Node(u"Y", 90, 0);
        FObjectList* links = List({Link(b, x), Link(r, a), Link(a, x), Link(r, b), Link(b, y)});
        ASSERT_EQ(FTkApplyTreeLayout(0, 100, 0, 100, links, 1, 0, 0.5), 0);
        FDeleteList(links);
        if (aFirst) {
            // X is A's only child, straight below it; Y is B's.
            EXPECT_DOUBLE_EQ(Pos(x).x, Pos(a).x);
            EXPECT_DOUBLE_EQ(Pos(y).x, Pos(b).x);
        } else {
            // A is a leaf; X and Y share B.
            EXPECT_DOUBLE_EQ(Pos(a).y, Pos(b).y);
            EXPECT_NEAR((Pos(x).x + Pos(y).x) / 2, Pos(b).x, 1e-9);
        }
    }
}

TEST_F(TreeLayoutTest, ReturnsTheListInItsNewOrder) {
    MakeTree(1);
    // Around R, A leaves to the lower left and B to the lower right: the larger angle first.
    for (int direction : {1, 3}) {
        SCOPED_TRACE(direction);
        FObjectList* links = List({ra_, rb_});
        ASSERT_EQ(FTkApplyTreeLayout(0, 100, 0, 100, links, direction, 0, 0.5), 0);
        if (direction == 1) {
            EXPECT_EQ(Cells(links), (std::vector<void*>{rb_, ra_}));
        }
        FDeleteList(links);
    }
    // Origins by creation: R's links before A's, whatever the list said.
    FObjectList* links = List({ad_, ra_, ac_, rb_});
    ASSERT_EQ(FTkApplyTreeLayout(0, 100, 0, 100, links, 2, 0, 0.5), 0);
    const std::vector<void*> order = Cells(links);
    ASSERT_EQ(order.size(), 4u);
    EXPECT_TRUE((order[0] == ra_ || order[0] == rb_) && (order[1] == ra_ || order[1] == rb_));
    FDeleteList(links);
}

TEST_F(TreeLayoutTest, ASecondRunReplacesTheBendsTheMovesDropped) {
    MakeTree(1);
    FObjectList* links = TreeLinks();
    ASSERT_EQ(FTkApplyTreeLayout(0, 100, 0, 100, links, 1, 0, 0.5), 0);
    const std::vector<XY> first = Points(ac_);
    ASSERT_EQ(FTkApplyTreeLayout(0, 100, 0, 100, links, 1, 0, 0.5), 0);
    const std::vector<XY> second = Points(ac_);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_XY(second[0], first[0].x, first[0].y);
    FDeleteList(links);
}

TEST_F(TreeLayoutTest, GrowsTheIncrementalTreeFromItsAnchorInEveryDirection) {
    for (int direction = 0; direction < 4; ++direction) {
        SCOPED_TRACE(direction);
        FDeleteNet(net_);
        net_ = static_cast<Record*>(FCreateNet(FObjectName, u"t", 0));
        FSetCurrentNet(net_);
        MakeTree(direction);
        FObjectList* links = TreeLinks();
        ASSERT_EQ(FTkApplyIncTreeLayout(300, -40, 25, 12, links, direction, 0.5), 0);
        FDeleteList(links);
        EXPECT_XY(Pos(r_), 300, -40);
        // The deepest level lies two level steps away in the direction of growth.
        const double dx = Pos(c_).x - 300;
        const double dy = Pos(c_).y + 40;
        const double towards[4][2] = {{-50, 0}, {0, -50}, {50, 0}, {0, 50}};
        if (towards[direction][0] != 0)
            EXPECT_NEAR(dx, towards[direction][0], 1e-9);
        else
            EXPECT_NEAR(dy, towards[direction][1], 1e-9);
        // The breadth, (leaves - 1) sibling steps, spans the walk's width: C and D, 12 apart
        // in a walk 18 wide, come 12 * 24 / 18 apart.
        const XY c = Pos(c_);
        const XY d = Pos(d_);
        EXPECT_NEAR(std::hypot(c.x - d.x, c.y - d.y), 16, 1e-9);
    }
}

TEST_F(TreeLayoutTest, RefusesWithoutMovingAnything) {
    MakeTree(1);
    void* e = Node(u"E", 1, 1);
    void* ec = Link(e, c_);  // a second root
    void* ca = Link(c_, a_); // with ra_ and ac_ ...
    void* ar = Link(a_, r_); // ... and this one, a cycle through R, A and C
    const std::vector<XY> before = Positions({r_, a_, b_, c_, d_, e});
    struct Refusal {
        const char* what;
        std::vector<void*> links;
        double rect[4];
        int direction;
        int mode;
        double ratio;
        bool nullList;
    };
    const Refusal refusals[] = {
        {"no list", {}, {0, 100, 0, 100}, 1, 0, 0.5, true},
        {"empty list", {}, {0, 100, 0, 100}, 1, 0, 0.5, false},
        {"cycle", {ra_, ac_, ca, ar}, {0, 100, 0, 100}, 1, 0, 0.5, false},
        {"two roots", {ra_, ac_, ec}, {0, 100, 0, 100}, 1, 0, 0.5, false},
        {"flat rectangle", {ra_, rb_}, {0, 100, 50, 50}, 1, 0, 0.5, false},
        {"reversed rectangle", {ra_, rb_}, {100, 0, 0, 100}, 1, 0, 0.5, false},
        {"NaN rectangle", {ra_, rb_}, {NAN, 100, 0, 100}, 1, 0, 0.5, false},
        {"direction", {ra_, rb_}, {0, 100, 0, 100}, 4, 0, 0.5, false},
        {"negative direction", {ra_, rb_}, {0, 100, 0, 100}, -1, 0, 0.5, false},
        {"mode", {ra_, rb_}, {0, 100, 0, 100}, 1, 2, 0.5, false},
        {"ratio", {ra_, rb_}, {0, 100, 0, 100}, 1, 0, 1.5, false},
        {"negative ratio", {ra_, rb_}, {0, 100, 0, 100}, 1, 0, -0.1, false},
        {"only nodes", {r_, a_}, {0, 100, 0, 100}, 1, 0, 0.5, false},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.what);
        FObjectList* list = r.nullList ? nullptr : List(r.links);
        EXPECT_EQ(FTkApplyTreeLayout(r.rect[0], r.rect[1], r.rect[2], r.rect[3], list, r.direction,
                                     r.mode, r.ratio),
                  1);
        if (r.rect[0] < r.rect[1] && r.rect[2] < r.rect[3] && r.mode == 0) {
            EXPECT_EQ(FTkApplyIncTreeLayout(0, 0, 10, 10, list, r.direction, r.ratio), 1);
        }
        if (list != nullptr) FDeleteList(list);
        const std::vector<XY> after = Positions({r_, a_, b_, c_, d_, e});
        for (std::size_t i = 0; i < after.size(); ++i) {
            EXPECT_EQ(after[i].x, before[i].x);
            EXPECT_EQ(after[i].y, before[i].y);
        }
        for (void* l : {ra_, rb_, ac_, ad_})
            EXPECT_EQ(FGetNumberOfLinkPoints(l), 0);
    }
}

TEST_F(TreeLayoutTest, SkipsOtherObjectsLooseEndsAndDeletedLinks) {
    MakeTree(1);
    void* loose = FCreateLink(FOriginNode, b_, 0);
    void* gone = Link(d_, b_);
    FObjectList* links = List({ra_, rb_, ac_, ad_, r_, loose, gone});
    FDeleteLink(gone);
    ASSERT_EQ(FTkApplyTreeLayout(0, 100, 0, 100, links, 1, 0, 0.5), 0);
    FDeleteList(links);
    EXPECT_XY(Pos(r_), 65, 95);
    EXPECT_XY(Pos(d_), 65, 5);
}

TEST_F(TreeLayoutTest, LaysOutDeepCombsAndChainsWithoutRecursion) {
    // A comb: every spine node has a leaf and the next spine node.
    constexpr int kLevels = 5000;
    std::vector<void*> links;
    links.reserve(2 * kLevels);
    void* spine = FCreateNode(0.0, 0.0, 0);
    void* first = spine;
    for (int i = 0; i < kLevels; ++i) {
        void* leaf = FCreateNode(-1.0, -i - 1.0, 0);
        void* next = FCreateNode(1.0, -i - 1.0, 0);
        links.push_back(Link(spine, leaf));
        links.push_back(Link(spine, next));
        spine = next;
    }
    FObjectList* list = List(links);
    ASSERT_EQ(FTkApplyTreeLayout(0, 1000, 0, 1000, list, 1, 0, 0.5), 0);
    EXPECT_XY(Pos(spine), Pos(spine).x, 50);
    EXPECT_NEAR(Pos(first).y, 950, 1e-9);
    for (void* n : {first, spine}) {
        EXPECT_TRUE(std::isfinite(Pos(n).x));
        EXPECT_GE(Pos(n).x, 50 - 1e-9);
        EXPECT_LE(Pos(n).x, 950 + 1e-9);
    }
    FDeleteList(list);

    // A fork of two long chains: each level compares the chains once, not once per level
    // above it.
    constexpr int kDepth = 3000;
    void* root = FCreateNode(0.0, 0.0, 0);
    void* ends[2] = {root, root};
    std::vector<void*> fork;
    for (int i = 0; i < kDepth; ++i)
        for (int side = 0; side < 2; ++side) {
            void* next = FCreateNode(side == 0 ? -1.0 : 1.0, -i - 1.0, 0);
            fork.push_back(Link(ends[side], next));
            ends[side] = next;
        }
    FObjectList* forkList = List(fork);
    ASSERT_EQ(FTkApplyTreeLayout(0, 100, 0, 100, forkList, 1, 0, 0.5), 0);
    FDeleteList(forkList);
    EXPECT_XY(Pos(root), 50, 95);
    EXPECT_XY(Pos(ends[0]), 5, 5);
    EXPECT_XY(Pos(ends[1]), 95, 5);
}

} // namespace
} // namespace vesk::testing
