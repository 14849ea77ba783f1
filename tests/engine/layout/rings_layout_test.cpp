#include <cmath>
#include <numbers>
#include <vector>

#include "layout_support.h"
#include "store/call_frame.h"

namespace vesk::testing {
namespace {

constexpr double kPi = std::numbers::pi;

class RingsLayoutTest : public LayoutTest {
  protected:
    static double Distance(XY a, XY b) { return std::hypot(a.x - b.x, a.y - b.y); }
    // The angle from u to v, in (-pi, pi].
    static double AngleBetween(XY u, XY v) {
        return std::atan2(u.x * v.y - u.y * v.x, u.x * v.x + u.y * v.y);
    }
};

TEST_F(RingsLayoutTest, RadialPutsLevelsOnRingsAndFansChildrenFromTheirParent) {
    void* r = Node(u"R", 3, 4);
    void* a = Node(u"A", 1, 1);
    void* b = Node(u"B", 2, 1);
    void* d = Node(u"D", 8, 1);
    void* c1 = Node(u"C1", 0, 0);
    void* c2 = Node(u"C2", 5, 0);
    FObjectList* links = List({Link(r, a), Link(r, b), Link(r, d), Link(a, c1), Link(a, c2)});
    // Rectangle (0, 100, 0, 100): centre (50, 50), two levels on rings 22.5 apart.
    EXPECT_EQ(FTkApplyRadialLayout(0, 100, 0, 100, links, 3, 0.5, -1), nullptr);
    FDeleteList(links);
    const XY centre{50, 50};
    EXPECT_XY(Pos(r), 50, 50);
    for (void* n : {a, b, d})
        EXPECT_NEAR(Distance(Pos(n), centre), 22.5, 1e-9);
    for (void* n : {c1, c2})
        EXPECT_NEAR(Distance(Pos(n), centre), 45, 1e-9);
    // The root's three children a third of a turn apart, the last listed (A) back on the ray
    // above the centre after a whole turn.
    EXPECT_XY(Pos(a), 50, 72.5);
    auto from = [&](XY p) { return XY{p.x - 50, p.y - 50}; };
    EXPECT_NEAR(AngleBetween(from(Pos(d)), from(Pos(b))), 2 * kPi / 3, 1e-9);
    EXPECT_NEAR(AngleBetween(from(Pos(b)), from(Pos(a))), 2 * kPi / 3, 1e-9);
    // A's two children leave A at -fan/2 and +fan/2 from the outward direction, the fan being
    // 4 pi / (5 * 3) for the widest node's three children.
    const XY out = from(Pos(a));
    const XY toC1{Pos(c1).x - Pos(a).x, Pos(c1).y - Pos(a).y};
    const XY toC2{Pos(c2).x - Pos(a).x, Pos(c2).y - Pos(a).y};
    const double half = 2 * kPi / 15;
    EXPECT_NEAR(std::abs(AngleBetween(out, toC1)), half, 1e-9);
    EXPECT_NEAR(AngleBetween(out, toC1), -AngleBetween(out, toC2), 1e-9);
}

TEST_F(RingsLayoutTest, RadialDrawsItsRingsUnlessTheStyleIsMinusOne) {
    void* r = Node(u"R", 0, 0);
    void* a = Node(u"A", 0, 0);
    void* b = Node(u"B", 0, 0);
    FObjectList* links = List({Link(r, a), Link(a, b)});
    void* drawing = FTkApplyRadialLayout(0, 100, 0, 50, links, 3, 0.5, 1);
    ASSERT_NE(drawing, nullptr);
    EXPECT_EQ(FGetObjectType(drawing), 2008);
    EXPECT_NE(FGetDrawingItemType(drawing, 2), 0);
    EXPECT_EQ(FGetDrawingItemType(drawing, 3), 0);
    // A chain: the root's only child turned by a whole turn stays on the ray above the centre.
    EXPECT_XY(Pos(r), 50, 25);
    EXPECT_XY(Pos(a), 50, 25 + 11.25);
    EXPECT_XY(Pos(b), 50, 25 + 22.5);
    // Refusals: no list, a flat rectangle, no single root.
    EXPECT_EQ(FTkApplyRadialLayout(0, 100, 0, 50, nullptr, 3, 0.5, 1), nullptr);
    EXPECT_EQ(FTkApplyRadialLayout(0, 100, 50, 50, links, 3, 0.5, 1), nullptr);
    FObjectList* cycle = List({Link(b, r)});
    FObjectList* both = FMergeLists(2, links, cycle);
    EXPECT_EQ(FTkApplyRadialLayout(0, 200, 0, 200, both, 3, 0.5, -1), nullptr);
    EXPECT_XY(Pos(b), 50, 25 + 22.5);
    FDeleteList(both);
    FDeleteList(cycle);
    FDeleteList(links);
}

TEST_F(RingsLayoutTest, HelixPutsSevenEqualNodesInTheCentreAndOnOneRing) {
    std::vector<void*> nodes;
    for (int i = 0; i < 8; ++i)
        nodes.push_back(Node(u"n", i, 2.0 * i));
    FObjectList* list = List(nodes);
    // Each node is its default symbol, 0.2 across.
    ASSERT_EQ(FTkApplyHelixLayout(0, 10, 0, 20, list, 0, GetDefaultSpace()), 0);
    EXPECT_XY(Pos(nodes[0]), 5, 10);
    for (int i = 0; i < 6; ++i)
        EXPECT_XY(Pos(nodes[1 + i]), 5 + 0.2 * std::cos(i * kPi / 3),
                  10 + 0.2 * std::sin(i * kPi / 3));
    // The eighth starts the second ring, at angle 0, with spacing: ring k at k * (0.2 + 1).
    ASSERT_EQ(FTkApplyHelixLayout(0, 10, 0, 20, list, 1, GetDefaultSpace()), 0);
    EXPECT_XY(Pos(nodes[1]), 5 + 1.2, 10);
    const double delta = 2 * std::asin(0.2 / 2.4);
    EXPECT_XY(Pos(nodes[2]), 5 + 1.2 * std::cos(delta), 10 + 1.2 * std::sin(delta));
    FDeleteList(list);
}

TEST_F(RingsLayoutTest, HelixRefusesBadRectanglesAndListsWithoutAReferenceNode) {
    void* n = Node(u"n", 1, 2);
    void* link = Link(n, Node(u"m", 3, 4));
    FObjectList* empty = FCreateList();
    FObjectList* links = List({link, link});
    FObjectList* one = List({n});
    EXPECT_EQ(FTkApplyHelixLayout(0, 10, 0, 10, nullptr, 0, GetDefaultSpace()), 1);
    EXPECT_EQ(FTkApplyHelixLayout(0, 10, 0, 10, empty, 0, GetDefaultSpace()), 1);
    EXPECT_EQ(FTkApplyHelixLayout(0, 10, 10, 10, one, 0, GetDefaultSpace()), 1);
    EXPECT_XY(Pos(n), 1, 2);
    // A single node is its own reference.
    EXPECT_EQ(FTkApplyHelixLayout(0, 10, 0, 10, one, 0, GetDefaultSpace()), 0);
    EXPECT_XY(Pos(n), 5, 5);
    FDeleteList(empty);
    FDeleteList(links);
    FDeleteList(one);
}

TEST_F(RingsLayoutTest, MatrixPlacesRowsFromTheTopAtWholeUnits) {
    std::vector<void*> nodes;
    for (int i = 0; i < 10; ++i)
        nodes.push_back(Node(u"n", 0, 0));
    FObjectList* list = List(nodes);
    // Ten nodes: four columns 20 apart, rows of 4, 4 and 2 from ymax - 20 down.
    ASSERT_EQ(FTkApplyMatrixLayout(10, 110, 0, 100, list), 0);
    for (int i = 0; i < 10; ++i)
        EXPECT_XY(Pos(nodes[i]), 10 + 20.0 * (1 + i % 4), 80 - 20.0 * (i / 4));
    FDeleteList(list);

    // W = 10.5, three columns: dx = 2.625, offsets truncated to 2, 4 and 6; a link keeps its
    // cell empty and a drawing takes its own.
    void* drawing = FCreateDrawing(0.0, 0.0, 0);
    void* link = Link(nodes[0], nodes[1]);
    FObjectList* mixed = List({nodes[0], link, drawing, nodes[1], nodes[2]});
    ASSERT_EQ(FTkApplyMatrixLayout(0, 10.5, 0, 8, mixed), 0);
    EXPECT_XY(Pos(nodes[0]), 2, 6);
    EXPECT_XY(Pos(drawing), 6, 6);
    EXPECT_XY(Pos(nodes[1]), 2, 4);
    EXPECT_XY(Pos(nodes[2]), 4, 4);
    FDeleteList(mixed);

    FObjectList* one = List({nodes[3]});
    ASSERT_EQ(FTkApplyMatrixLayout(0, 7, 0, 3, one), 0);
    EXPECT_XY(Pos(nodes[3]), 3, 1.5);
    // Refused: a width under one unit, a flat rectangle, no list.
    EXPECT_EQ(FTkApplyMatrixLayout(0, 0.5, 0, 3, one), 1);
    EXPECT_EQ(FTkApplyMatrixLayout(0, 7, 3, 3, one), 1);
    EXPECT_EQ(FTkApplyMatrixLayout(0, 7, 0, 3, nullptr), 1);
    EXPECT_XY(Pos(nodes[3]), 3, 1.5);
    FDeleteList(one);
}

} // namespace
} // namespace vesk::testing
