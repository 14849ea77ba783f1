// Where ports and symbol points of an element lie, ends at an offset under clipping, and
// reattaching a link end with the links bound to it.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "display/render/link_graphics.h"
#include "edit_delete_support.h"
#include "graph/drawings/symbol_items.h"
#include "graph/graphic_symbol.h"
#include "graph/links/link_ends.h"
#include "graph/open/predefined.h"
#include "graph/query/port_position.h"
#include "vesk/codes.h"

namespace vesk::testing {
namespace {

class PortPositionTest : public EditTest {
  protected:
    static Record* Master(void* object) {
        return FindObjectGraphic(Common(object), GetDefaultSpace());
    }
};

// A node at (10, 20) drawn twice its size with one link port, one pole port and one label port
// in its symbol: found points are carried into the world (label ports stay in the symbol's own
// coordinates); a number the symbol lacks falls back to the start value.
TEST_F(PortPositionTest, SymbolPointsAndTheirFallbacks) {
    Record* symbol = RecCreateFIGURINE();
    ItemPlace place{symbol, nullptr, nullptr};
    AddPortItem(place, kItemLinkPort, 1, 0);
    AddPortItem(place, kItemPolePort, 0, -1);
    AddPortItem(place, kItemLabelPort, 0.5, 0.5);
    SetGroupSymbol(GetDefaultNodeGroup(), symbol);
    RecSetDouble(GetDefaultSpace(), A_ESPACE_TAILLEFIG, 2.0);
    void* node = FCreateNode(10.0, 20.0, 0);
    Record* g = Master(node);
    ASSERT_EQ(GraphicSymbol(g), symbol);
    constexpr double kMax = std::numeric_limits<double>::max();
    struct Row {
        const char* what;
        int kind, number;
        Point expected;
    };
    const Row rows[] = {
        {"link port 1", kLinkPortPointKind, 1, {12, 20}},
        {"link port 2 missing: the node", kLinkPortPointKind, 2, {10, 20}},
        {"number 0: the node", kLinkPortPointKind, 0, {10, 20}},
        {"pole port 1", kPolePortKind, 1, {10, 18}},
        {"label port 1, symbol coordinates", kLabelPortKind, 1, {0.5, 0.5}},
        {"label port 2 missing: the origin", kLabelPortKind, 2, {0, 0}},
        {"label port 0: the origin", kLabelPortKind, 0, {0, 0}},
        {"link point missing: the largest double", kLinkPointPointKind, 1, {kMax, kMax}},
        {"another kind: the node", 2029, 1, {10, 20}},
    };
    for (const Row& r : rows) {
        const Point p = ComputePortPosition(g, r.kind, r.number);
        EXPECT_DOUBLE_EQ(p.x, r.expected.x) << r.what;
        EXPECT_DOUBLE_EQ(p.y, r.expected.y) << r.what;
    }
    // A port object of that number wins over the symbol's point.
    void* port = FCreatePort(node, 1, kLinkPortPointKind, FXYPosition, 30.0, 40.0, 0);
    ASSERT_NE(port, nullptr);
    const Point p = ComputePortPosition(g, kLinkPortPointKind, 1);
    EXPECT_EQ(p.x, 30.0);
    EXPECT_EQ(p.y, 40.0);
}

// An end at an offset (port -1) is never cut at its node's boundary; an end on the node itself is.
TEST_F(PortPositionTest, OffsetEndsAreNeverClipped) {
    Record* symbol = RecCreateFIGURINE();
    Record* circle = RecCreateCTCL(symbol);
    RecSetDouble(circle, A_CTCL_X2, 0);
    RecSetDouble(circle, A_CTCL_Y2, 1);
    SetGroupSymbol(GetDefaultNodeGroup(), symbol);
    FSetVeskDefault(FSymbolClipping, 1, 0);
    void* a = FCreateNode(0.0, 0.0, 0);
    void* b = FCreateNode(10.0, 0.0, 0);
    void* link = FCreateLink(FOriginNode, a, FExtremityNode, b, 0);
    FChangeLinkEndpoint(link, F_ORIGIN, FPoint, 0.25, 0.0, 0);
    const std::vector<Point> p = BuildLinkPolyline(R(link), GetDefaultSpace(), nullptr, true);
    ASSERT_EQ(p.size(), 2u);
    EXPECT_DOUBLE_EQ(p[0].x, 0.25);
    EXPECT_DOUBLE_EQ(p[1].x, 9.0);
}

// Reattaching an end takes the links bound to the link along, with the same port.
TEST_F(PortPositionTest, ReattachingAnEndMovesTheBoundLinksToo) {
    void* a = FCreateNode(0.0, 0.0, 0);
    void* b = FCreateNode(10.0, 0.0, 0);
    void* c = FCreateNode(0.0, 10.0, 0);
    void* link = Link(a, b);
    void* parallel = FCreateParallelLink(link, 1.0, 0.0, 0);
    ASSERT_NE(parallel, nullptr);
    ASSERT_EQ(RecGetOwner(R_OBJAPP_OBJAPP, Common(parallel)), Common(link));
    ReattachLinkEnd(R(link), R(c), kOriginEnd, 3);
    for (void* l : {link, parallel}) {
        EXPECT_EQ(RecGetOwner(R_NOEUD_ARC_ORIG, R(l)), R(c));
        EXPECT_EQ(RecGetOwner(R_NOEUD_ARC_EXT, R(l)), R(b));
        EXPECT_EQ(RecGetInt(R(l), A_ARC_PORIG), 3);
    }
    ReattachLinkEnd(R(link), R(a), kExtremityEnd, 0);
    EXPECT_EQ(RecGetOwner(R_NOEUD_ARC_EXT, R(parallel)), R(a));
}

} // namespace
} // namespace vesk::testing
