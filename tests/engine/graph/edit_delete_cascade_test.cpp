/*
 * Deletes nodes, links, trunks and ports and checks which records go along and which stay. The
 * usual course is to build a small net, note the live record count, delete, then ask whether the
 * records are still registered and whether the count is back where it should be. With an event
 * mask of zero the records go during the call; with the masks set here they read as absent at once
 * and go when the host pumps the notification. Event records count as live too, so they are
 * cleared before an exact count that follows a pump.
 */
#include <gtest/gtest.h>

#include "edit_delete_support.h"
#include "graph/delete/delete_cascades.h"
#include "graph/drawings/symbol_items.h"
#include "graph/graphic_symbol.h"

namespace vesk::testing {
namespace {

// Adds a star-shaped net to the edit fixture. Tests that need another shape skip BuildStar and
// make their own nodes and links.
class DeleteTest : public EditTest {
  protected:
    // A centre node linked to three others, one link with points, and a port and a flag on it.
    void BuildStar() {
        a_ = Node(u"a");
        b_ = Node(u"b", 10);
        c_ = Node(u"c", 20);
        // Counted after the three outer nodes and before the hub, so it is exactly what must be
        // left once the hub and all that hangs on it are gone.
        before_ = Live();
        hub_ = Node(u"hub", 5, 5);
        out_ = Link(hub_, a_, {1, 2, 3});
        in_ = Link(b_, hub_);
        loop_ = Link(hub_, c_);
        port_ = Port(hub_, 2027, 1);
        flag_ = Flag(hub_);
    }
    void ExpectStarGone() {
        // The casts give the braced list one element type; a mix of void* and Record* would not
        // compile in this loop.
        for (void* p :
             {hub_, out_, in_, loop_, static_cast<void*>(port_), static_cast<void*>(flag_)})
            EXPECT_TRUE(Gone(p));
        // out_ was the only link arriving at a_ and in_ the only one leaving b_, so both sets must
        // now be empty. A link left in either would show that the deletion did not unhook it from
        // the surviving node.
        EXPECT_EQ(FirstMemberOrNull(R_NOEUD_ARC_EXT, R(a_)), nullptr);
        EXPECT_EQ(FirstMemberOrNull(R_NOEUD_ARC_ORIG, R(b_)), nullptr);
        EXPECT_EQ(VerifyStore({}), "");
    }

