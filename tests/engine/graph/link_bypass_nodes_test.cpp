// Links re-routed around the node symbols on their way: one detour per box crossed, nearest
// first, none when the way is clear; what is no obstacle and what is not routed.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "display/render/link_positions.h"
#include "edit_delete_support.h"
#include "graph/graphic_status.h"
#include "vesk/codes.h"

namespace vesk::testing {
namespace {

using XY = std::pair<double, double>;

// Scene for links between a_ at (0, 0) and b_ at (100, 0). Obstacles placed with Obstacle() are
// also noted in boxes_, which lets ClearsBoxes test a route without going back to the graphics.
class BypassTest : public EditTest {
  protected:
    void SetUp() override {
        EditTest::SetUp();
        // Node symbols are obstacles where the net is shown besides the default space.
        space_ = FCreateSpace(-100.0, 200.0, -100.0, 200.0, 0);
        // Done before any node is created, since Obstacle() looks up the graphic of each new node
        // in this space.
        FAssociateNetWithSpace(net_, space_);
        a_ = FCreateNode(0.0, 0.0, 0);
        b_ = FCreateNode(100.0, 0.0, 0);
    }
    // A node whose symbol covers the square of half side h around (x, y).
    void* Obstacle(double x, double y, double h = 5) {
        void* node = FCreateNode(x, y, 0);
        Record* g = FindObjectGraphic(Common(node), R(space_));
        EXPECT_NE(g, nullptr);
        // The status matters as much as the box: WhatIsNoObstacleByMode sets a graphic to hidden,
        // and the same box no longer blocks the way.
        RecSetInt(g, A_OBJGRAPH_STATUT, kGraphicDisplayed);
        RecSetDouble(g, A_OBJGRAPH_XMIN, x - h);
        RecSetDouble(g, A_OBJGRAPH_XMAX, x + h);
        RecSetDouble(g, A_OBJGRAPH_YMIN, y - h);
        RecSetDouble(g, A_OBJGRAPH_YMAX, y + h);
        boxes_.push_back({x - h, y - h, x + h, y + h});
        return node;
    }
    // The link's points in path order, read from the last member back to the first. They are
    // rounded to three decimals so that they can be compared with literals by ==, and the count
    // stored on the link must agree with the list.
    static std::vector<XY> Points(void* link) {
        std::vector<XY> out;
        Record* l = R(link);
        for (Record* p = RecLastMember(R_ARC_POINTARC, l); p != nullptr && p != l;
             p = RecPrevMember(R_ARC_POINTARC, p))
            out.emplace_back(std::round(RecGetDouble(p, A_POINTARC_X) * 1000) / 1000,
                             std::round(RecGetDouble(p, A_POINTARC_Y) * 1000) / 1000);
        EXPECT_EQ(RecGetInt(l, A_ARC_NBPOINTS), static_cast<int>(out.size()));
        return out;
    }
    // Whether the path from a_ through the points to (100, 0) stays clear of every box.
    bool ClearsBoxes(const std::vector<XY>& points) {
        std::vector<XY> path{{0, 0}};
        path.insert(path.end(), points.begin(), points.end());
        path.emplace_back(100, 0);
        for (std::size_t i = 1; i < path.size(); ++i)
            for (int k = 0; k <= 1000; ++k) {
                // Each leg is sampled at 1001 places, 0.1 apart on a leg of length 100. The strict
                // comparisons below allow a route to run along the edge of a box.
                const double t = k / 1000.0;
                const double x = path[i - 1].first + t * (path[i].first - path[i - 1].first);
                const double y = path[i - 1].second + t * (path[i].second - path[i - 1].second);
                for (const Box& b : boxes_)
                    if (x > b.xmin && x < b.xmax && y > b.ymin && y < b.ymax) return false;
            }
        return true;
    }
    void* space_ = nullptr;
    void* a_ = nullptr;
    void* b_ = nullptr;
    std::vector<Box> boxes_;
};

TEST_F(BypassTest, DetoursAroundTheBoxesOnTheWay) {
    // The box around (50, 0) ends at y = 5 and the detour stands 1.5 beyond it, at 6.5. An
    // expansion dy of 2 moves it to 7.5, so each side gains half of it.
    const struct {
        const char* what;
        std::vector<XY> obstacles;
        double dx, dy;
        std::vector<XY> points;
    } cases[] = {
        {"nothing on the way: inner points go", {{50, 50}}, 0, 0, {}},
        // Crossed through its centre: the detour goes across the link, just outside the box.
        {"one box in the middle", {{50, 0}}, 0, 0, {{50, 6.5}}},
        // Widened, the box still holds the leg from the first detour on: a second one.
        {"the expansion widens the box", {{50, 0}}, 0, 2, {{50, 7.5}, {54.734, 7.812}}},
        {"a box holding the start is no obstacle", {{2, 0}}, 0, 0, {}},
    };
    for (const auto& c : cases) {
        std::vector<void*> made;
        for (const XY& o : c.obstacles)
            made.push_back(Obstacle(o.first, o.second));
        // The inner points at x = 20 and 30 must be gone after routing, even where the way is
        // clear.
        void* link = Link(a_, b_, {20, 30});
        if (c.dx == 0 && c.dy == 0)
            FBypassNodes(link, 2090, 0);
        else
            FBypassNodes(link, 2090, FXYExpansion, c.dx, c.dy, 0);
        EXPECT_EQ(FErrorCode, 0) << c.what;
        EXPECT_EQ(Points(link), c.points) << c.what;
        // Link, nodes and noted boxes all go, so that each case meets its own obstacles alone.
        FDeleteLink(link);
        for (void* n : made)
            FDeleteNode(n);
        boxes_.clear();
    }
}

TEST_F(BypassTest, RoutesThroughAGridOfNodes) {
    for (double x : {25.0, 50.0, 75.0})
        for (double y : {0.0, 20.0})
            Obstacle(x, y, 4);
    void* link = Link(a_, b_);
    FBypassNodes(link, 2091, FXYExpansion, 1.0, 1.0, 0);
    const std::vector<XY> points = Points(link);
    // The exact route is left open. The row at y = 0 puts three boxes in the straight way, hence
    // at least three points; the upper limit guards against a route that keeps adding detours.
    EXPECT_GE(points.size(), 3u);
    EXPECT_LE(points.size(), 12u);
    EXPECT_TRUE(ClearsBoxes(points));
}

TEST_F(BypassTest, WhatIsNoObstacleByMode) {
    void* hidden = Obstacle(50, 0);
    // The node itself is not shown, but its graphic keeps the displayed status and its box, so the
    // outcome rests on the mode alone.
    RecSetInt(Common(hidden), A_OBJAPP_VISIB, 0);
    const struct {
        const char* what;
        int mode;
        std::vector<XY> points;
    } cases[] = {
        {"a node not shown as itself is passed over", 2090, {}},
        {"every node counts in 2091", 2091, {{50, 6.5}}},
    };
    for (const auto& c : cases) {
        void* link = Link(a_, b_);
        FBypassNodes(link, c.mode, 0);
        EXPECT_EQ(Points(link), c.points) << c.what;
        FDeleteLink(link);
    }
    // Slaved nodes and graphics without a known box are never obstacles.
    RecSetInt(R(hidden), A_NOEUD_ASSERVISSEMENT, F_RELATIVE);
    void* unknown = Obstacle(50, 0);
    RecSetInt(FindObjectGraphic(Common(unknown), R(space_)), A_OBJGRAPH_STATUT, kGraphicHidden);
    void* link = Link(a_, b_);
    // Mode 2091 counts even nodes that are not shown, so what keeps these two out is the slaving
    // of one and the hidden graphic of the other.
    FBypassNodes(link, 2091, 0);
    EXPECT_EQ(Points(link), std::vector<XY>{});
    RecSetInt(R(hidden), A_NOEUD_ASSERVISSEMENT, 0);
}

TEST_F(BypassTest, LooseExtremityStaysLastAndGivingUpStraightensTheLink) {
    Obstacle(50, 0);
    // There is no node at the far end, so the last point (100, 0) is where the link ends. Routing
    // may replace the inner point (30, 3) but has to keep that one, and keep it last.
    void* loose = FCreateLink(FOriginNode, a_, FLinkPoint, 30.0, 3.0, FLinkPoint, 100.0, 0.0, 0);
    FBypassNodes(loose, 2090, 0);
    EXPECT_EQ(Points(loose), (std::vector<XY>{{50, 6.5}, {100, 0}}));

    // Walled in above and below: no free place, so the link goes straight.
    Obstacle(50, 105, 100);
    // The walls cover y from 5 to 205 and from -205 to -5, for x from -50 to 150. The first box
    // closes the gap between them around x = 50, while both ends of the link, at y = 0, stay
    // outside every box.
    Obstacle(50, -105, 100);
    void* link = Link(a_, b_, {20});
    FBypassNodes(link, 2090, 0);
    EXPECT_EQ(FErrorCode, 0);
    EXPECT_EQ(Points(link), std::vector<XY>{});
}

TEST_F(BypassTest, TrunkLinksAreLeftAndBadArgumentsChangeNothing) {
    Obstacle(50, 0);
    void* link = Link(a_, b_, {20});
    Record* trunk = Group(7);
    Join(trunk, link);
    SetEventMask(0x400);
    // Taken after the link and its group are set up, so that EventsSince reports just what the
    // routing calls cause.
    const std::int32_t mark = Mark();
    FBypassNodes(link, 2090, 0);
    EXPECT_EQ(Points(link), (std::vector<XY>{{20, 0}}));
    EXPECT_TRUE(EventsSince(mark).empty());
    // With its membership gone the link can be routed again, which the end of this test relies on.
    RecDeleteRecord(RecFirstMember(R_CLASSE_ELTCLASSE, trunk));
    RecDeleteRecord(trunk);

    Record* nodes = Group(12);
    // Each refused call must set its error and leave the link's point at (20, 0) as it was,
    // without an event.
    const struct {
        const char* what;
        void* target;
        int mode;
        int error;
    } cases[] = {
        {"null", nullptr, 2090, FERR_NO_SUCH_LINK},
        {"a node", a_, 2090, FERR_NO_SUCH_LINK},
        {"a node group", nodes, 2090, FERR_NOT_LINK_GROUP},
        {"unknown mode", link, 2092, FERR_DIVERSION_MODE},
    };
    for (const auto& c : cases) {
        FBypassNodes(c.target, c.mode, 0);
        EXPECT_EQ(FErrorCode, c.error) << c.what;
        EXPECT_EQ(Points(link), (std::vector<XY>{{20, 0}})) << c.what;
    }
    EXPECT_TRUE(EventsSince(mark).empty());
    RecDeleteRecord(nodes);

    // The link itself, with its event.
    FBypassNodes(link, 2090, 0);
    EXPECT_EQ(Points(link), (std::vector<XY>{{50, 6.5}}));
    const auto events = EventsSince(mark);
    // Asserted because events[0] is read next; a successful route logs one event, with the link as
    // parameter 1.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].code, 1028);
    EXPECT_EQ(ObjectParam(events[0], 1), link);
    SetEventMask(0);
}

TEST_F(BypassTest, LinkGroupRoutesEachMember) {
    Obstacle(50, 0);
    void* first = Link(a_, b_);
    void* second = Link(b_, a_);
    Record* group = Group(13);
    Join(group, first);
    Join(group, second);
    FBypassNodes(group, 2090, 0);
    EXPECT_EQ(FErrorCode, 0);
    EXPECT_EQ(Points(first), (std::vector<XY>{{50, 6.5}}));
    // This link runs the other way, from (100, 0) to (0, 0). It must get one detour as well, but
    // the side it passes on is not checked.
    EXPECT_EQ(Points(second).size(), 1u);
}

} // namespace
} // namespace vesk::testing
