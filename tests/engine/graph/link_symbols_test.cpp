// The symbol built for a link graphic: its point items, the polylines of its drawn segments,
// its arrows and its box; and where the path's ends lie.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "display/render/link_graphics.h"
#include "edit_delete_support.h"
#include "graph/graphic_symbol.h"
#include "graph/open/predefined.h"
#include "graph/symbol_shapes.h"
#include "vesk/codes.h"

namespace vesk::testing {
namespace {

class LinkSymbolTest : public EditTest {
  protected:
    static Record* MasterGraphic(void* link) {
        return FindObjectGraphic(Common(link), GetDefaultSpace());
    }
    // The symbol's item codes in drawing order.
    static std::vector<int> Codes(void* link) {
        std::vector<int> out;
        Record* s = GraphicSymbol(MasterGraphic(link));
        for (Record* i = RecLastMember(R_FIGURINE_ITEM, s); i != nullptr && i != s;
             i = RecPrevMember(R_FIGURINE_ITEM, i))
            out.push_back(RecGetInt(i, A_ITEM_CODE));
        return out;
    }
    // The point count of each polyline, in drawing order.
    static std::vector<int> Polylines(void* link) {
        std::vector<int> out;
        Record* s = GraphicSymbol(MasterGraphic(link));
        for (Record* i = RecLastMember(R_FIGURINE_ITEM, s); i != nullptr && i != s;
             i = RecPrevMember(R_FIGURINE_ITEM, i))
            if (RecGetInt(i, A_ITEM_CODE) == kItemPolyline)
                out.push_back(RecGetInt(RecFirstMember(R_ITEM_POLYLINE, i), A_POLYLINE_NBPOINT));
        return out;
    }
    static double ArrowSize() {
        Record* s = GetDefaultSpace();
        return 2 * RecGetDouble(s, A_ESPACE_ZOOMP) * RecGetDouble(s, A_ESPACE_PRECISION);
    }
};

TEST_F(LinkSymbolTest, PointItemsPolylinesAndBox) {
    void* a = FCreateNode(0.0, 0.0, 0);
    void* b = FCreateNode(10.0, 0.0, 0);
    // The second link point hides the segment that starts at it.
    void* link = FCreateLink(FOriginNode, a, FExtremityNode, b, FLinkPoint, 3.0, 4.0, FLinkPoint,
                             6.0, -2.0, FSegmentVisibility, 0, FArrowMode, F_NO_ARROW, 0);
    EXPECT_EQ(Codes(link), (std::vector<int>{951, 950, 950, 951, kItemPolyline}));
    EXPECT_EQ(Polylines(link), (std::vector<int>{3}));
    Record* g = MasterGraphic(link);
    EXPECT_EQ(RecGetInt(g, A_OBJGRAPH_NBPOINTS), 4);
    EXPECT_EQ(RecGetDouble(g, A_OBJGRAPH_XMIN), 0.0);
    EXPECT_EQ(RecGetDouble(g, A_OBJGRAPH_XMAX), 10.0);
    EXPECT_EQ(RecGetDouble(g, A_OBJGRAPH_YMIN), -2.0);
    EXPECT_EQ(RecGetDouble(g, A_OBJGRAPH_YMAX), 4.0);

    // A hidden middle segment splits the drawing in two.
    void* split =
        FCreateLink(FOriginNode, a, FExtremityNode, b, FLinkPoint, 3.0, 0.0, FSegmentVisibility, 0,
                    FLinkPoint, 6.0, 0.0, FSegmentVisibility, 1, FArrowMode, F_NO_ARROW, 0);
    EXPECT_EQ(Polylines(split), (std::vector<int>{2, 2}));
}

TEST_F(LinkSymbolTest, ArrowsOnlyOnEndSegmentsLongerThanTheirSize) {
    const double size = ArrowSize();
    ASSERT_GT(size, 0);
    const struct {
        int mode;
        double length;
        int arrows;
    } cases[] = {
        {F_NO_ARROW, 10 * size, 0},  {F_EXTREMITY, 10 * size, 1}, {F_ORIGIN, 10 * size, 1},
        {F_ENDPOINTS, 10 * size, 2}, {F_ENDPOINTS, size, 0},      {F_ENDPOINTS, 1.01 * size, 2},
    };
    for (const auto& c : cases) {
        void* a = FCreateNode(0.0, 0.0, 0);
        void* b = FCreateNode(c.length, 0.0, 0);
        void* link = FCreateLink(FOriginNode, a, FExtremityNode, b, FArrowMode, c.mode, 0);
        int polygons = 0;
        for (int code : Codes(link))
            polygons += code == kItemPolygon ? 1 : 0;
        EXPECT_EQ(polygons, c.arrows) << c.mode << " " << c.length;
    }
}

TEST_F(LinkSymbolTest, EndsAtOffsetsAndPortsOfTheirNodes) {
    void* a = FCreateNode(0.0, 0.0, 0);
    void* b = FCreateNode(10.0, 0.0, 0);
    void* port = FCreatePort(b, 2, 2027, FXYPosition, 12.0, 3.0, 0);
    ASSERT_NE(port, nullptr);
    void* link = FCreateLink(FOriginNode, a, FExtremityNode, b, FExtremityPortNumber, 2, 0);
    FChangeLinkEndpoint(link, F_ORIGIN, FPoint, -1.0, 1.0, 0);
    std::vector<int> flags;
    const std::vector<Point> p = BuildLinkPolyline(R(link), GetDefaultSpace(), &flags, true);
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[0].x, -1.0);
    EXPECT_EQ(p[0].y, 1.0);
    EXPECT_EQ(p[1].x, 12.0);
    EXPECT_EQ(p[1].y, 3.0);
    EXPECT_EQ(flags, (std::vector<int>{1, 1}));
}

TEST_F(LinkSymbolTest, SublinksFollowTheirParentBetweenTheirNodes) {
    void* a = FCreateNode(0.0, 0.0, 0);
    void* b = FCreateNode(10.0, 0.0, 0);
    void* parent = FCreateLink(FOriginNode, a, FExtremityNode, b, FLinkPoint, 2.0, 2.0, FLinkPoint,
                               5.0, 2.0, FLinkPoint, 8.0, 2.0, 0);
    // Parent length: 2.83 + 3 + 3 + 2.83.
    void* from = FCreateNodeOnLink(parent, 4.0, F_ABSOLUTE, 0);
    void* to = FCreateNodeOnLink(parent, 9.0, F_ABSOLUTE, 0);
    void* forward = FCreateSublink(parent, from, to, 0);
    void* backward = FCreateSublink(parent, to, from, 0);
    ASSERT_NE(forward, nullptr);
    BuildLinkPolyline(R(forward), GetDefaultSpace());
    BuildLinkPolyline(R(backward), GetDefaultSpace());
    EXPECT_EQ(Xs(forward), (std::vector<double>{5, 8}));
    EXPECT_EQ(Xs(backward), (std::vector<double>{8, 5}));
    // From the parent's extremity back to a node on it.
    void* fromEnd = FCreateSublink(parent, b, from, 0);
    BuildLinkPolyline(R(fromEnd), GetDefaultSpace());
    EXPECT_EQ(Xs(fromEnd), (std::vector<double>{8, 5}));
    // Without two segments to follow the sublink has no points.
    void* straight = Link(a, b);
    void* c = FCreateNodeOnLink(straight, 0.2, F_RELATIVE, 0);
    void* d = FCreateNodeOnLink(straight, 0.8, F_RELATIVE, 0);
    void* sub = FCreateSublink(straight, c, d, 0);
    EXPECT_EQ(DeriveLinkPointsFromTrunkSection(R(straight), R(sub), GetDefaultSpace()), 0);
    EXPECT_TRUE(Xs(sub).empty());
}

// With clipping on, a link stops at the circular boundary of each end node's symbol; a link
// point inside a boundary is dropped with the end; a link ending at a port is never cut.
TEST_F(LinkSymbolTest, EndsClippedAtTheNodesBoundaries) {
    Record* symbol = RecCreateFIGURINE();
    Record* circle = RecCreateCTCL(symbol);
    RecSetDouble(circle, A_CTCL_X2, 0);
    RecSetDouble(circle, A_CTCL_Y2, 1);
    SetGroupSymbol(GetDefaultNodeGroup(), symbol);
    void* a = FCreateNode(0.0, 0.0, 0);
    void* b = FCreateNode(10.0, 0.0, 0);
    void* straight = FCreateLink(FOriginNode, a, FExtremityNode, b, 0);
    void* bent = FCreateLink(FOriginNode, a, FExtremityNode, b, FLinkPoint, 0.5, 0.0, FLinkPoint,
                             5.0, 5.0, 0);
    // Mirrored: the point inside a boundary is at the extremity, then at both ends.
    void* bentBack = FCreateLink(FOriginNode, a, FExtremityNode, b, FLinkPoint, 5.0, 5.0,
                                 FLinkPoint, 9.5, 0.0, 0);
    void* bentBoth = FCreateLink(FOriginNode, a, FExtremityNode, b, FLinkPoint, 0.5, 0.0,
                                 FLinkPoint, 5.0, 5.0, FLinkPoint, 9.5, 0.0, 0);
    const double kT = (-4.5 + std::sqrt(156.0)) / 90.5;
    struct Row {
        void* link;
        int clipping;
        std::vector<Point> path;
    };
    const Row rows[] = {
        {straight, 0, {{0, 0}, {10, 0}}},
        {straight, 1, {{1, 0}, {9, 0}}},
        {bent, 0, {{0, 0}, {0.5, 0}, {5, 5}, {10, 0}}},
        // The first point lies inside a's boundary: the path starts where (0.5, 0)-(5, 5)
        // leaves it, at t solving |(0.5 + 4.5t, 5t)| = 1.
        {bent, 1, {{0.5 + 4.5 * kT, 5 * kT}, {5, 5}, {10 - std::sqrt(0.5), std::sqrt(0.5)}}},
        {bentBack, 1, {{std::sqrt(0.5), std::sqrt(0.5)}, {5, 5}, {9.5 - 4.5 * kT, 5 * kT}}},
        {bentBoth, 1, {{0.5 + 4.5 * kT, 5 * kT}, {5, 5}, {9.5 - 4.5 * kT, 5 * kT}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.clipping);
        FSetVeskDefault(FSymbolClipping, row.clipping, 0);
        const std::vector<Point> path =
            BuildLinkPolyline(R(row.link), GetDefaultSpace(), nullptr, true);
        ASSERT_EQ(path.size(), row.path.size());
        for (std::size_t i = 0; i < path.size(); ++i) {
            EXPECT_NEAR(path[i].x, row.path[i].x, 1e-9) << i;
            EXPECT_NEAR(path[i].y, row.path[i].y, 1e-9) << i;
        }
    }
}

} // namespace
} // namespace vesk::testing