    // These pointers have no value until BuildStar has run.
    void *a_, *b_, *c_, *hub_, *out_, *in_, *loop_;
    Record* port_ = nullptr;
    Record* flag_ = nullptr;
    std::size_t before_ = 0;
};

TEST_F(DeleteTest, NodeGoesAtOnceWithItsLinksPortAndFlagWhenTheMaskIsZero) {
    BuildStar();
    FDeleteNode(hub_);
    EXPECT_EQ(FErrorCode, 0);
    ExpectStarGone();
    // Nothing was ever drawn, so nothing stays behind to be erased.
    EXPECT_EQ(Live(), before_);
}

TEST_F(DeleteTest, GraphicsOnScreenStayObsoleteInTheirSpaceUntilErased) {
    BuildStar();
    Record* nodeGraphic = Graphics(hub_).front();
    Record* linkGraphic = Graphics(out_).front();
    Record* linkSymbol = GraphicSymbol(linkGraphic);
    // The status of these two graphics decides the outcome: set to 0, they outlive their objects.
    // The graphics of the port and the pole keep the status 2 they were built with and go at once.
    RecSetInt(nodeGraphic, A_OBJGRAPH_STATUT, 0);
    RecSetInt(linkGraphic, A_OBJGRAPH_STATUT, 0);
    // What the link's symbol holds beyond its own record stays with it.
    const std::size_t live = Live();
    Record* copy = CopySymbol(linkSymbol);
    // A trial copy measures the symbol: the growth in live records, less one for the symbol's own
    // record. A copy that adds 5 records gives 4 parts.
    const std::size_t symbolParts = Live() - live - 1;
    // The copy has to go before the deletion, or its records would be counted in the final total.
    RecDeleteRecord(copy);

    FDeleteNode(hub_);
    ExpectStarGone();
    for (Record* g : {nodeGraphic, linkGraphic}) {
        ASSERT_EQ(RecRegisteredType(g), T_OBJGRAPH);
        EXPECT_EQ(RecGetInt(g, A_OBJGRAPH_STATUT), 4);
        // The graphic has lost its object but keeps its place in the space, where it can still be
        // found for erasing.
        EXPECT_EQ(RecGetOwner(R_OBJAPP_OBJGRAPH, g), nullptr);
        EXPECT_EQ(RecGetOwner(R_ESPACE_OBJGRAPH, g), GetDefaultSpace());
    }
    // The drawn link keeps its symbol until the display pass erases it.
    EXPECT_EQ(GraphicSymbol(linkGraphic), linkSymbol);
    // The 3 are the node's graphic, the link's graphic and the link's symbol record. The node's
    // graphic adds no symbol to the count.
    EXPECT_EQ(Live(), before_ + 3 + symbolParts);
}

TEST_F(DeleteTest, DeferredNodeReadsAbsentAtOnceAndGoesWhenTheNotificationIsPumped) {
    BuildStar();
    SetEventMask(64 | 16);
    const auto mark = Mark();
    FDeleteNode(hub_);
    EXPECT_EQ(FErrorCode, 0);
    for (void* p : {hub_, out_, in_, loop_, static_cast<void*>(port_), static_cast<void*>(flag_)}) {
        // The two readings differ on purpose while the deletion is pending: the record is still
        // registered, yet it already counts as absent for callers.
        EXPECT_FALSE(Gone(p));
        EXPECT_TRUE(IsObjectAbsent(p));
    }
    // A second request is refused as for an absent node and posts nothing more.
    const auto events = EventsSince(mark).size();
    FDeleteNode(hub_);
    EXPECT_EQ(FErrorCode, FERR_NO_SUCH_OBJECT_OR_GROUP);
    EXPECT_EQ(EventsSince(mark).size(), events);
    // With checking off, the refusal above can't be what stops the repeat, so this shows that a
    // dying node posts no second notification by itself. Checking is switched on again right after
    // the call.
    SetArgumentChecking(0);
    FDeleteNode(hub_);
    SetArgumentChecking(1);
    EXPECT_EQ(EventsSince(mark).size(), events);

    win::Pump();
    ExpectStarGone();
    // The last event stays until a later dispatch clears it.
    DeleteAllEvents();
    EXPECT_EQ(Live(), before_);
}

TEST_F(DeleteTest, LinkGoesWithItsPointsPatternAndAttachedFlagAndPort) {
    BuildStar();
    Record* link = R(out_);
    // A pattern is built by hand: a common record of type T_MOTIF, the pattern record tied to the
    // link, and a graphic with a symbol of its own. All of these must go with the link.
    Record* patternCommon = RecCreateOBJAPP(net_);
    RecSetInt(patternCommon, A_OBJAPP_TYPEAPP, T_MOTIF);
    Record* pattern = RecCreateMOTIF(patternCommon, link, nullptr);
    Record* g = RecCreateOBJGRAPH(patternCommon, GetDefaultSpace());
    RecSetInt(g, A_OBJGRAPH_STATUT, 2);
    RecInsertMember(R_FIGURINE_OBJGRAPH, RecCreateFIGURINE(), g);
    Record* linkFlag = Flag(out_);
    Record* linkPort = Port(out_, 2028, 1);
    const std::size_t withLink = Live();
    // Makes sure that the link really has its three points, so that the later count covers their
    // deletion too.
    ASSERT_EQ(Xs(out_).size(), 3u);

    FDeleteLink(out_);
    EXPECT_EQ(FErrorCode, 0);
    for (const void* p : {static_cast<const void*>(link), static_cast<const void*>(pattern),
                          static_cast<const void*>(linkFlag), static_cast<const void*>(linkPort)})
        EXPECT_TRUE(Gone(p));
    // Deleting a link leaves its end nodes alone, whereas deleting a node takes its links.
    EXPECT_FALSE(Gone(hub_));
    EXPECT_EQ(FirstMemberOrNull(R_NOEUD_ARC_EXT, R(a_)), nullptr);
    EXPECT_EQ(VerifyStore({}), "");
    EXPECT_LT(Live(), withLink);
    // What is left is exactly the star without that link.
    FDeleteNode(hub_);
    EXPECT_EQ(Live(), before_);
}

TEST_F(DeleteTest, SublinkTakesItsSectionButNoOtherSublink) {
    void* a = Node(u"a");
    void* b = Node(u"b");
    void* parent = Link(a, b);
    void* first = Link(a, b);
    void* second = Link(a, b);
    // The section is made on the parent link and holds both sublinks, so deleting one of them
    // leaves a member behind for the test to look at.
    Record* section = RecCreateTRONCON(R(parent));
    RecInsertMember(R_TRONCON_ARC, section, R(first));
    RecInsertMember(R_TRONCON_ARC, section, R(second));

    FDeleteLink(first);
    EXPECT_TRUE(Gone(first));
    EXPECT_TRUE(Gone(section));
    EXPECT_FALSE(Gone(second));
    // The survivor is only released: the section that owned it is gone, and it belongs to no
    // section now.
    EXPECT_EQ(RecGetOwner(R_TRONCON_ARC, R(second)), nullptr);
}

TEST_F(DeleteTest, LastLinkFoldedIntoACompactionLinkTakesItAlong) {
    void* a = Node(u"a");
    void* b = Node(u"b");
    void* compaction = Link(a, b);
    void* folded = Link(a, b);
    RecInsertMember(R_ARC_ARC_FOLDED, R(compaction), R(folded));
    // Calls the cascade directly instead of going through the export. The compaction link folds
    // nothing else, so losing this one leaves it without a purpose and it goes too.
    DeleteLinkCascade(R(folded));
    EXPECT_TRUE(Gone(folded));
    EXPECT_TRUE(Gone(compaction));
}

TEST_F(DeleteTest, CompactionLinkFoldedIntoAnotherHandsOverWhatItFolds) {
    void* a = Node(u"a");
    void* b = Node(u"b");
    void* outer = Link(a, b);
    void* inner = Link(a, b);
    void* folded = Link(a, b);
    void* node = Node(u"n");
    // Three levels are set up: outer folds inner, and inner folds a link and holds a node. Both
    // belongings of inner must move up one level when it goes.
    RecInsertMember(R_ARC_ARC_FOLDED, R(outer), R(inner));
    RecInsertMember(R_ARC_ARC_FOLDED, R(inner), R(folded));
    RecInsertMember(R_ARC_NOEUD, R(inner), R(node));

    // inner is outer's only folded link: outer must survive with what inner held.
    FDeleteLink(inner);
    EXPECT_TRUE(Gone(inner));
    ASSERT_FALSE(Gone(outer));
    EXPECT_EQ(RecGetOwner(R_ARC_ARC_FOLDED, R(folded)), R(outer));
    EXPECT_EQ(RecGetOwner(R_ARC_NOEUD, R(node)), R(outer));
}

TEST_F(DeleteTest, OnlyNodeOfACompactionNodeDissolvesIt) {
    void* a = Node(u"a");
    void* compaction = Node(u"C");
    // The compaction node holds a single node. Deleting it directly is refused, as the table of
    // bad input shows, but it goes when its last node does.
    RecInsertMember(R_NOEUD_NOEUD, R(compaction), R(a));
    FDeleteNode(a);
    EXPECT_TRUE(Gone(a));
    EXPECT_TRUE(Gone(compaction));
}

TEST_F(DeleteTest, NodeOfSeveralInACompactionNodeTakesOnlyTheRepresentativesOfItsOutsideLinks) {
    void* a = Node(u"a");
    void* b = Node(u"b");
    void* outside = Node(u"o");
    void* compaction = Node(u"C");
    void* inner = Link(a, b);
    void* leaving = Link(a, outside);
    void* rep = Link(compaction, outside);
    void* otherRep = Link(compaction, outside);
    RecInsertMember(R_NOEUD_NOEUD, R(compaction), R(a));
    RecInsertMember(R_NOEUD_NOEUD, R(compaction), R(b));
    // rep and otherRep join the same two nodes, so this membership alone marks rep as standing for
    // the link that leaves a. That is why rep goes with that link and otherRep stays.
    RecInsertMember(R_ARC_ARC_NODECOMP, R(rep), R(leaving));

    FDeleteNode(a);
    for (void* p : {a, inner, leaving, rep})
        EXPECT_TRUE(Gone(p));
    for (void* p : {b, compaction, otherRep})
        EXPECT_FALSE(Gone(p));
    // With b still inside, the compaction node has a reason to live and keeps its hold on b.
    EXPECT_EQ(RecGetOwner(R_NOEUD_NOEUD, R(b)), R(compaction));
}

// A trunk between two nodes: an axis link and three more links hung on it, all members of one
// group.
class TrunkTest : public DeleteTest {
  protected:
    void SetUp() override {
        // The base setup comes first because the nodes and links below need the open engine and
        // its net.
        DeleteTest::SetUp();
        o_ = Node(u"o");
        e_ = Node(u"e", 100);
        group_ = Group(T_FAISCEAU);
        trunk_ = RecCreateFAISCEAU(group_, R(o_), R(e_));
        // The spacing step of the trunk. The distances expected by the tests, 10 and -10, are one
        // such step on either side of the axis.
        RecSetDouble(trunk_, A_FAISCEAU_DELTA1, 10);
        axis_ = Link(o_, e_);
        Join(group_, axis_);
        for (void*& l : links_) {
            l = Link(o_, e_);
            // Each link is made a sub-object of the axis and also joins the group.
            RecInsertMember(R_OBJAPP_OBJAPP, Common(axis_), Common(l));
            Join(group_, l);
        }
    }
    // For a trunk link this field of the common record holds its signed distance from the axis.
    double Distance(void* l) { return RecGetDouble(Common(l), A_OBJAPP_X); }

