/*
 * Exercises attaching, changing and loosening a link's origin and extremity through FConnectLink
 * and FChangeLinkEndpoint. Tests build links on two nodes supplied by the fixture, often with one
 * end left loose, and write folds, bindings or sublink membership straight into the record store.
 * After a call they read FErrorCode, then the owner relations and port attributes of the link
 * record, since those show whether the end really moved. A refused call has to leave the link as
 * it was, which lets several tests reuse one link for many bad calls.
 */
#include <gtest/gtest.h>

#include <string>

#include "edit_delete_support.h"
#include "graph/links/link_ends.h"
#include "store/call_frame.h"

namespace vesk::testing {
namespace {

// EditTest::SetUp() runs first, and the two nodes are created on top of what it prepares. a_ sits
// at (1, 2), which the offset test relies on for its arithmetic.
class LinkEndTest : public EditTest {
  protected:
    void SetUp() override {
        EditTest::SetUp();
        a_ = Node(u"a", 1, 2);
        b_ = Node(u"b", 100);
    }
    // An end is attached when the link record is a member of a node's R_NOEUD_ARC_ORIG or
    // R_NOEUD_ARC_EXT set, so the owner is the node and null means a loose end.
    static Record* Origin(void* l) { return RecGetOwner(R_NOEUD_ARC_ORIG, R(l)); }
    static Record* Extremity(void* l) { return RecGetOwner(R_NOEUD_ARC_EXT, R(l)); }
    void *a_, *b_;
};

// How the node being attached, the node at the other end and the link are folded.
enum Fold { kNone, kInC, kInC2, kInCompactionLink };

// One rule: `node` is the fold of the node to be attached at the origin, `other` that of the node
// already at the extremity. `other` has no effect when otherEnd is false, and an error of 0 means
// the attachment must succeed.
struct RuleCase {
    const char* what;
    Fold node;
    bool otherEnd;
    Fold other;
    bool linkFolded; // into a compaction link
    int error;
};

TEST_F(LinkEndTest, EndRulesOfConnectAndChangeEndpoint) {
    const RuleCase cases[] = {
        {"plain nodes", kNone, true, kNone, false, 0},
        {"loose other end, plain node", kNone, false, kNone, false, 0},
        {"loose other end, folded node", kInC, false, kNone, false, FERR_NODE_COMPACTED},
        {"loose other end, folded link", kNone, false, kNone, true, FERR_LINK_COMPACTED},
        {"folded node, plain other", kInC, true, kNone, false, FERR_NODE_COMPACTED},
        {"two compactions", kInC, true, kInC2, false, FERR_NODE_COMPACTED},
        {"plain node, folded other", kNone, true, kInC, false, FERR_NODE_NOT_COMPACTED},
        {"same compaction node", kInC, true, kInC, false, 0},
        {"same compaction link, link not folded", kInCompactionLink, true, kInCompactionLink, false,
         FERR_LINK_NOT_COMPACTED},
    };
    for (const RuleCase& c : cases) {
        // Both calls must obey the same rules. New nodes, links and compactions are made for each
        // round, so an end attached or a fold made in one round cannot influence the next.
        for (bool connect : {true, false}) {
            void* node = Node(u"n");
            void* other = c.otherEnd ? Node(u"o") : nullptr;
            // Only the extremity is given, so the origin stays free for the call under test.
            // Folding comes afterwards, so the link is created while its node is still plain.
            void* link = FCreateLink(FExtremityNode, other, 0);
            Record* compaction = R(Node(u"C"));
            Record* compaction2 = R(Node(u"C2"));
            Record* folding = R(Link(nullptr, nullptr));
            auto fold = [&](void* n, Fold f) {
                if (f == kInC) RecInsertMember(R_NOEUD_NOEUD, compaction, R(n));
                if (f == kInC2) RecInsertMember(R_NOEUD_NOEUD, compaction2, R(n));
                if (f == kInCompactionLink) RecInsertMember(R_ARC_NOEUD, folding, R(n));
            };
            fold(node, c.node);
            if (other != nullptr) fold(other, c.other);
            if (c.linkFolded) RecInsertMember(R_ARC_ARC_FOLDED, folding, R(link));

            if (connect)
                FConnectLink(link, node, kOriginEnd, 0);
            else
                FChangeLinkEndpoint(link, F_ORIGIN, FNode, node, 0);
            EXPECT_EQ(FErrorCode, c.error) << c.what << (connect ? " (connect)" : " (change)");
            // For "plain node, folded other", n is in no compaction while o is in C, so the call
            // gives FERR_NODE_NOT_COMPACTED and the origin stays null. With both in C the error is
            // 0 and n owns the origin.
            EXPECT_EQ(Origin(link), c.error == 0 ? R(node) : nullptr) << c.what;
        }
    }
}

TEST_F(LinkEndTest, ConnectRefusesBadArguments) {
    // The extremity is taken by b_ and the origin is free, so the table can provoke "already
    // connected" at one end and the other refusals at the open one.
    void* loose = FCreateLink(FExtremityNode, b_, 0);
    struct Case {
        const char* what;
        void* link;
        void* node;
        int end;
        int port;
        int error;
    };
    const Case cases[] = {
        {"end already connected", loose, a_, kExtremityEnd, 0, FERR_ENDPOINT_CONNECTED},
        {"no such end", loose, a_, 2046, 0, FERR_NO_SUCH_ENDPOINT},
        {"not a node", loose, loose, kOriginEnd, 0, FERR_NO_SUCH_NODE},
        {"not a link", a_, a_, kOriginEnd, 0, FERR_NO_SUCH_LINK},
        {"no such port", loose, a_, kOriginEnd, 3, FERR_LINK_PORT_NUMBER},
    };
    for (const Case& c : cases) {
        FConnectLink(c.link, c.node, c.end, c.port);
        EXPECT_EQ(FErrorCode, c.error) << c.what;
        // This also protects the following cases: if a refused call attached the origin, they
        // would no longer start from a loose end.
        EXPECT_EQ(Origin(loose), nullptr) << c.what;
    }
    // Port 3 was refused in the table because a_ had no such port. Once it is added, the same
    // arguments succeed and the number is stored on the link.
    Port(a_, 2027, 3);
    FConnectLink(loose, a_, kOriginEnd, 3);
    EXPECT_EQ(FErrorCode, 0);
    EXPECT_EQ(Origin(loose), R(a_));
    EXPECT_EQ(RecGetInt(R(loose), A_ARC_PORIG), 3);
}

TEST_F(LinkEndTest, AnEndNeverJoinsANodeOfAnotherNet) {
    void* loose = FCreateLink(FExtremityNode, b_, 0);
    void* other = FCreateNet(FObjectName, u"other", 0);
    // Node and FCreateLink take no net argument here, so the current net is switched to make the
    // stranger and its link belong to `other`.
    FSetCurrentNet(other);
    void* stranger = Node(u"s");
    void* strangersLink = FCreateLink(FExtremityNode, stranger, 0);
    // Both nodes get port 3, so a missing port cannot be the reason why the connect call leaves
    // the link alone.
    Port(stranger, 2027, 3);
    Port(a_, 2027, 3);
    const struct {
        const char* what;
        void* link;
        void* node;
    } cases[] = {
        {"a node of another net", loose, stranger},
        {"a link of another net", strangersLink, a_},
    };
    for (const auto& c : cases) {
        for (bool connect : {true, false}) {
            // Switching argument checking off silences only the error code: the end must still
            // stay loose in both settings.
            for (int checking : {1, 0}) {
                SCOPED_TRACE(std::string(c.what) + (connect ? ", connect" : ", change") +
                             (checking ? ", checking on" : ", checking off"));
                // A port number no call here would give, so that a partial change shows.
                RecSetInt(R(c.link), A_ARC_PORIG, 5);
                // The checked round leaves an error code behind. Clearing it here keeps the 0
                // expected with checking off from depending on whether the call resets it.
                FErrorCode = 0;
                SetArgumentChecking(checking);
                if (connect)
                    FConnectLink(c.link, c.node, kOriginEnd, 3);
                else
                    FChangeLinkEndpoint(c.link, F_ORIGIN, FNode, c.node, 0);
                SetArgumentChecking(1);
                EXPECT_EQ(FErrorCode, checking ? FERR_NODES_IN_DIFFERENT_NETWORKS : 0);
                EXPECT_EQ(Origin(c.link), nullptr);
                // The relation is also read from the node's side, so a link entered in the node's
                // set would be noticed.
                EXPECT_EQ(FirstMemberOrNull(R_NOEUD_ARC_ORIG, R(c.node)), nullptr);
                EXPECT_EQ(RecGetInt(R(c.link), A_ARC_PORIG), 5);
            }
        }
    }
    // The link's own net counts, not the current one.
    FConnectLink(loose, a_, kOriginEnd, 0);
    EXPECT_EQ(FErrorCode, 0);
    EXPECT_EQ(Origin(loose), R(a_));
    // The mirror case: the current net is now net_, while strangersLink and its node both live in
    // the other one.
    FSetCurrentNet(net_);
    FChangeLinkEndpoint(strangersLink, F_ORIGIN, FNode, stranger, 0);
    EXPECT_EQ(FErrorCode, 0);
    EXPECT_EQ(Origin(strangersLink), R(stranger));
}

TEST_F(LinkEndTest, ChangeEndpointRefusesBadArguments) {
    void* link = Link(a_, b_);
    void* rep = Link(a_, b_);
    void* represented = Link(a_, b_);
    // `rep` owns `represented` in this relation, and each side is refused with its own error: the
    // owner as a compaction link, the member as a compacted one.
    RecInsertMember(R_ARC_ARC_NODECOMP, R(rep), R(represented));
    void* loose = FCreateLink(FExtremityNode, b_, 0);
    void* parent = Link(a_, b_);
    void* sub = Link(a_, b_);
    // Membership in a TRONCON record of `parent` makes `sub` a sublink, whose ends may not go to a
    // node that is not on the parent, such as "elsewhere".
    RecInsertMember(R_TRONCON_ARC, RecCreateTRONCON(R(parent)), R(sub));

    FChangeLinkEndpoint(link, 2045, FPortNumber, 1, 0);
    EXPECT_EQ(FErrorCode, FERR_NO_SUCH_ENDPOINT);
    FChangeLinkEndpoint(rep, F_ORIGIN, FPortNumber, 1, 0);
    EXPECT_EQ(FErrorCode, FERR_COMPACTION_LINK);
    FChangeLinkEndpoint(represented, F_ORIGIN, FPortNumber, 1, 0);
    EXPECT_EQ(FErrorCode, FERR_LINK_COMPACTED);
    FChangeLinkEndpoint(link, F_ORIGIN, FLineColor, 3, 0);
    EXPECT_EQ(FErrorCode, FERR_NO_ENDPOINT);
    FChangeLinkEndpoint(link, F_ORIGIN, FNode, link, 0);
    EXPECT_EQ(FErrorCode, FERR_NO_SUCH_NODE);
    FChangeLinkEndpoint(sub, F_ORIGIN, FNode, Node(u"elsewhere"), 0);
    EXPECT_EQ(FErrorCode, FERR_NOT_NODE_ON_LINK);
    // An offset has no node to be measured from at a loose end.
    FChangeLinkEndpoint(loose, F_ORIGIN, FPoint, 1.0, 1.0, 0);
    EXPECT_EQ(FErrorCode, FERR_NO_SUCH_ENDPOINT);
    // Port 0 is the value the links started with. The refused calls asked for port 1 or an offset,
    // so a partial write would show here.
    for (void* l : {link, rep, represented, loose})
        EXPECT_EQ(RecGetInt(R(l), A_ARC_PORIG), 0);
    EXPECT_EQ(Origin(sub), R(a_));

    // The parent's own end node is accepted for a sublink.
    FChangeLinkEndpoint(sub, F_ORIGIN, FNode, b_, 0);
    EXPECT_EQ(FErrorCode, 0);
    EXPECT_EQ(Origin(sub), R(b_));
}

TEST_F(LinkEndTest, PointOffsetIsMeasuredFromEachBoundLinksOwnNode) {
    void* link = Link(a_, b_);
    void* c = Node(u"c", 10, 20);
    void* bound = Link(c, b_);
    // `bound` joins the reference link's set, so a change made to `link` is carried over to it.
    // The two have different origin nodes, which makes the offsets differ.
    RecInsertMember(R_OBJAPP_OBJAPP, Common(link), Common(bound));
    FChangeLinkEndpoint(link, F_ORIGIN, FPoint, 5.0, 5.0, 0);
    EXPECT_EQ(FErrorCode, 0);
    // The point (5, 5) is stored relative to the origin node: from a_ at (1, 2) it gives (4, 3),
    // from c at (10, 20) it gives (-5, -15). Port -1 marks an end placed by offset.
    for (auto [l, x, y] : {std::tuple{link, 4.0, 3.0}, std::tuple{bound, -5.0, -15.0}}) {
        EXPECT_EQ(RecGetInt(R(l), A_ARC_PORIG), -1);
        EXPECT_EQ(RecGetDouble(R(l), A_ARC_XORIG), x);
        EXPECT_EQ(RecGetDouble(R(l), A_ARC_YORIG), y);
    }
}

TEST_F(LinkEndTest, NullNodeLoosensTheEndKeepsItsPortAndDropsReroutersThere) {
    void* link = Link(a_, b_);
    RecSetInt(R(link), A_ARC_PEXT, 4);
    Record* rerouterCommon = RecCreateOBJAPP(net_);
    RecSetInt(rerouterCommon, A_OBJAPP_TYPEAPP, T_INDIC);
    // One rerouter is tied to the link at b_ and a second at a_, so the test can tell removal at
    // the loosened end from removal of both.
    Record* atB = RecCreateINDIC(rerouterCommon, R(b_), R(link), nullptr);
    Record* otherCommon = RecCreateOBJAPP(net_);
    RecSetInt(otherCommon, A_OBJAPP_TYPEAPP, T_INDIC);
    Record* atA = RecCreateINDIC(otherCommon, R(a_), R(link), nullptr);

    FChangeLinkEndpoint(link, F_EXTREMITY, FNode, nullptr, 0);
    EXPECT_EQ(FErrorCode, 0);
    EXPECT_EQ(Extremity(link), nullptr);
    EXPECT_EQ(FirstMemberOrNull(R_NOEUD_ARC_EXT, R(b_)), nullptr);
    EXPECT_EQ(RecGetInt(R(link), A_ARC_PEXT), 4);
    EXPECT_TRUE(Gone(atB));
    EXPECT_FALSE(Gone(atA));

    // The port number 4 outlived the loosening, but reconnecting stores the port given with the
    // call, so it becomes 0.
    FConnectLink(link, a_, kExtremityEnd, 0);
    EXPECT_EQ(FErrorCode, 0);
    EXPECT_EQ(Extremity(link), R(a_));
    EXPECT_EQ(RecGetInt(R(link), A_ARC_PEXT), 0);
}

} // namespace
} // namespace vesk::testing
