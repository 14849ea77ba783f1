// Nodes placed on links, following them, and nodes cutting links in two with everything that
// hung on the cut link moving to the new links.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "edit_delete_support.h"
#include "graph/delete/delete_services.h"
#include "graph/graphic_symbol.h"
#include "platform/win/message_queue.h"
#include "store/object_state.h"
#include "vesk/codes.h"

namespace vesk::testing {
namespace {

using XY = std::pair<double, double>;

// Follows nodes along the links that carry them and then through cuts, where one link is replaced
// by a node and two links. A node on a link is bound to it by the master relation and a stored
// position, either a fraction or a distance, from which its point is worked out; a cut has to hand
// over the relation and convert the position. The cut link goes at once when the event mask is 0,
// and with the masks used here it stays, marked absent, until the queue is pumped. Refused calls
// are judged by the number of live records, which must not change.
class NodeOnLinkTest : public EditTest {
  protected:
    void SetUp() override {
        EditTest::SetUp();
        a_ = FCreateNode(0.0, 0.0, 0);
        b_ = FCreateNode(10.0, 0.0, 0);
    }
    static XY Pos(void* object) {
        Record* c = Common(object);
        return {RecGetDouble(c, A_OBJAPP_X), RecGetDouble(c, A_OBJAPP_Y)};
    }
    // The relation joins common records, while the handles the tests hold are specific ones, so
    // the owner is converted before it can be compared with a link.
    static void* MasterOf(void* object) {
        return GetObjectSpecificRecord(RecGetOwner(R_OBJAPP_OBJAPP, Common(object)));
    }
    // Reads only the object's first graphic; -1 says that it has no colour entry of its own.
    static int DirectColour(void* object) {
        const auto entries = Entries(Graphics(object).front(), FLineColor);
        return entries.empty() ? -1 : RecGetInt(entries.front(), A_EFFDIR_VALINT);
    }
    void* a_ = nullptr;
    void* b_ = nullptr;
};

// On a link 10 long the fraction is accepted from 0 to 1 with both bounds included. A distance is
// never refused: -3 counts from the far end and gives 7, and 25 stops at the extremity, 10. A mode
// that is neither of the two is answered with the same error as a bad fraction, even for 0.5.
TEST_F(NodeOnLinkTest, PositionRangeByMode) {
    void* link = Link(a_, b_);
    const struct {
        int mode;
        double position;
        int error;
        XY at;
    } cases[] = {
        {F_RELATIVE, 0.0, 0, {0, 0}},
        {F_RELATIVE, 1.0, 0, {10, 0}},
        {F_RELATIVE, 0.25, 0, {2.5, 0}},
        {F_RELATIVE, 1.01, FERR_RATIO, {}},
        {F_RELATIVE, -0.01, FERR_RATIO, {}},
        {F_ABSOLUTE, 4.0, 0, {4, 0}},
        {F_ABSOLUTE, -3.0, 0, {7, 0}},
        {F_ABSOLUTE, 25.0, 0, {10, 0}},
        {0, 0.5, FERR_RATIO, {}},
        {2086, 0.5, FERR_RATIO, {}},
    };
    for (const auto& c : cases) {
        const std::size_t before = Live();
        void* node = FCreateNodeOnLink(link, c.position, c.mode, FMobility, 1, 0);
        EXPECT_EQ(FErrorCode, c.error) << c.mode << " " << c.position;
        // A refusal must return null and also leave no half-made node behind, which the count
        // shows.
        if (c.error != 0) {
            EXPECT_EQ(node, nullptr);
            EXPECT_EQ(Live(), before);
            continue;
        }
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(Pos(node), c.at) << c.position;
        // The node hangs on the link from the moment it is created, and that bond is also expected
        // to win over the mobility asked for in the call.
        EXPECT_EQ(MasterOf(node), link);
        EXPECT_EQ(IsMovable(Common(node)), 0) << "1174 is ignored";
    }
    const std::size_t before = Live();
    // A valid handle of the wrong kind: the position and mode are good, so only the object can be
    // the cause of the error.
    EXPECT_EQ(FCreateNodeOnLink(a_, 0.5, F_RELATIVE, 0), nullptr);
    EXPECT_EQ(FErrorCode, FERR_NO_SUCH_LINK);
    EXPECT_EQ(Live(), before);
}

TEST_F(NodeOnLinkTest, NodesOnFoldedLinksAreFoldedWithThem) {
    void* folded = Link(a_, b_);
    void* compactionLink = Link(a_, b_);
    // The folding is put together directly from relations, which gives the test the two states it
    // needs without a compaction call.
    RecInsertMember(R_ARC_ARC_FOLDED, R(compactionLink), R(folded));
    void* c = FCreateNode(0.0, 5.0, 0);
    void* d = FCreateNode(10.0, 5.0, 0);
    void* inner = Link(c, d);
    void* compactionNode = FCreateNode(5.0, 5.0, 0);
    // Both end nodes are put into the compaction node, which is what makes the link between them
    // an inner one.
    RecInsertMember(R_NOEUD_NOEUD, R(compactionNode), R(c));
    RecInsertMember(R_NOEUD_NOEUD, R(compactionNode), R(d));
    const struct {
        const char* what;
        void* link;
        int rel;
        void* folder;
    } cases[] = {
        {"under a compaction link", folded, R_ARC_NOEUD, compactionLink},
        {"inside a compaction node", inner, R_NOEUD_NOEUD, compactionNode},
    };
    for (const auto& k : cases) {
        void* node = FCreateNodeOnLink(k.link, 0.5, F_RELATIVE, 0);
        ASSERT_NE(node, nullptr) << k.what;
        // The new node must join the same folder as its link, through the relation that fits the
        // folder: one for a compaction link, another for a compaction node. Its graphic has status
        // 5 from the start.
        EXPECT_EQ(RecGetOwner(k.rel, R(node)), k.folder) << k.what;
        EXPECT_EQ(RecGetInt(Graphics(node).front(), A_OBJGRAPH_STATUT), 5) << k.what;
        // The memberships were set up for this test alone, so they are taken apart again here and
        // after the loop, before the fixture goes down.
        RecRemoveMember(k.rel, R(k.folder), R(node));
    }
    RecRemoveMember(R_ARC_ARC_FOLDED, R(compactionLink), R(folded));
    RecRemoveMember(R_NOEUD_NOEUD, R(compactionNode), R(c));
    RecRemoveMember(R_NOEUD_NOEUD, R(compactionNode), R(d));
}

TEST_F(NodeOnLinkTest, NodesFollowTheirLinkWhenItIsRedrawn) {
    void* link = Link(a_, b_);
    void* half = FCreateNodeOnLink(link, 0.5, F_RELATIVE, 0);
    void* two = FCreateNodeOnLink(link, 2.0, F_ABSOLUTE, 0);
    void* away = FCreateNode(0.0, 50.0, 0);
    void* spur = Link(half, away); // links of a node on a link follow it too
    // The offset takes the far node to (10, 10) and turns the link into a diagonal. The node at
    // fraction 0.5 lands on (5, 5); the one at distance 2 keeps that distance, so both its
    // coordinates become 2 / sqrt(2), about 1.414.
    FMoveNode(b_, 0.0, 10.0, 2059, 0);
    EXPECT_EQ(Pos(half), (XY{5, 5}));
    EXPECT_NEAR(Pos(two).first, 2 / std::sqrt(2.0), 1e-9);
    EXPECT_NEAR(Pos(two).second, 2 / std::sqrt(2.0), 1e-9);
    // The position in the graphic is checked apart from the one in the common record, since the
    // two are stored separately.
    Record* g = Graphics(half).front();
    EXPECT_EQ((XY{RecGetDouble(g, A_OBJGRAPH_NEWX), RecGetDouble(g, A_OBJGRAPH_NEWY)}), (XY{5, 5}));
    Record* spurGraphic = FindObjectGraphic(Common(spur), GetDefaultSpace());
    EXPECT_EQ(RecGetDouble(spurGraphic, A_OBJGRAPH_XMAX), 5.0);

    // Moving the node itself bends its link through the new place, where the node stays.
    FMoveNode(half, 20.0, 0.0, 2059, FMoveMode, F_ABSOLUTE, 0);
    EXPECT_EQ(Pos(half), (XY{20, 0}));
    // The link had no points before, so the single x value of 20 is the bend made for the moved
    // node.
    EXPECT_EQ(Xs(link), (std::vector<double>{20}));
}

TEST_F(NodeOnLinkTest, CutTakesEndsSettingsAndEffectsAndSwitchesTargets) {
    void* link =
        FCreateLink(FOriginNode, a_, FExtremityNode, b_, FArrowMode, F_ENDPOINTS, FLineColor, 6, 0);
    // Gives both ends a free point in place of the node's own position, so the cut has end
    // settings to carry over.
    FChangeLinkEndpoint(link, F_ORIGIN, FPoint, 1.0, 1.0, 0);
    FChangeLinkEndpoint(link, F_EXTREMITY, FPoint, -1.0, 2.0, 0);
    void* first = nullptr;
    void* second = nullptr;
    // The link has colour 6, and each section of the list sets another: 3 before any switch, 4
    // after FLink1Attributes, 5 after FLink2Attributes. FSymbol stands in the first link's
    // section, yet the node is the one expected to take it.
    void* node =
        FCreateNodeCuttingLink(5.0, 3.0, link, &first, &second, FLineColor, 3, FLink1Attributes,
                               FLineColor, 4, FSymbol, u"#1", FLink2Attributes, FLineColor, 5, 0);
    ASSERT_NE(node, nullptr);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(FErrorCode, 0);
    EXPECT_EQ(Pos(node), (XY{5, 3}));
    // The question is put to the handle and not to a field, because the record behind it no longer
    // exists as a link.
    EXPECT_NE(RecRegisteredType(link), T_ARC) << "gone at once with the mask 0";

    // Each new link keeps one old end and meets the node with the other, so only the old end is
    // checked for port -1 and its offset. Offsets are stored relative to the end's node: the point
    // (-1, 2) seen from (10, 0) is (-11, 2), while (1, 1) seen from (0, 0) stays the same.
    const struct {
        void* link;
        void* origin;
        void* extremity;
        int port;
        double dx, dy;
        int colour;
    } halves[] = {{first, a_, node, A_ARC_PORIG, 1, 1, 4},
                  {second, node, b_, A_ARC_PEXT, -11, 2, 5}};
    for (const auto& h : halves) {
        Record* l = R(h.link);
        EXPECT_EQ(RecGetOwner(R_NOEUD_ARC_ORIG, l), h.origin);
        EXPECT_EQ(RecGetOwner(R_NOEUD_ARC_EXT, l), h.extremity);
        EXPECT_EQ(RecGetInt(l, h.port), -1);
        const bool atOrigin = h.port == A_ARC_PORIG;
        EXPECT_EQ(RecGetDouble(l, atOrigin ? A_ARC_XORIG : A_ARC_XEXT), h.dx);
        EXPECT_EQ(RecGetDouble(l, atOrigin ? A_ARC_YORIG : A_ARC_YEXT), h.dy);
        // The arrow setting was given only to the cut link and must reach both new ones, unlike
        // the colour, which their own sections replace.
        EXPECT_EQ(RecGetInt(l, A_ARC_TYPEFLECHE), F_ENDPOINTS);
        EXPECT_EQ(DirectColour(h.link), h.colour);
    }
    EXPECT_EQ(DirectColour(node), 3);
    Record* symbol = GraphicSymbol(Graphics(node).front());
    EXPECT_EQ(std::u16string(RecGetString(symbol, A_FIGURINE_NOM)), u"#1");
}

TEST_F(NodeOnLinkTest, CutKeepsLooseEndsAndIsDeferredUnderEvents) {
    // The same cut is made twice, first with no events wanted and then with three bits of the mask
    // set, because the mask decides when the old link goes.
    for (const int mask : {0, 0x20 | 0x80 | 0x40}) {
        SetEventMask(mask);
        void* loose = FCreateLink(FLinkPoint, -5.0, 0.0, FExtremityNode, b_, 0);
        const std::int32_t mark = Mark();
        void* first = nullptr;
        void* second = nullptr;
        void* node = FCreateNodeCuttingLink(2.0, 0.0, loose, &first, &second, FLineColor, 3,
                                            FLink1Attributes, FLineColor, 4, FLink2Attributes,
                                            FLineColor, 5, 0);
        ASSERT_NE(node, nullptr);
        // The loose origin survives as a point of the first link: no origin node, one point, and
        // that point at x = -5.
        EXPECT_EQ(RecGetOwner(R_NOEUD_ARC_ORIG, R(first)), nullptr);
        EXPECT_EQ(RecGetInt(R(first), A_ARC_NBPOINTS), 1);
        EXPECT_EQ(Xs(first), (std::vector<double>{-5}));
        if (mask == 0) {
            EXPECT_NE(RecRegisteredType(loose), T_ARC);
            continue;
        }
        // Deferred: the cut link waits, marked, for its deletion notice.
        EXPECT_EQ(RecRegisteredType(loose), T_ARC);
        // Until the pump the record is still registered as a link, so code that meets it in this
        // state has to ask whether it is absent.
        EXPECT_TRUE(IsObjectAbsent(loose));
        const auto events = EventsSince(mark);
        std::vector<int> creations;
        std::vector<void*> notified;
        // Other events may be posted as well; only these codes are picked out, in the order they
        // came.
        for (const auto& e : events) {
            if (e.code == 40 || e.code == 37) creations.push_back(e.code);
            if (e.code == 133) notified.push_back(ObjectParam(e, 1));
        }
        // One 40 comes ahead of two 37s, and the 133 events name the node, then the first link,
        // then the second. Each of the three was given a colour, and each is reported once.
        EXPECT_EQ(creations, (std::vector<int>{40, 37, 37}));
        EXPECT_EQ(notified, (std::vector<void*>{node, first, second}));
        win::Pump();
        EXPECT_NE(RecRegisteredType(loose), T_ARC);
    }
    SetEventMask(0);
}

TEST_F(NodeOnLinkTest, DependantsOfTheCutLinkMoveToTheNewLinks) {
    // Immediate, and deferred under events: nothing that moved is deleted with the cut link.
    for (const int mask : {0, 0x20 | 0x40}) {
        SetEventMask(mask);
        void* link = FCreateLink(FOriginNode, a_, FExtremityNode, b_, FLineColor, 6, 0);
        // The cut at 5 leaves this node at 2.5 on the first link, while the next at 8 and the port
        // at 7.5 fall on the second.
        void* early = FCreateNodeOnLink(link, 0.25, F_RELATIVE, 0);
        void* late = FCreateNodeOnLink(link, 8.0, F_ABSOLUTE, 0);
        void* port = FCreatePort(link, 1, 2026, FXYPosition, 7.5, 0.0, 0);
        ASSERT_NE(port, nullptr);
        Record* flag = Flag(link);
        // Both ends of the sublink, at 8 and at 10, lie past the cut, so its section has to end up
        // on the second link.
        void* sublink = FCreateSublink(link, late, b_, 0);
        ASSERT_NE(sublink, nullptr);
        // Makes the common record that the specific records created below are attached to.
        auto dependant = [&](int type) {
            Record* common = RecCreateOBJAPP(net_);
            RecSetInt(common, A_OBJAPP_TYPEAPP, type);
            return common;
        };
        // Two records differing only in the end node they name, so the choice between the new
        // links can rest on nothing else.
        Record* atOrigin = RecCreateINDIC(dependant(T_INDIC), R(a_), R(link), nullptr);
        Record* atExtremity = RecCreateINDIC(dependant(T_INDIC), R(b_), R(link), nullptr);
        Record* relater = RecCreateTRAITUNION(dependant(T_TRAITUNION), R(link), R(b_));

        void* first = nullptr;
        void* second = nullptr;
        ASSERT_NE(FCreateNodeCuttingLink(5.0, 0.0, link, &first, &second, 0), nullptr);
        const struct {
            const char* what;
            void* object;
            void* link;
        } homes[] = {
            {"node before the cut", early, first},
            {"node after the cut", late, second},
            {"port after the cut", port, second},
            {"flag", GetObjectSpecificRecord(GetObjectCommonRecord(flag)), first},
        };
        for (const auto& h : homes)
            EXPECT_EQ(MasterOf(h.object), h.link) << h.what;
        // The one at the origin's node goes to the first link and the one at the extremity's node
        // to the second. The relater and the flag belong to the link as a whole and go to the
        // first.
        EXPECT_EQ(RecGetOwner(R_ARC_INDIC_1, atOrigin), first);
        EXPECT_EQ(RecGetOwner(R_ARC_INDIC_1, atExtremity), second);
        EXPECT_EQ(RecGetOwner(R_ARC_TRAITUNION_1, relater), first);
        // Positions are converted to the shorter links so that nothing moves on the drawing: 2.5
        // of 5 is the fraction 0.5, and the distance 8 becomes 8 - 5 = 3.
        EXPECT_DOUBLE_EQ(RecGetDouble(R(early), A_NOEUD_POSITIONARC), 0.5);
        EXPECT_DOUBLE_EQ(RecGetDouble(R(late), A_NOEUD_POSITIONARC), 3.0);
        EXPECT_EQ(Pos(early), (XY{2.5, 0}));
        EXPECT_EQ(Pos(late), (XY{8, 0}));
        // The second link is one straight segment from 5 to 10, so the port at 7.5 is on segment 1
        // at (7.5 - 5) / 5 = 0.5.
        EXPECT_EQ(RecGetInt(R(port), A_POINTOBJET_NUMVECT), 1);
        EXPECT_DOUBLE_EQ(RecGetDouble(R(port), A_POINTOBJET_POURCENTARC), 0.5);
        Record* section = RecGetOwner(R_TRONCON_ARC, R(sublink));
        ASSERT_NE(section, nullptr);
        EXPECT_EQ(RecGetOwner(R_ARC_TRONCON, section), second);
        // The cut link's own colour goes to both.
        EXPECT_EQ(DirectColour(first), 6);
        EXPECT_EQ(DirectColour(second), 6);
        // Under the second mask the old link is deleted only now. Anything still bound to it would
        // go with it, which is why the dependants are looked at again afterwards.
        win::Pump();
        for (void* moved : {early, late, port})
            EXPECT_FALSE(IsObjectAbsent(moved)) << mask;
        EXPECT_EQ(MasterOf(early), first) << mask;
        EXPECT_EQ(RecRegisteredType(sublink), T_ARC) << mask;
    }
    SetEventMask(0);
}

TEST_F(NodeOnLinkTest, RefusedCutsChangeNothing) {
    void* link = Link(a_, b_);
    void* folded = Link(a_, b_);
    Record* representative = CreateRepresentativeLink(R(a_), R(b_), R(folded));
    const std::size_t before = Live();
    const struct {
        const char* what;
        void* link;
        int error;
    } cases[] = {
        {"not a link", a_, FERR_NO_SUCH_LINK},
        {"a representative link", representative, FERR_COMPACTION_NODE_LINK},
        {"a link folded into one", folded, FERR_NOT_COMPACTION_LINK},
    };
    for (const auto& c : cases) {
        // The variable's own address is a value no successful cut would return, so finding it
        // unchanged proves that a refusal does not write to the output. Null for the second output
        // is passed as well.
        void* first = &first;
        EXPECT_EQ(FCreateNodeCuttingLink(1.0, 1.0, c.link, &first, nullptr, 0), nullptr) << c.what;
        EXPECT_EQ(FErrorCode, c.error) << c.what;
        EXPECT_EQ(first, &first) << c.what;
        EXPECT_EQ(Live(), before) << c.what;
    }
    // The link used here can be cut, so the lack of a current net is the only reason left for a
    // refusal.
    SetCurrentNet(nullptr);
    EXPECT_EQ(FCreateNodeCuttingLink(1.0, 1.0, link, nullptr, nullptr, 0), nullptr);
    EXPECT_EQ(FErrorCode, FERR_NO_SUCH_NETWORK); // after FERR_NO_ACTIVE_NETWORK
    EXPECT_EQ(Live(), before);
    // The fixture's net is made current again before its teardown.
    SetCurrentNet(net_);
}

} // namespace
} // namespace vesk::testing