    void *o_, *e_, *axis_;
    void* links_[3];
    Record* group_ = nullptr;
    Record* trunk_ = nullptr;
};

TEST_F(TrunkTest, DeletingATrunkLinkSpacesTheOthersAgain) {
    FDeleteLink(links_[0]);
    EXPECT_TRUE(Gone(links_[0]));
    // SetUp stores no distances, so these values come from the spacing done by the deletion: two
    // links are left, and they take one step each, 10 and -10.
    EXPECT_EQ(Distance(links_[1]), 10);
    EXPECT_EQ(Distance(links_[2]), -10);
}

TEST_F(TrunkTest, DeferredDeletionSpacesWithoutTheDyingLink) {
    SetEventMask(64);
    FDeleteLink(links_[1]);
    EXPECT_FALSE(Gone(links_[1]));
    // Read before the pump, while the dying link is still registered. The two others are already
    // spaced as a pair, so the dying one is not given a place.
    EXPECT_EQ(Distance(links_[0]), 10);
    EXPECT_EQ(Distance(links_[2]), -10);
    win::Pump();
    EXPECT_TRUE(Gone(links_[1]));
}

TEST_F(TrunkTest, DeletingTheTrunkTakesEveryLinkOfItAndTheNodesKeepNoTrunk) {
    // Taken with the trunk in place, so the last check shows that the count drops, not what it
    // drops to.
    const std::size_t nodesOnly = Live();
    FDeleteTrunk(group_);
    EXPECT_EQ(FErrorCode, 0);
    for (void* p : {axis_, links_[0], links_[1], links_[2], static_cast<void*>(group_),
                    static_cast<void*>(trunk_)})
        EXPECT_TRUE(Gone(p));
    EXPECT_EQ(FirstMemberOrNull(R_NOEUD_FAISCEAU_ORIG, R(o_)), nullptr);
    EXPECT_LT(Live(), nodesOnly);
}

// A trunk needs both its end nodes: losing one takes the group, the axis and the links, but not
// the other end.
TEST_F(TrunkTest, DeletingAnEndNodeTakesTheTrunk) {
    FDeleteNode(e_);
    for (void* p : {e_, axis_, links_[0], static_cast<void*>(group_)})
        EXPECT_TRUE(Gone(p));
    EXPECT_FALSE(Gone(o_));
}

TEST_F(DeleteTest, GroupsDeleteEveryMemberImmediateOrDeferred) {
    // The same steps run once with immediate and once with deferred deletion, and must end with
    // the same store.
    for (int mask : {0, 64 | 16}) {
        SetEventMask(mask);
        const std::size_t start = Live();
        Record* nodes = Group(T_NOEUD);
        Record* links = Group(T_ARC);
        void* a = Node(u"a");
        void* b = Node(u"b");
        void* l = Link(a, b);
        void* m = Link(b, a);
        Join(nodes, a);
        Join(nodes, b);
        Join(links, l);
        Join(links, m);
        // Links go before nodes, since deleting the nodes first would take the links along and
        // leave nothing for the link call. With the deferred mask the nodes are deleted while
        // their links are still dying.
        FDeleteLink(links);
        FDeleteNode(nodes);
        EXPECT_EQ(FErrorCode, 0);
        for (void* p : {a, b, l, m})
            EXPECT_TRUE(mask == 0 ? Gone(p) : IsObjectAbsent(p)) << mask;
        win::Pump();
        DeleteAllEvents();
        // The two groups were made after the starting count, so they have to be removed before it
        // can be compared.
        RecDeleteCLASSE(nodes);
        RecDeleteCLASSE(links);
        EXPECT_EQ(Live(), start) << mask;
        EXPECT_EQ(VerifyStore({}), "");
    }
}

TEST_F(DeleteTest, PredefinedNodeGroupDeletesEveryNode) {
    BuildStar();
    FDeleteNode(FDefaultNodeGroup);
    EXPECT_EQ(FErrorCode, 0);
    // The call reaches the outer nodes as well as the hub, and the links go with their ends.
    EXPECT_EQ(RecFirstOfType(T_NOEUD), nullptr);
    EXPECT_EQ(RecFirstOfType(T_ARC), nullptr);
}

TEST_F(DeleteTest, BadInputIsRefusedWithItsCodeAndChangesNothing) {
    BuildStar();
    Record* linkGroup = Group(T_ARC);
    Record* nodeGroup = Group(T_NOEUD);
    Record* compaction = R(Node(u"C"));
    RecInsertMember(R_NOEUD_NOEUD, compaction, R(c_));
    Record* usedPort = Port(b_, 2027, 3);
    // Puts the port in use: in_ starts at b_, and its origin port number 3 matches the number
    // given to the port on b_.
    RecSetInt(R(in_), A_ARC_PORIG, 3);

    struct Case {
        const char* what;
        void (*call)(void*);
        void* arg;
        int code;
    };
    const Case cases[] = {
        {"node: a link", FDeleteNode, out_, FERR_NO_SUCH_OBJECT_OR_GROUP},
        {"node: a link group", FDeleteNode, linkGroup, FERR_GROUP_TYPE},
        {"node: a compaction node", FDeleteNode, compaction, FERR_COMPACTION_NODE_DELETION},
        {"node: no record", FDeleteNode, &before_, FERR_NO_SUCH_OBJECT_OR_GROUP},
        {"link: a node", FDeleteLink, hub_, FERR_NO_SUCH_OBJECT_OR_GROUP},
        {"link: a node group", FDeleteLink, nodeGroup, FERR_GROUP_TYPE},
        {"link: null", FDeleteLink, nullptr, FERR_NO_SUCH_OBJECT_OR_GROUP},
        {"trunk: a node group", FDeleteTrunk, nodeGroup, FERR_NO_SUCH_TRUNK},
        {"trunk: a link", FDeleteTrunk, out_, FERR_NO_SUCH_TRUNK},
        {"port: a node", FDeletePort, hub_, FERR_NO_SUCH_OBJECT},
        {"port: in use by a link end", FDeletePort, usedPort, FERR_DELETION},
    };
    // One count serves for the whole table, because no refused call may add or remove a record.
    const std::size_t live = Live();
    for (const Case& c : cases) {
        c.call(c.arg);
        EXPECT_EQ(FErrorCode, c.code) << c.what;
        EXPECT_EQ(Live(), live) << c.what;
    }
    EXPECT_EQ(VerifyStore({}), "");

    // Without argument checking the port in use is deleted all the same.
    SetArgumentChecking(0);
    FDeletePort(usedPort);
    SetArgumentChecking(1);
    EXPECT_TRUE(Gone(usedPort));
}

TEST_F(DeleteTest, PortWithoutCurrentNetIsRefused) {
    BuildStar();
    // Clears the current net internally; the port itself stays valid, so the refusal is due to the
    // net alone. The same call succeeds once the net is set again.
    SetCurrentNet(nullptr);
    FDeletePort(port_);
    EXPECT_EQ(FErrorCode, FERR_NO_SUCH_NETWORK); // after FERR_NO_ACTIVE_NETWORK
    EXPECT_FALSE(Gone(port_));
    FSetCurrentNet(net_);
    FDeletePort(port_);
    EXPECT_TRUE(Gone(port_));
}

TEST_F(DeleteTest, ClosingTheEngineAfterDeferredDeletionsLeavesNothing) {
    BuildStar();
    SetEventMask(64);
    FDeleteNode(hub_);
    // Closes with the notifications still unpumped, so the pending records must go with the
    // engine. TearDown closes only an engine that is still open, so this early close is allowed.
    FCloseVesk();
    EXPECT_EQ(RecFirstOfType(T_NOEUD), nullptr);
}

} // namespace
} // namespace vesk::testing
