// Trunks: links spread side by side around an invisible axis, drawn near their ends only when
// asked; and the points of offset links beside their reference link.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "edit_delete_support.h"
#include "graph/create/trunk_links.h"
#include "graph/geometry.h"
#include "graph/links/link_points.h"
#include "platform/win/message_queue.h"
#include "store/event_cascades.h"
#include "vesk/codes.h"

namespace vesk::testing {
namespace {

// Trunks here run from a_ at x 0 to b_ at x 100, so a fraction of the axis reads directly as a
// percentage in x and, with the axis lying flat, an offset reads directly as y.
class TrunkBuildTest : public EditTest {
  protected:
    void SetUp() override {
        EditTest::SetUp();
        a_ = FCreateNode(0.0, 0.0, 0);
        b_ = FCreateNode(100.0, 0.0, 0);
    }
    // (x, y, mode) of each link point from point 1.
    struct P {
        double x, y;
        int mode;
    };
    static std::vector<P> Points(void* link) {
        // The points of trunk and parallel links are derived from the axis or reference link, so
        // they are rebuilt before being read; otherwise a change made just before would not show.
        RebuildLinkInEverySpace(R(link));
        std::vector<P> out;
        Record* l = R(link);
        for (Record* p = RecLastMember(R_ARC_POINTARC, l); p != nullptr && p != l;
             p = RecPrevMember(R_ARC_POINTARC, p))
            out.push_back({RecGetDouble(p, A_POINTARC_X), RecGetDouble(p, A_POINTARC_Y),
                           RecGetInt(p, A_POINTARC_MODE)});
        return out;
    }
    static void ExpectPoints(void* link, const std::vector<P>& expected, const char* what) {
        const std::vector<P> actual = Points(link);
        // An ASSERT in a helper leaves only the helper. It keeps the loop from reading past the
        // shorter list, and the calling test still goes on.
        ASSERT_EQ(actual.size(), expected.size()) << what;
        for (std::size_t i = 0; i < actual.size(); ++i) {
            EXPECT_NEAR(actual[i].x, expected[i].x, 1e-9) << what << " point " << i + 1;
            EXPECT_NEAR(actual[i].y, expected[i].y, 1e-9) << what << " point " << i + 1;
            EXPECT_EQ(actual[i].mode, expected[i].mode) << what << " point " << i + 1;
        }
    }
    // For a link on a trunk, the x of its common record holds the signed distance from the axis
    // and the y holds the shift along it, not a position.
    static double Offset(void* link) { return RecGetDouble(Common(link), A_OBJAPP_X); }
    static double Shift(void* link) { return RecGetDouble(Common(link), A_OBJAPP_Y); }
    static std::vector<double> Offsets(const std::vector<void*>& links) {
        std::vector<double> out;
        for (void* l : links)
            out.push_back(Offset(l));
        return out;
    }
    static Record* Trunk(void* group) { return FirstMemberOrNull(R_CLASSE_FAISCEAU, R(group)); }

