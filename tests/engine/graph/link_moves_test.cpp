// Moving ports (by an offset, to a point, to a place on their link) and link points by hand.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "edit_delete_support.h"
#include "graph/graphic_symbol.h"
#include "vesk/codes.h"

namespace vesk::testing {
namespace {

using XY = std::pair<double, double>;

// Checks moves of ports and link points through the stored records, the graphics and the posted
// events. Each test starts from a link bent at (4, 2) between nodes at (0, 0) and (10, 0), with a
// port in the middle of its first segment. A port's place is held twice, as a point and as a
// segment number with a fraction along it, and the tests read both. Several tables run on one
// object, so a row starts from where the row before left it.
class PortMoveTest : public EditTest {
  protected:
    void SetUp() override {
        EditTest::SetUp();
        a_ = FCreateNode(0.0, 0.0, 0);
        b_ = FCreateNode(10.0, 0.0, 0);
        link_ = Link(a_, b_, {4.0}); // two segments along the x axis
        // The point is lifted off the axis so that the segments have different slopes: (0, 0) to
        // (4, 2), then (4, 2) to (10, 0). A wrong segment or fraction then shows in y as well as
        // in x.
        FMoveLinkPoint(link_, 1, 4.0, 2.0, FMoveMode, F_ABSOLUTE, 0);
        port_ = FCreatePort(link_, 1, 2026, FXYPosition, 2.0, 1.0, 0);
        ASSERT_NE(port_, nullptr);
    }
    static XY Pos(void* object) {
        Record* c = Common(object);
        return {RecGetDouble(c, A_OBJAPP_X), RecGetDouble(c, A_OBJAPP_Y)};
    }
    // What a refused call must leave as it was.
    struct State {
        XY pos;
        int segment;
        double fraction;
        std::size_t live;
        // Exact comparison of the doubles is meant: a refused call must not even recompute a
        // value. The count of live records catches anything it created and left behind.
        bool operator==(const State&) const = default;
    };
    State Snapshot() const {
        return {Pos(port_), RecGetInt(R(port_), A_POINTOBJET_NUMVECT),
                RecGetDouble(R(port_), A_POINTOBJET_POURCENTARC), Live()};
    }
    void* a_ = nullptr;
    void* b_ = nullptr;
    void* link_ = nullptr;
    void* port_ = nullptr;
};

// From (2, 1) an offset of (5, 0) leads to (7, 1), halfway along the second segment. Segment 2 at
// 0.25 is (4 + 0.25 * 6, 2 - 0.25 * 2) = (5.5, 1.5). For segment 0 the number comes from 3 / 2 = 1
// in whole numbers, so fraction 0.5 leads back to (2, 1).
TEST_F(PortMoveTest, PortsOfLinksMoveAlongTheirLink) {
    const struct {
        const char* what;
        std::function<void()> call;
        XY at;
        int segment;
        double fraction;
    } cases[] = {
        {"by an offset onto the second segment",
         [&] { FMovePort(port_, 5.0, 0.0, 0); },
         {7, 1},
         2,
         0.5},
        {"to a point of the first segment",
         [&] { FMovePort(port_, 1.0, 0.5, FMoveMode, F_ABSOLUTE, 0); },
         {1, 0.5},
         1,
         0.25},
        {"to a place on a segment",
         [&] { FMovePort(port_, 0.0, 0.0, FPositionOnLink, 2, 0.25, 0); },
         {5.5, 1.5},
         2,
         0.25},
        {"segment 0 is the middle one (n / 2 of 3 points)",
         [&] { FMovePort(port_, 0.0, 0.0, FPositionOnLink, 0, 0.5, 0); },
         {2, 1},
         1,
         0.5},
    };
    for (const auto& c : cases) {
        c.call();
        EXPECT_EQ(FErrorCode, 0) << c.what;
        EXPECT_NEAR(Pos(port_).first, c.at.first, 1e-9) << c.what;
        EXPECT_NEAR(Pos(port_).second, c.at.second, 1e-9) << c.what;
        EXPECT_EQ(RecGetInt(R(port_), A_POINTOBJET_NUMVECT), c.segment) << c.what;
        EXPECT_NEAR(RecGetDouble(R(port_), A_POINTOBJET_POURCENTARC), c.fraction, 1e-9) << c.what;
        // The graphic carries its own copy of the position, which has to follow the record.
        Record* g = Graphics(port_).front();
        EXPECT_NEAR(RecGetDouble(g, A_OBJGRAPH_NEWX), c.at.first, 1e-9) << c.what;
    }
}

TEST_F(PortMoveTest, AMovedPortIsAnnouncedWithItsPairs) {
    SetEventMask(0x200);
    // The mark is taken after the set-up, so only events of the move are counted.
    const std::int32_t mark = Mark();
    FMovePort(port_, 0.0, 0.0, FPositionOnLink, 2, 0.5, FDisplaySpace, GetDefaultSpace(), 0);
    const auto events = EventsSince(mark);
    ASSERT_EQ(Codes(events), (std::vector<int>{517}));
    // The call names no move mode, yet the event carries the pair FMoveMode, F_RELATIVE at 4 and
    // 5. The caller's own pairs follow from 6 on in the order given, the last value at 10 making
    // eleven parameters.
    const auto& e = events[0];
    ASSERT_EQ(e.params.size(), 11u);
    EXPECT_EQ(ObjectParam(e, 1), port_);
    EXPECT_EQ(IntParam(e, 4), FMoveMode);
    EXPECT_EQ(IntParam(e, 5), F_RELATIVE);
    EXPECT_EQ(IntParam(e, 6), FPositionOnLink);
    EXPECT_EQ(IntParam(e, 7), 2);
    EXPECT_EQ(IntParam(e, 9), FDisplaySpace);
    EXPECT_EQ(ObjectParam(e, 10), GetDefaultSpace());
    // The mask outlasts the call, so it is set back before the fixture is taken down.
    SetEventMask(0);
}

// The offset (0, 5) would lead to (2, 6), away from both segments, and segment 3 does not exist on
// a link of two. The row with mode 9999 gives a valid place at 0.9 first, so a move made before
// the whole list was checked would show in the stored fraction.
TEST_F(PortMoveTest, RefusedMovesLeaveThePortWhereItWas) {
    void* nodePort = FCreatePort(a_, 1, 2027, 0);
    ASSERT_NE(nodePort, nullptr);
    const struct {
        const char* what;
        std::function<void()> call;
        int error;
    } cases[] = {
        {"off the link", [&] { FMovePort(port_, 0.0, 5.0, 0); }, FERR_POINT_NOT_ON_LINK},
        {"no such segment", [&] { FMovePort(port_, 0.0, 0.0, FPositionOnLink, 3, 0.5, 0); },
         FERR_NO_SUCH_LINK_SEGMENT},
        {"a place on a link for a node's port",
         [&] { FMovePort(nodePort, 0.0, 0.0, FPositionOnLink, 1, 0.5, 0); },
         FERR_POSITION_ON_SEGMENT},
        {"a bad mode after a good place, checked first",
         [&] { FMovePort(port_, 0.0, 0.0, FPositionOnLink, 1, 0.9, FMoveMode, 9999, 0); },
         FERR_POINT_MOVE_MODE},
        {"not a port", [&] { FMovePort(link_, 1.0, 0.0, 0); }, FERR_NO_SUCH_OBJECT},
    };
    // The second round switches error testing off. Error codes are then not compared, but the
    // impossible places must still leave the port alone.
    for (const bool checks : {true, false}) {
        FSetVeskDefault(FErrorTesting, checks ? 1 : 0, 0);
        for (const auto& c : cases) {
            if (!checks && c.error == FERR_NO_SUCH_OBJECT) continue; // unchecked handles
            // Taken anew for each row, because the unchecked bad mode does move the port.
            const State before = Snapshot();
            c.call();
            if (checks) {
                EXPECT_EQ(FErrorCode, c.error) << c.what;
            }
            // Unchecked, a bad mode is no error: the move is made relative.
            if (checks || c.error != FERR_POINT_MOVE_MODE) {
                EXPECT_EQ(Snapshot(), before) << c.what << (checks ? "" : " unchecked");
            }
        }
    }
    // A default set here is not tied to this test's objects, so it is switched on again for what
    // runs next.
    FSetVeskDefault(FErrorTesting, 1, 0);
}

TEST_F(PortMoveTest, MovingALinkPortRedrawsTheLinksAttachedThere) {
    void* c = FCreateNode(0.0, 20.0, 0);
    void* port = FCreatePort(c, 1, 2027, 0);
    // This link starts at port number 1 of the node, while the one below starts at the node
    // itself; only the first has a reason to change.
    void* atPort = FCreateLink(FOriginNode, c, FExtremityNode, b_, FOriginPortNumber, 1, 0);
    void* atNode = FCreateLink(FOriginNode, c, FExtremityNode, a_, 0);
    ASSERT_NE(atPort, nullptr);
    FMovePort(port, 3.0, 0.0, 0);
    EXPECT_EQ(FErrorCode, 0);
    Record* moved = FindObjectGraphic(Common(atPort), GetDefaultSpace());
    Record* kept = FindObjectGraphic(Common(atNode), GetDefaultSpace());
    // The boxes are read only after both shapes have been settled, so the figures compared are
    // those of finished shapes.
    SettleGraphicShape(moved);
    SettleGraphicShape(kept);
    // The port went from x = 0 to 3 and the other end is at 10, so the box now begins at 3. The
    // link from (0, 20) to (0, 0) still begins at 0.
    EXPECT_EQ(RecGetDouble(moved, A_OBJGRAPH_XMIN), 3.0);
    EXPECT_EQ(RecGetDouble(kept, A_OBJGRAPH_XMIN), 0.0);
}

TEST_F(PortMoveTest, APolePortRedrawsOnlyTheRelatersAttachedAtItsNumber) {
    void* port = FCreatePort(a_, 2, 2028, 0);
    ASSERT_NE(port, nullptr);
    // Relaters from the node at ports 2, 3 and -1 (any port), each drawn.
    auto relater = [&](int number) {
        Record* common = RecCreateOBJAPP(net_);
        RecSetInt(common, A_OBJAPP_TYPEAPP, T_TRAITUNION);
        Record* r = RecCreateTRAITUNION(common, R(a_), R(b_));
        RecSetInt(r, A_TRAITUNION_NUMPT1, number);
        Record* g = RecCreateOBJGRAPH(common, GetDefaultSpace());
        // Status 0 is the starting value, so a 4 found later can only have been set by the move.
        RecSetInt(g, A_OBJGRAPH_STATUT, 0);
        RecInsertMember(R_FIGURINE_OBJGRAPH, RecCreateFIGURINE(), g);
        return g;
    };
    const struct {
        int number;
        int status; // of the drawn graphic afterwards: 4 when redrawn
    } cases[] = {{2, 4}, {3, 0}, {-1, 4}};
    // All three relaters exist before the single move, so one call must pick out the right ones: 2
    // matches the port's number, -1 matches any, 3 is left alone.
    std::vector<Record*> graphics;
    for (const auto& c : cases)
        graphics.push_back(relater(c.number));
    FMovePort(port, 1.0, 1.0, 0);
    EXPECT_EQ(FErrorCode, 0);
    for (std::size_t i = 0; i < graphics.size(); ++i)
        EXPECT_EQ(RecGetInt(graphics[i], A_OBJGRAPH_STATUT), cases[i].status) << cases[i].number;
}

// Starting from (2, 0) and (6, 0), point 2 goes to (7, 1) by the offset (1, 1), point 1 goes to
// (3, 3), and number -1 shifts both by (1, -1) to (4, 2) and (8, 0).
TEST_F(PortMoveTest, LinkPointsByNumberOrAll) {
    void* bent = Link(a_, b_, {2.0, 6.0});
    const struct {
        const char* what;
        int number;
        double x, y;
        int mode;
        std::vector<XY> points;
    } cases[] = {
        {"point 2 by an offset", 2, 1.0, 1.0, F_RELATIVE, {{2, 0}, {7, 1}}},
        {"point 1 to a place", 1, 3.0, 3.0, F_ABSOLUTE, {{3, 3}, {7, 1}}},
        {"all of them, even when absolute", -1, 1.0, -1.0, F_ABSOLUTE, {{4, 2}, {8, 0}}},
    };
    for (const auto& c : cases) {
        FMoveLinkPoint(bent, c.number, c.x, c.y, FMoveMode, c.mode, 0);
        EXPECT_EQ(FErrorCode, 0) << c.what;
        std::vector<XY> points;
        Record* l = R(bent);
        // Read backwards from the last member, which yields point 1 first, matching the order of
        // the expected lists.
        for (Record* p = RecLastMember(R_ARC_POINTARC, l); p != nullptr && p != l;
             p = RecPrevMember(R_ARC_POINTARC, p))
            points.push_back({RecGetDouble(p, A_POINTARC_X), RecGetDouble(p, A_POINTARC_Y)});
        EXPECT_EQ(points, c.points) << c.what;
    }
    // Refused: no such point, a sublink, no link.
    void* onLink = FCreateNodeOnLink(bent, 0.5, F_RELATIVE, 0);
    void* sublink = FCreateSublink(bent, a_, onLink, 0);
    // Counted after the node and the sublink are made, so that only the refused calls can change
    // it.
    const std::size_t before = Live();
    const struct {
        void* link;
        int number;
        int error;
    } refused[] = {{bent, 0, FERR_LINK_POINT_SEQUENCE},
                   {bent, 3, FERR_LINK_POINT_SEQUENCE},
                   {sublink, -1, FERR_SUBLINK},
                   {a_, 1, FERR_NO_SUCH_LINK}};
    // Valid numbers here are 1 and 2, and -1 for all; 0 and 3 lie just outside. The target (100,
    // 100) is far from every point, so a move made in spite of the error would show in the x
    // values below.
    for (const auto& r : refused) {
        FMoveLinkPoint(r.link, r.number, 100.0, 100.0, 0);
        EXPECT_EQ(FErrorCode, r.error) << r.number;
    }
    EXPECT_EQ(Xs(bent), (std::vector<double>{4, 8}));
    EXPECT_EQ(Live(), before);
}

TEST_F(PortMoveTest, AMovedPointUnbindsTheLinkAndIsAnnounced) {
    void* parallel = FCreateParallelLink(link_, 5.0, 0.0, 0);
    // Without a master to begin with, finding none after the move would prove nothing.
    ASSERT_NE(RecGetOwner(R_OBJAPP_OBJAPP, Common(parallel)), nullptr);
    SetEventMask(0x400);
    const std::int32_t mark = Mark();
    FMoveLinkPoint(parallel, 1, 0.0, 1.0, 0);
    EXPECT_EQ(RecGetOwner(R_OBJAPP_OBJAPP, Common(parallel)), nullptr);
    // One moved point gives exactly one event, which names the link and the point number. Position
    // 6 holds F_RELATIVE although the call gave no mode, so the default is reported too.
    const auto events = EventsSince(mark);
    ASSERT_EQ(Codes(events), (std::vector<int>{1036}));
    EXPECT_EQ(ObjectParam(events[0], 1), parallel);
    EXPECT_EQ(IntParam(events[0], 2), 1);
    EXPECT_EQ(IntParam(events[0], 6), F_RELATIVE);
    SetEventMask(0);
}

} // namespace
} // namespace vesk::testing