    void* a_ = nullptr;
    void* b_ = nullptr;
};

// Offsets are listed in creation order. An odd count puts the first link on the axis and an even
// count leaves the axis free; the rest alternate sides. Adding a link can therefore move the
// earlier ones: with two they lie at 10 and -10, with a third they become 0, 10 and -10.
TEST_F(TrunkBuildTest, LinksAreSpreadAroundTheAxis) {
    const struct {
        int links;
        std::vector<double> offsets;
    } cases[] = {
        {1, {0}},
        {2, {10, -10}},
        {3, {0, 10, -10}},
        {4, {10, -10, 20, -20}},
        {5, {0, 10, -10, 20, -20}},
    };
    for (const auto& c : cases) {
        void* trunk = FCreateTrunk(a_, 0, b_, 0, 10.0, 2.0, 0);
        ASSERT_NE(trunk, nullptr);
        std::vector<void*> links;
        for (int i = 0; i < c.links; ++i)
            links.push_back(FCreateLinkOnTrunk(trunk, 0));
        EXPECT_EQ(Offsets(links), c.offsets) << c.links;
        // The shift of 2 given to the trunk applies only to links beside the axis; the one at
        // offset 0 keeps shift 0.
        for (void* l : links)
            EXPECT_EQ(Shift(l), Offset(l) == 0 ? 0.0 : 2.0) << c.links;
        ASSERT_NE(GetTrunkAxis(R(trunk)), nullptr);
        EXPECT_EQ(RecGetInt(Common(GetTrunkAxis(R(trunk))), A_OBJAPP_VISIB), 0);
    }
}

TEST_F(TrunkBuildTest, OffsetFiguresBesideAStraightAxis) {
    void* trunk = FCreateTrunk(a_, 0, b_, 0, 10.0, 0.0, 0);
    void* onAxis = FCreateLinkOnTrunk(trunk, 0);
    void* left = FCreateLinkOnTrunk(trunk, 0);
    void* right = FCreateLinkOnTrunk(trunk, 0);
    ExpectPoints(onAxis, {}, "on the axis, drawn whole");
    // The axis runs towards positive x, so a positive offset lies on the side of positive y. The
    // two points sit level with the axis ends, and mode 1 leaves the segments after them drawn.
    ExpectPoints(left, {{0, 10, 1}, {100, 10, 1}}, "at 10");
    ExpectPoints(right, {{0, -10, 1}, {100, -10, 1}}, "at -10");

    // Drawn near the ends only: the axis link stops at 30 % and starts again at 70 %.
    const struct {
        // For 0.1 and 0.4 the points fall at 10 and at 100 - 40 = 60. Mode 0 on the first hides
        // the segment that starts there, and mode 1 on the second shows the drawing again up to
        // the extremity.
        const char* what;
        double atOrigin, atExtremity;
        std::vector<P> axisPoints;
    } fractions[] = {
        {"0.3 alone stands for both ends", 0.3, 0, {{30, 0, 0}, {70, 0, 1}}},
        {"0.1 and 0.4", 0.1, 0.4, {{10, 0, 0}, {60, 0, 1}}},
        {"a pair summing 1.2 is the pair 0.2, 0.2", 0.6, 0.6, {{20, 0, 0}, {80, 0, 1}}},
        {"fractions outside [0, 1) likewise", 1.5, -0.7, {{20, 0, 0}, {80, 0, 1}}},
    };
    // The fractions are written straight into the trunk's record, since the creation list refuses
    // a pair that reaches 1. The last row's values stay in the record, so the check after the loop
    // also works with 20 and 80.
    for (const auto& c : fractions) {
        RecSetDouble(Trunk(trunk), A_FAISCEAU_AFFORIG, c.atOrigin);
        RecSetDouble(Trunk(trunk), A_FAISCEAU_AFFEXT, c.atExtremity);
        ExpectPoints(onAxis, c.axisPoints, c.what);
    }
    // Beside the axis the link stops and starts at the feet of those points.
    ExpectPoints(left, {{0, 10, 1}, {20, 10, 0}, {80, 10, 1}, {100, 10, 1}}, "offset with ends");
}

TEST_F(TrunkBuildTest, TrunkLinksStayBesideTheAxisWhenItsNodesMove) {
    void* trunk = FCreateTrunk(a_, 0, b_, 0, 10.0, 0.0, 0);
    FCreateLinkOnTrunk(trunk, 0);
    void* right = FCreateLinkOnTrunk(trunk, 0); // at -10
    // Moves are relative, so the two passes take b_ from (100, 0) by way of (100, 50) to (100,
    // 100), once under each mode.
    for (const int linkPointMode : {2058, 2059}) {
        FMoveNode(b_, 0.0, 50.0, linkPointMode, 0);
        EXPECT_EQ(FErrorCode, 0);
    }
    // The axis now runs at 45 degrees, so the offset of -10 splits into equal parts of about 7.07.
    // Point 1 lies near (7.07, -7.07) and point 2 near (107.07, 92.93).
    const double k = 10 / std::sqrt(2.0);
    ExpectPoints(right, {{k, -k, 1}, {100 + k, 100 - k, 1}}, "beside the turned axis");
}

TEST_F(TrunkBuildTest, ParallelLinksBesideTheirReference) {
    void* reference = Link(a_, b_);
    void* bent = Link(a_, b_, {50.0}); // two collinear segments
    const struct {
        const char* what;
        void* reference;
        double distance, shift;
        std::vector<P> points;
    } cases[] = {
        {"at 5", reference, 5, 0, {{0, 5, 1}, {100, 5, 1}}},
        {"shift over half the chord becomes a third",
         reference,
         5,
         60,
         {{100.0 / 3, 5, 1}, {200.0 / 3, 5, 1}}},
        {"shift 10", reference, -5, 10, {{10, -5, 1}, {90, -5, 1}}},
        {"collinear segments give no corner", bent, 5, 0, {{0, 5, 1}, {100, 5, 1}}},
    };
    // The shift shortens the link at both ends: 10 on a chord of 100 gives x 10 to 90. A shift of
    // 60 exceeds half the chord, 50, and is replaced by 100 / 3, which gives x 33.3 to 66.7.
    for (const auto& c : cases) {
        void* link = FCreateParallelLink(c.reference, c.distance, c.shift, 0);
        ASSERT_NE(link, nullptr) << c.what;
        ExpectPoints(link, c.points, c.what);
    }
    // Reversed, the distance is negated with the path: the link stays on the same side.
    void* reversed = FCreateParallelLink(reference, 5.0, 0.0, FOrientation, F_NOT_ORIENTED, 0);
    // Point 1 is now the one level with b_, at x 100, yet y stays at 5 as for the oriented link.
    ExpectPoints(reversed, {{100, 5, 1}, {0, 5, 1}}, "not oriented");
}

TEST_F(TrunkBuildTest, TheListIsCheckedBeforeAnythingIsMade) {
    const std::size_t before = Live();
    const struct {
        const char* what;
        void* origin;
        int originPort;
        void* extremity;
        int code;
        int error;
    } cases[] = {
        {"unknown code", a_, 0, b_, 1003, FERR_NO_SUCH_ATTRIBUTE},
        {"not a node", net_, 0, b_, 0, FERR_NO_SUCH_NODE},
        {"no such link port", a_, 7, b_, 0, FERR_LINK_PORT_NUMBER},
        {"not a pattern model", a_, 0, b_, FPatternModel, FERR_NO_SUCH_PATTERN_MODEL},
    };
    for (const auto& c : cases) {
        // The pattern model code takes an object pointer, so it needs a call of its own; a_ is
        // passed as an object that is no model. In the rows with code 0 that zero ends the list,
        // and the 5 after it is not read.
        void* trunk = c.code == FPatternModel ? FCreateTrunk(c.origin, c.originPort, c.extremity, 0,
                                                             10.0, 0.0, FPatternModel, a_, 0)
                                              : FCreateTrunk(c.origin, c.originPort, c.extremity, 0,
                                                             10.0, 0.0, c.code, 5, 0);
        EXPECT_EQ(trunk, nullptr) << c.what;
        EXPECT_EQ(FErrorCode, c.error) << c.what;
        EXPECT_EQ(Live(), before) << c.what;
    }
    // A node is created in the current net, so the net is switched for this one node and then
    // restored. Only the net sets it apart from a valid extremity.
    void* other = FCreateNet(FObjectName, u"other", 0);
    FSetCurrentNet(other);
    void* far = FCreateNode(0.0, 0.0, 0);
    FSetCurrentNet(net_);
    // Counted again because the second net and its node have raised the number of live records.
    const std::size_t withOther = Live();
    EXPECT_EQ(FCreateTrunk(a_, 0, far, 0, 10.0, 0.0, 0), nullptr);
    EXPECT_EQ(FErrorCode, FERR_NODES_IN_DIFFERENT_NETWORKS);
    EXPECT_EQ(Live(), withOther);

    // A fraction that would make the pair reach 1 is refused alone; the trunk is made.
    void* trunk =
        FCreateTrunk(a_, 0, b_, 0, 10.0, 0.0, FDrawAtOrigin, 0.6, FDrawAtExtremity, 0.5, 0);
    // 0.6 is accepted first; 0.5 would then make 1.1 and is refused, leaving 0. The trunk is
    // returned although FErrorCode is set, so a result that is not null does not mean that the
    // whole list was applied.
    ASSERT_NE(trunk, nullptr);
    EXPECT_EQ(FErrorCode, FERR_NO_SUCH_ATTRIBUTE);
    EXPECT_EQ(RecGetDouble(Trunk(trunk), A_FAISCEAU_AFFORIG), 0.6);
    EXPECT_EQ(RecGetDouble(Trunk(trunk), A_FAISCEAU_AFFEXT), 0.0);
}

TEST_F(TrunkBuildTest, LinksOnTrunkGoToTheTrunksNetAndNeedAnAxis) {
    void* trunk = FCreateTrunk(a_, 0, b_, 0, 10.0, 0.0, 0);
    void* other = FCreateNet(FObjectName, u"other", 0);
    FSetCurrentNet(other);
    void* link = FCreateLinkOnTrunk(trunk, FLineColor, 4, 0);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(RecGetOwner(R_RESEAU_OBJAPP, Common(link)), net_);
    // The link goes into the trunk's net, but the caller's choice of current net must be unchanged
    // afterwards.
    EXPECT_EQ(GetCurrentNet(), R(other));
    FSetCurrentNet(net_);

    const std::size_t before = Live();
    for (void* notTrunk : {static_cast<void*>(a_), static_cast<void*>(nullptr), link}) {
        EXPECT_EQ(FCreateLinkOnTrunk(notTrunk, 0), nullptr);
        EXPECT_EQ(FErrorCode, FERR_NO_SUCH_TRUNK);
    }
    // A trunk whose axis went another way is refused too.
    Record* axis = GetTrunkAxis(R(trunk));
    Record* membership = FirstMemberOrNull(R_OBJAPP_ELTCLASSE, Common(axis));
    // The membership record hangs in two lists, that of the axis and that of the trunk, and has to
    // leave both. It is only detached, not deleted, so it can be put back below and the live count
    // stays the same.
    RecRemoveMember(R_OBJAPP_ELTCLASSE, Common(axis), membership);
    RecRemoveMember(R_CLASSE_ELTCLASSE, R(trunk), membership);
    EXPECT_EQ(FCreateLinkOnTrunk(trunk, 0), nullptr);
    EXPECT_EQ(FErrorCode, FERR_NO_SUCH_TRUNK);
    RecInsertMember(R_OBJAPP_ELTCLASSE, Common(axis), membership);
    RecInsertMember(R_CLASSE_ELTCLASSE, R(trunk), membership);
    EXPECT_EQ(Live(), before);
}

TEST_F(TrunkBuildTest, ALinkReshapedByHandLeavesItsTrunk) {
    // The two edits take different arguments, so each is wrapped in a function that needs only the
    // link.
    const struct {
        const char* what;
        std::function<void(void*)> reshape;
    } cases[] = {
        {"a link point moved", [](void* l) { FMoveLinkPoint(l, 1, 0.0, 5.0, 0); }},
        {"a link point added", [](void* l) { FAddLinkPoint(l, 1, FLinkPoint, 50.0, 50.0, 0); }},
    };
    for (const auto& c : cases) {
        void* trunk = FCreateTrunk(a_, 0, b_, 0, 10.0, 0.0, 0);
        std::vector<void*> links;
        for (int i = 0; i < 3; ++i)
            links.push_back(FCreateLinkOnTrunk(trunk, 0));
        Record* axis = GetTrunkAxis(R(trunk));
        // Of the links at 0, 10 and -10 the one at 10 leaves. The first then has to move from 0 to
        // 10, since two links leave the axis free.
        c.reshape(links[1]);
        EXPECT_EQ(FErrorCode, 0) << c.what;
        Record* group = nullptr;
        EXPECT_EQ(GetTrunkMembership(Common(links[1]), &group), 0) << c.what;
        EXPECT_EQ(GetTrunkAxis(R(trunk)), axis) << c.what;
        // The two left are spaced again; deleting the one that left keeps the trunk.
        EXPECT_EQ(Offsets({links[0], links[2]}), (std::vector<double>{10, -10})) << c.what;
        // The link no longer belongs to the trunk, so its deletion must touch neither the trunk
        // nor the axis; a new link can still be added.
        FDeleteLink(links[1]);
        EXPECT_EQ(RecRegisteredType(trunk), T_CLASSE) << c.what;
        EXPECT_NE(FCreateLinkOnTrunk(trunk, 0), nullptr) << c.what;
    }
}

TEST_F(TrunkBuildTest, CuttingATrunkLinkClosesUpAndTheAxisIsNotCut) {
    for (const int mask : {0, 0x20 | 0x40}) {
        SetEventMask(mask);
        void* trunk = FCreateTrunk(a_, 0, b_, 0, 10.0, 0.0, 0);
        std::vector<void*> links;
        for (int i = 0; i < 3; ++i)
            links.push_back(FCreateLinkOnTrunk(trunk, 0));
        // The cut link is the one lying on the axis, at offset 0. The two others are checked
        // before the pump, so the spacing must hold even while deletions are pending.
        ASSERT_NE(FCreateNodeCuttingLink(50.0, 0.0, links[0], nullptr, nullptr, 0), nullptr);
        EXPECT_EQ(Offsets({links[1], links[2]}), (std::vector<double>{10, -10})) << mask;
        win::Pump();

        // Counted after the pump, so that deletions still pending from the first cut cannot
        // disturb the comparison.
        const std::size_t before = Live();
        Record* axis = GetTrunkAxis(R(trunk));
        EXPECT_EQ(FCreateNodeCuttingLink(50.0, 0.0, axis, nullptr, nullptr, 0), nullptr);
        EXPECT_EQ(FErrorCode, FERR_NO_SUCH_LINK);
        EXPECT_EQ(Live(), before);
        EXPECT_EQ(GetTrunkAxis(R(trunk)), axis);
    }
    SetEventMask(0);
}

TEST_F(TrunkBuildTest, EventsOfATrunkAndItsLinks) {
    SetEventMask(0x20 | 0x80);
    std::int32_t mark = Mark();
    void* trunk = FCreateTrunk(a_, 0, b_, 0, 10.0, 2.0, FLineColor, 4, 0);
    auto events = EventsSince(mark);
    // Making the trunk reports 48 alone, with no event of its own for the colour in the list. The
    // link made below reports 38 followed by 133.
    ASSERT_EQ(Codes(events), (std::vector<int>{48}));
    EXPECT_EQ(ObjectParam(events[0], 0), trunk);
    EXPECT_EQ(ObjectParam(events[0], 1), a_);
    EXPECT_EQ(ObjectParam(events[0], 3), b_);
    mark = Mark();
    void* link = FCreateLinkOnTrunk(trunk, FLineColor, 5, 0);
    events = EventsSince(mark);
    ASSERT_EQ(Codes(events), (std::vector<int>{38, 133}));
    EXPECT_EQ(ObjectParam(events[0], 0), link);
    EXPECT_EQ(ObjectParam(events[0], 1), trunk);
    SetEventMask(0);
}

TEST_F(TrunkBuildTest, DeletingLinksRespacesAndDeletingTheAxisDeletesTheTrunk) {
    for (const int mask : {0, 64 | 16}) {
        SetEventMask(mask);
        void* trunk = FCreateTrunk(a_, 0, b_, 0, 10.0, 0.0, 0);
        std::vector<void*> links;
        for (int i = 0; i < 4; ++i)
            links.push_back(FCreateLinkOnTrunk(trunk, 0));
        // Four links lie at 10, -10, 20 and -20. Without the first, the others move from -10 to 0,
        // from 20 to 10 and from -20 to -10, and they do so before the queue is pumped.
        FDeleteLink(links[0]);
        // The deleted link's pointer is dropped, because the offsets below are read through the
        // remaining ones.
        links.erase(links.begin());
        // No gap: three links, the first back on the axis.
        EXPECT_EQ(Offsets(links), (std::vector<double>{0, 10, -10})) << mask;
        win::Pump();

        // The axis carries the whole trunk: deleting it takes the trunk and the links still on it,
        // at once with mask 0 and after the pump otherwise.
        FDeleteLink(GetTrunkAxis(R(trunk)));
        if (mask != 0) {
            // Deferred: the trunk waits for its deletion notice.
            EXPECT_EQ(RecRegisteredType(trunk), T_CLASSE);
            win::Pump();
        }
        EXPECT_NE(RecRegisteredType(trunk), T_CLASSE) << mask;
        for (void* l : links)
            EXPECT_NE(RecRegisteredType(l), T_ARC) << mask;
    }
    SetEventMask(0);
}

} // namespace
} // namespace vesk::testing
