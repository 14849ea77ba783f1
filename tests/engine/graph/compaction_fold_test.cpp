/*
 * Checks folding and unfolding in a net: compaction nodes that stand for several nodes, compaction
 * links that stand for a chain, and folded subnets. Folded objects are hidden, and a link that
 * crosses a fold's border is owned by a representative link, which can itself be represented when
 * folds nest. Most tests take State() before a fold, check statuses, ends and relations while it
 * stands, then unfold and require the same string back. The variable argument lists end with kEnd,
 * and FLinkAttributes separates the node's part from that of its links.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "edit_delete_support.h"
#include "graph/compaction/compaction.h"
#include "graph/graphic_status.h"
#include "graph/subnets/subnet_membership.h"
#include "store/list_registry.h"
#include "vesk/vesk.h"

namespace vesk::testing {
namespace {

constexpr int kEnd = 0;

// Nodes a, b, x, y; links a→b, a→x, x→b, b→y and a loose link from a; the net is shown in a
// second space too.
class CompactionTest : public EditTest {
  protected:
    void SetUp() override {
        EditTest::SetUp();
        Record* second = RecCreateESPACE();
        RecSetDouble(second, A_ESPACE_ZOOML, 1.0);
        RecCreateRESESP(net_, second);
        a_ = Node(u"a");
        b_ = Node(u"b", 10);
        x_ = Node(u"x", 20);
        y_ = Node(u"y", 30);
        ab_ = Link(a_, b_);
        ax_ = Link(a_, x_);
        xb_ = Link(x_, b_);
        by_ = Link(b_, y_);
        loose_ = FCreateLink(FOriginNode, a_, 0);
        ASSERT_EQ(FErrorCode, 0);
    }

    // Records each list in lists_, so a test can build one inside a call and leave its deletion to
    // TearDown.
    FObjectList* List(std::initializer_list<void*> objects) {
        FObjectList* list = FCreateList();
        for (void* o : objects)
            FInsertObjectInList(o, list, 0);
        lists_.push_back(list);
        return list;
    }
    void TearDown() override {
        for (FObjectList* l : lists_)
            FDeleteList(l);
        EditTest::TearDown();
    }

    // Every graphic status of every object of the net and every folding relation, in store
    // order: what a fold and its unfold must give back.
    std::string State() {
        // For each object: its type, one digit per graphic status, then + or - for each relation
        // that could own it. A node with a single graphic of status 5, owned through
        // R_NOEUD_NOEUD, ends in 5+-; a link gets three signs. Colours and subnet membership are
        // not recorded.
        std::string out;
        for (Record* c = RecLastMember(R_RESEAU_OBJAPP, net_); c != nullptr && c != net_;
             c = RecPrevMember(R_RESEAU_OBJAPP, c)) {
            out += std::to_string(RecGetInt(c, A_OBJAPP_TYPEAPP)) + ":";
            // The specific record can be null, so the relation checks test it before reading its
            // tag.
            Record* o = GetObjectSpecificRecord(c);
            for (Record* g : Graphics(o))
                out += std::to_string(GetGraphicStatus(g));
            if (o != nullptr && o->tag == T_NOEUD)
                for (int rel : {R_NOEUD_NOEUD, R_ARC_NOEUD})
                    out += RecGetOwner(rel, o) != nullptr ? "+" : "-";
            if (o != nullptr && o->tag == T_ARC)
                for (int rel : {R_ARC_ARC_NODECOMP, R_ARC_ARC_SUBNETCOMP, R_ARC_ARC_FOLDED})
                    out += RecGetOwner(rel, o) != nullptr ? "+" : "-";
            out += " ";
        }
        return out;
    }

    static int Status(void* object) { return GetGraphicStatus(Graphics(object).front()); }
    // The representative owns the link it stands for, so the lookup is for an owner; null means
    // the link is not represented through that relation.
    static Record* Rep(void* link, int rel = R_ARC_ARC_NODECOMP) {
        return RecGetOwner(rel, R(link));
    }
    static Record* Origin(Record* link) { return RecGetOwner(R_NOEUD_ARC_ORIG, link); }
    static Record* Extremity(Record* link) { return RecGetOwner(R_NOEUD_ARC_EXT, link); }
    // -1 stands for no entry of that code, which lets a test require that an attribute was not
    // set.
    static int IntEntry(void* object, int code) {
        const auto e = Entries(Graphics(object).front(), code);
        return e.empty() ? -1 : RecGetInt(e.front(), A_EFFDIR_VALINT);
    }
    static double DoubleEntry(void* object, int code) {
        const auto e = Entries(Graphics(object).front(), code);
        return e.empty() ? -1 : RecGetDouble(e.front(), A_EFFDIR_VALFLOAT);
    }
    // A link joining the node to itself would be listed twice, once for each end relation.
    static std::vector<Record*> LinksAt(void* node) {
        std::vector<Record*> out;
        for (int rel : {R_NOEUD_ARC_ORIG, R_NOEUD_ARC_EXT})
            ForEachMember(rel, R(node), [&](Record* l) { out.push_back(l); });
        return out;
    }

    void *a_, *b_, *x_, *y_, *ab_, *ax_, *xb_, *by_, *loose_;
    std::vector<FObjectList*> lists_;
};

TEST_F(CompactionTest, HidingAndShowingFollowTheStatusTable) {
    struct Row {
        int before, hidden, shown;
    };
    // Status 2 hides to 5 and comes back as 2; 0 hides to 1 and comes back as 0, so the hidden
    // status remembers the way back. 3 and 6 are not remembered and return as 0, 4 is left alone,
    // and hiding a hidden graphic has no further effect.
    const Row rows[] = {{0, 1, 0}, {1, 1, 0}, {2, 5, 2}, {3, 1, 0},
                        {4, 4, 4}, {5, 5, 2}, {6, 1, 0}};
    Record* flag = Flag(a_);
    // The flag needs a graphic of its own here, because the loops and Status() take front() of the
    // graphics.
    RecCreateOBJGRAPH(Common(flag), GetDefaultSpace());
    Record* pole = FirstMemberOrNull(R_DRAPEAU_HAMPE, flag);
    Record* port = Port(a_, T_POINTOBJET, 1);
    RecInsertMember(R_NOEUD_HAMPE, R(a_), pole);
    // Marked visible, because showing passes over an object whose visibility is 0, as the end of
    // this test checks for a.
    for (Record* o : {flag, pole, port})
        RecSetInt(Common(o), A_OBJAPP_VISIB, 1);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.before);
        for (void* o :
             {a_, static_cast<void*>(flag), static_cast<void*>(pole), static_cast<void*>(port)})
            RecSetInt(Graphics(o).front(), A_OBJGRAPH_STATUT, row.before);
        // Just a is passed; the flag, its pole and the port must follow it.
        SetObjectGraphicsVisible(Common(a_), 0);
        for (void* o :
             {a_, static_cast<void*>(flag), static_cast<void*>(pole), static_cast<void*>(port)})
            EXPECT_EQ(Status(o), row.hidden);
        SetObjectGraphicsVisible(Common(a_), 1);
        for (void* o :
             {a_, static_cast<void*>(flag), static_cast<void*>(pole), static_cast<void*>(port)})
            EXPECT_EQ(Status(o), row.shown);
    }
    // Something that is not drawn as itself is not shown, and neither is what hangs on it.
    SetObjectGraphicsVisible(Common(a_), 0);
    // The last row left status 0, so the hiding gave 1, and 1 is what must remain once the node is
    // marked invisible.
    RecSetInt(Common(a_), A_OBJAPP_VISIB, 0);
    SetObjectGraphicsVisible(Common(a_), 1);
    EXPECT_EQ(Status(a_), 1);
    EXPECT_EQ(Status(flag), 1);
    RecSetInt(Common(a_), A_OBJAPP_VISIB, 1);
}

TEST_F(CompactionTest, ACompactionNodeStandsForItsNodesAndUnfoldsToWhatWasThere) {
    // Drawn graphics, new ones, and an invisible node that stays hidden when unfolded.
    RecSetInt(Graphics(a_).front(), A_OBJGRAPH_STATUT, 0);
    RecSetInt(Graphics(ax_).front(), A_OBJGRAPH_STATUT, 0);
    RecSetInt(Common(b_), A_OBJAPP_VISIB, 0);
    for (Record* g : Graphics(b_))
        RecSetInt(g, A_OBJGRAPH_STATUT, 5);
    for (const int mask : {0, 0x20}) {
        SCOPED_TRACE(mask);
        const std::string before = State();
        const std::size_t live = Live();
        SetEventMask(mask);
        const auto mark = Mark();
        Record* c = R(FCreateCompactionNode(5, 5, List({a_, b_}), FLineWidth, 2.5, FLineColor, 1,
                                            FLinkAttributes, FLineWidth, 3.5, FLineColor, 2, kEnd));
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(FErrorCode, 0);
        // a and ax were at status 0 and hide to 1; the others were at 2, or already at 5 like b,
        // and end at 5.
        EXPECT_EQ((std::vector<int>{Status(a_), Status(b_), Status(ab_), Status(ax_), Status(xb_),
                                    Status(by_), Status(loose_)}),
                  (std::vector<int>{1, 5, 5, 1, 5, 5, 5}));
        EXPECT_EQ(Status(x_), 2);
        // Each link that leaves the fold is represented in its own direction.
        ASSERT_NE(Rep(ax_), nullptr);
        EXPECT_EQ(Origin(Rep(ax_)), c);
        EXPECT_EQ(Extremity(Rep(ax_)), R(x_));
        EXPECT_EQ(Origin(Rep(xb_)), R(x_));
        EXPECT_EQ(Extremity(Rep(xb_)), c);
        EXPECT_EQ(Origin(Rep(by_)), c);
        // a→b lies wholly inside and the loose link leads to no outside node, so both are hidden
        // without a representative.
        EXPECT_EQ(Rep(ab_), nullptr);
        EXPECT_EQ(Rep(loose_), nullptr);
        EXPECT_EQ(LinksAt(c).size(), 3U);
        // The divider splits the list: the node's part, then its links'.
        EXPECT_EQ(IntEntry(c, FLineColor), 1);
        EXPECT_EQ(DoubleEntry(c, FLineWidth), 2.5);
        for (Record* rep : LinksAt(c)) {
            EXPECT_EQ(IntEntry(rep, FLineColor), 2);
            EXPECT_EQ(DoubleEntry(rep, FLineWidth), 3.5);
            EXPECT_EQ(Status(rep), 2);
            EXPECT_EQ(FIsCompactionObject(rep), 1);
        }
        if (mask != 0) {
            const auto events = EventsSince(mark);
            int created = 0;
            for (const auto& e : events)
                created += e.code == 33 ? 1 : 0;
            // One event 33 for each of the three representatives, all after the node's own 35.
            EXPECT_EQ(created, 3);
            EXPECT_EQ(events.front().code, 35);
        }
        EXPECT_EQ(FIsCompactionObject(c), 1);
        EXPECT_EQ(FIsCompactionObject(a_), 0);
        // The query lists the folded nodes and not the links hidden with them.
        EXPECT_EQ(Take(FGetCompactedObjects(c)), (std::vector<void*>{a_, b_}));
        EXPECT_EQ(VerifyStore({}), "");

        // With no other fold beside it no new link is needed, so the colour passed here has
        // nothing to go to.
        FDeleteCompactionNode(c, FLineColor, 4, kEnd);
        EXPECT_EQ(FErrorCode, 0);
        win::Pump();
        SetEventMask(0);
        EXPECT_TRUE(Gone(c));
        EXPECT_EQ(State(), before);
        if (mask == 0) {
            EXPECT_EQ(Live(), live);
        }
        EXPECT_EQ(VerifyStore({}), "");
    }
}

TEST_F(CompactionTest, ACompactionLinkFoldsAChainAndGivesItBack) {
    void* n = Node(u"n", 40);
    void* m = Node(u"m", 50);
    void* an = Link(a_, n);
    void* nm = Link(n, m);
    void* my = Link(m, y_);
    const std::string before = State();
    const std::size_t live = Live();
    // Each code expected below lies just above its mask bit: 34 is 0x20 + 2, 133 is 0x80 + 5, and
    // 1029 and 1025 are 0x400 + 5 and 0x400 + 1.
    SetEventMask(0x20 | 0x80 | 0x400);
    const auto mark = Mark();
    Record* k = R(FCreateCompactionLink(a_, y_, List({n, m}), FExtremityPortNumber, 2, FLineColor,
                                        3, FLinkPoint, 1.0, 2.0, FPatternModel, a_, kEnd));
    ASSERT_NE(k, nullptr);
    // Saved at once, because the calls before the comparison can set FErrorCode again.
    const int error = FErrorCode;
    // Created, its port, its point, then what the list set.
    const auto codes = Codes(EventsSince(mark));
    ASSERT_GE(codes.size(), 4U);
    EXPECT_EQ(std::vector<int>(codes.begin(), codes.begin() + 3),
              (std::vector<int>{34, 1029, 1025}));
    EXPECT_EQ(codes.back(), 133);
    SetEventMask(0);
    win::Pump();
    DeleteAllEvents(); // the last one dispatched is kept for its procedures
    EXPECT_EQ(RecGetInt(k, A_ARC_PEXT), 2);
    // A faulty entry is reported and left out; the link exists all the same.
    EXPECT_EQ(error, 410);
    EXPECT_EQ(Origin(k), R(a_));
    EXPECT_EQ(Extremity(k), R(y_));
    EXPECT_EQ(RecGetInt(k, A_ARC_NBPOINTS), 1);
    EXPECT_EQ(IntEntry(k, FLineColor), 3);
    // The loose link of a goes with the chain.
    for (void* o : {n, m, an, nm, my, loose_})
        EXPECT_EQ(Status(o), 5);
    EXPECT_EQ(Status(ab_), 2);
    EXPECT_EQ(FGetCompactionLink(an), k);
    EXPECT_EQ(FGetCompactionLink(ab_), nullptr);
    EXPECT_EQ(FIsCompactionObject(k), 1);
    // Links first, then nodes, each in the order they were folded.
    const std::vector<void*> folded = Take(FGetCompactedObjects(k));
    // The six are the links an, nm, my and the loose one, then n and m; a→b starts at the same
    // node but lies outside the chain, so it is not among them.
    ASSERT_EQ(folded.size(), 6U);
    EXPECT_EQ(std::vector<void*>(folded.begin() + 4, folded.end()), (std::vector<void*>{n, m}));
    // Of the four folded links this returns the last one in the list.
    EXPECT_EQ(FGetCompactedLink(k), folded[3]);
    EXPECT_EQ(GetCompactingObject(R(n)), k);
    EXPECT_EQ(GetCompactingObject(R(nm)), k);

    FDeleteCompactionLink(k);
    EXPECT_EQ(FErrorCode, 0);
    EXPECT_TRUE(Gone(k));
    EXPECT_EQ(State(), before);
    EXPECT_EQ(Live(), live);
}

TEST_F(CompactionTest, NestedCompactionNodesUnfoldInEitherOrder) {
    const std::string original = State();
    Record* c1 = R(FCreateCompactionNode(0, 0, List({a_, b_}), kEnd));
    ASSERT_NE(c1, nullptr);
    const std::string afterFirst = State();
    Record* c2 = R(FCreateCompactionNode(0, 0, List({c1, x_}), kEnd));
    ASSERT_NE(c2, nullptr);
    EXPECT_EQ(FErrorCode, 0);
    // Only the link to y leaves the outer fold: its representative is represented again.
    ASSERT_EQ(LinksAt(c2).size(), 1U);
    // b→y is owned by c1→y, which in turn is owned by c2→y, so Rep has to be applied twice to
    // reach the outer link.
    EXPECT_EQ(Rep(Rep(by_)), LinksAt(c2).front());
    EXPECT_EQ(GetCompactingObject(c1), c2);

    // The outer one first: the inner fold is as it was.
    FDeleteCompactionNode(c2, kEnd);
    EXPECT_EQ(State(), afterFirst);
    FDeleteCompactionNode(c1, kEnd);
    EXPECT_EQ(State(), original);

    // The inner one first: its nodes move to the outer fold and stay represented there.
    c1 = R(FCreateCompactionNode(0, 0, List({a_, b_}), kEnd));
    c2 = R(FCreateCompactionNode(0, 0, List({c1, x_}), kEnd));
    // Kept so that the check below can tell the same link from a new one: b→y must then hang on it
    // directly, without c1→y between.
    Record* outerRep = LinksAt(c2).front();
    FDeleteCompactionNode(c1, kEnd);
    EXPECT_EQ(FErrorCode, 0);
    EXPECT_TRUE(Gone(c1));
    // x was there all along; the released nodes are appended after it in place of c1.
    EXPECT_EQ(Take(FGetCompactedObjects(c2)), (std::vector<void*>{x_, a_, b_}));
    EXPECT_EQ(Rep(by_), outerRep);
    for (void* o : {a_, b_, ab_, ax_, xb_, by_})
        EXPECT_NE(Status(o), 2);
    EXPECT_EQ(VerifyStore({}), "");
    FDeleteCompactionNode(c2, kEnd);
    EXPECT_EQ(State(), original);
}

// Unfolding next to another fold, whichever was made first: the links into it are represented
// from the released nodes, by new links (which take the call's attributes) where the unfolded
// node's own links stood for them.
TEST_F(CompactionTest, UnfoldingBesideAnotherFoldRepresentsTheLinksIntoIt) {
    for (const bool unfoldedFirst : {true, false}) {
        SCOPED_TRACE(unfoldedFirst ? "the unfolded node made first" : "the other made first");
        const std::string original = State();
        Record* c = nullptr;
        Record* other = nullptr;
        if (unfoldedFirst) c = R(FCreateCompactionNode(0, 0, List({a_, b_}), kEnd));
        other = R(FCreateCompactionNode(0, 0, List({x_, y_}), kEnd));
        if (!unfoldedFirst) c = R(FCreateCompactionNode(0, 0, List({a_, b_}), kEnd));
        ASSERT_NE(c, nullptr);
        ASSERT_NE(other, nullptr);
        // Switched on after both folds are made, so the links they create are not counted.
        SetEventMask(0x20);
        const auto mark = Mark();
        FDeleteCompactionNode(c, FLineColor, 9, kEnd);
        EXPECT_EQ(FErrorCode, 0);
        const auto codes = Codes(EventsSince(mark));
        SetEventMask(0);
        win::Pump();
        EXPECT_TRUE(Gone(c));
        struct Row {
            const char* what;
            void* link;
            void* origin;
            void* extremity;
        };
        const Row rows[] = {
            {"a→x", ax_, a_, other}, {"x→b", xb_, other, b_}, {"b→y", by_, b_, other}};
        for (const Row& row : rows) {
            SCOPED_TRACE(row.what);
            Record* rep = Rep(row.link);
            ASSERT_NE(rep, nullptr);
            EXPECT_EQ(Origin(rep), R(row.origin));
            EXPECT_EQ(Extremity(rep), R(row.extremity));
            // Made first, c had its own links to x and y, and the other fold represented those;
            // they go with c, so three new links take the colour 9. Made second, c represented
            // links that already joined a and b to the other fold, and these are simply shown
            // again, without an entry (-1).
            EXPECT_EQ(IntEntry(rep, FLineColor), unfoldedFirst ? 9 : -1);
            EXPECT_NE(Status(rep), 5);
            EXPECT_EQ(Status(row.link), 5);
        }
        EXPECT_EQ(std::count(codes.begin(), codes.end(), 33), unfoldedFirst ? 3 : 0);
        EXPECT_EQ(Status(ab_), 2);
        EXPECT_EQ(VerifyStore({}), "");
        FDeleteCompactionNode(other, kEnd);
        EXPECT_EQ(State(), original);
    }
}

// Deleting the last node of a fold dissolves it; the links that takes are made in the fold's
// net whatever net is current.
TEST_F(CompactionTest, DeletingTheLastFoldedNodeDissolvesTheFoldInItsNet) {
    Record* c = R(FCreateCompactionNode(0, 0, List({a_, b_}), kEnd));
    Record* other = R(FCreateCompactionNode(0, 0, List({x_, y_}), kEnd));
    ASSERT_NE(other, nullptr);
    SetCurrentNet(nullptr);
    FDeleteNode(b_);
    FDeleteNode(a_);
    EXPECT_EQ(FErrorCode, 0);
    EXPECT_TRUE(Gone(c));
    // a→x, x→b and b→y went with their nodes, so no representative may be left on the other fold.
    EXPECT_TRUE(LinksAt(other).empty());
    EXPECT_EQ(VerifyStore({}), "");
    SetCurrentNet(net_);
    FDeleteCompactionNode(other, kEnd);
    EXPECT_EQ(Status(x_), 2);
    EXPECT_EQ(Status(y_), 2);
}

// A compaction node dissolved inside another: a link into a third fold gets a new link from its
// node to that fold, hidden and represented at the outer level.
TEST_F(CompactionTest, DissolvingInsideAFoldRepresentsAtTheOuterLevel) {
    // z gives the outer fold the second node it needs; a list of one is refused with 307.
    void* z = Node(u"z", 60);
    const std::string original = State();
    Record* c = R(FCreateCompactionNode(0, 0, List({a_, b_}), kEnd));
    Record* other = R(FCreateCompactionNode(0, 0, List({x_, y_}), kEnd));
    Record* outer = R(FCreateCompactionNode(0, 0, List({c, z}), kEnd));
    ASSERT_NE(outer, nullptr);
    FDeleteCompactionNode(c, kEnd);
    EXPECT_EQ(FErrorCode, 0);
    EXPECT_EQ(Take(FGetCompactedObjects(outer)), (std::vector<void*>{z, a_, b_}));
    struct Row {
        const char* what;
        void* link;
        void* origin;
        void* extremity;
    };
    const Row rows[] = {{"a→x", ax_, a_, other}, {"x→b", xb_, other, b_}, {"b→y", by_, b_, other}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Record* now = Rep(row.link);
        ASSERT_NE(now, nullptr);
        EXPECT_EQ(Origin(now), R(row.origin));
        EXPECT_EQ(Extremity(now), R(row.extremity));
        // Both levels are checked: a→x is represented by a→other, which is hidden (5) because a is
        // inside the outer fold, and that link is represented in turn by one that touches outer.
        EXPECT_EQ(Status(now), 5);
        ASSERT_NE(Rep(now), nullptr);
        // Which end is outer depends on the link: the start for a→x and b→y, the end for x→b.
        EXPECT_TRUE(Origin(Rep(now)) == outer || Extremity(Rep(now)) == outer);
    }
    EXPECT_EQ(VerifyStore({}), "");
    FDeleteCompactionNode(outer, kEnd);
    FDeleteCompactionNode(other, kEnd);
    EXPECT_EQ(State(), original);
}

// A compaction node folded into a compaction link hands its nodes and their links over to it.
TEST_F(CompactionTest, ACompactionNodeInsideAChainHandsItsNodesToTheChain) {
    void* p = Node(u"p", 40);
    void* q = Node(u"q", 50);
    void* yp = Link(y_, p);
    void* pq = Link(p, q);
    void* qx = Link(q, x_);
    const std::string original = State();
    Record* c = R(FCreateCompactionNode(0, 0, List({p, q}), kEnd));
    // c is the chain's one inner node: the links that reach it are the representatives of y→p and
    // q→x, so k folds y→c→x.
    Record* k = R(FCreateCompactionLink(y_, x_, List({c}), kEnd));
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(FErrorCode, 0);
    EXPECT_EQ(GetCompactingObject(c), k);

    FDeleteCompactionNode(c, kEnd);
    EXPECT_EQ(FErrorCode, 0);
    EXPECT_TRUE(Gone(c));
    EXPECT_FALSE(Gone(k));
    for (void* o : {p, q})
        EXPECT_EQ(GetCompactingObject(R(o)), k);
    // Once c is dissolved the original three links belong to k directly, including p→q, which was
    // inside c.
    for (void* o : {yp, pq, qx})
        EXPECT_EQ(FGetCompactionLink(o), k);
    EXPECT_EQ(VerifyStore({}), "");

    FDeleteCompactionLink(k);
    EXPECT_EQ(FErrorCode, 0);
    EXPECT_EQ(State(), original);
}

// A compaction link between two nodes folded into a compaction node is hidden with them. The
// compaction node cannot unfold while its nodes lead into the chain; unfolding the chain first
// hands the chain's nodes to it.
TEST_F(CompactionTest, AChainBetweenFoldedNodesIsHiddenWithThem) {
    const std::string original = State();
    Record* k = R(FCreateCompactionLink(a_, b_, List({x_}), kEnd));
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(Take(FGetCompactedObjects(k)).size(), 5U); // a→b, a→x, x→b, the loose link, x
    // x is left out of the list though it lies between a and b: it belongs to k, and k follows its
    // two end nodes into c.
    Record* c = R(FCreateCompactionNode(0, 0, List({a_, b_, y_}), kEnd));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(Status(k), 5);
    EXPECT_EQ(GetCompactingObject(k), c);
    // y is in the list as well, so b→y has no outside end and c needs no representative.
    EXPECT_TRUE(LinksAt(c).empty());
    const std::string folded = State();
    FDeleteCompactionNode(c, kEnd);
    // a and b lead to x, which k still folds; the refusal must leave everything folded, as the
    // unchanged state shows.
    EXPECT_EQ(FErrorCode, 317);
    EXPECT_EQ(State(), folded);

    FDeleteCompactionLink(k);
    EXPECT_EQ(FErrorCode, 0);
    // Both ends of k were inside c, so the released x is folded there too; c then holds four nodes
    // and can unfold.
    EXPECT_EQ(GetCompactingObject(R(x_)), c);
    FDeleteCompactionNode(c, kEnd);
    EXPECT_EQ(FErrorCode, 0);
    EXPECT_EQ(State(), original);
}

// An entry of the list that is wrong is reported and passed over; the fold is made whole.
TEST_F(CompactionTest, AFaultyListEntryLeavesAWholeFold) {
    struct Row {
        const char* what;
        std::function<Record*()> fold;
        int error;
        std::size_t folded;
    };
    const Row rows[] = {
        {"a node fold with a pattern model that is none",
         [&] {
             // The faulty entry and the colour both follow FLinkAttributes, so the colour 7 is
             // looked for on the representatives and not on the node.
             return R(FCreateCompactionNode(0, 0, List({a_, b_}), FLinkAttributes, FPatternModel,
                                            a_, FLineColor, 7, kEnd));
         },
         410, 2},
        {"a chain fold with no points",
         [&] {
             // Accepted without inner nodes because the loose link of a folds along with a→x,
             // which makes the two folded objects; a chain of a single link is refused with 419.
             return R(FCreateCompactionLink(a_, x_, nullptr, FLinkPointsArray, 0, nullptr,
                                            FLineColor, 7, kEnd));
         },
         1111, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const std::string before = State();
        Record* fold = row.fold();
        ASSERT_NE(fold, nullptr);
        // Compared before the query below, since that sets FErrorCode as well.
        EXPECT_EQ(FErrorCode, row.error);
        EXPECT_EQ(Take(FGetCompactedObjects(fold)).size(), row.folded);
        // What follows the faulty entry still applies.
        if (fold->tag == T_NOEUD)
            for (Record* rep : LinksAt(fold))
                EXPECT_EQ(IntEntry(rep, FLineColor), 7);
        else
            EXPECT_EQ(IntEntry(fold, FLineColor), 7);
        EXPECT_EQ(VerifyStore({}), "");
        if (fold->tag == T_NOEUD)
            FDeleteCompactionNode(fold, kEnd);
        else
            FDeleteCompactionLink(fold);
        EXPECT_EQ(State(), before);
    }
}

// A compaction node beside a folded subnet represents the subnet's representative link, not
// the hidden link itself.
TEST_F(CompactionTest, ACompactionNodeBesideAFoldedSubnetNests) {
    Record* s = static_cast<Record*>(FCreateSubnet(net_, 0));
    FInsertObjectInSubnet(s, x_, kEnd);
    const std::string original = State();
    Record* sc = R(FCreateSubnetCompactionNode(s, 0, 0, kEnd));
    Record* toFold = Rep(ax_, R_ARC_ARC_SUBNETCOMP);
    ASSERT_NE(toFold, nullptr);
    const std::string subnetFolded = State();
    Record* c = R(FCreateCompactionNode(0, 0, List({a_, b_}), kEnd));
    ASSERT_NE(c, nullptr);
    // a→x keeps its owner in the subnet relation, a→sc. That link is the visible one and is what c
    // represents, so the levels are a→x, a→sc, c→sc.
    EXPECT_EQ(Rep(ax_), nullptr);
    ASSERT_NE(Rep(toFold), nullptr);
    EXPECT_EQ(Origin(Rep(toFold)), c);
    EXPECT_EQ(Extremity(Rep(toFold)), sc);
    // c goes first, which brings back a→sc; expanding the subnet then removes that link and shows
    // a→x.
    FDeleteCompactionNode(c, kEnd);
    EXPECT_EQ(State(), subnetFolded);
    FExpandSubnet(s, kEnd);
    EXPECT_EQ(State(), original);
}

TEST_F(CompactionTest, QueriesTellWhatStandsForWhat) {
    // b is named before a, against the order they were created in, so that fold order can be told
    // from store order.
    Record* c = R(FCreateCompactionNode(0, 0, List({b_, a_}), kEnd));
    ASSERT_NE(c, nullptr);
    struct Row {
        const char* what;
        Record* object;
        Record* expected;
    };
    // Crossing and inner links differ: a→x answers with its representative, a→b with the node
    // itself, and a representative answers null because nothing folds it.
    const Row rows[] = {
        {"a folded node", R(a_), c},
        {"a node outside", R(x_), nullptr},
        {"a represented link", R(ax_), Rep(ax_)},
        {"a link inside", R(ab_), c},
        {"a loose link of a folded node", R(loose_), c},
        {"a representative link", Rep(ax_), nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(GetCompactingObject(row.object), row.expected);
    }
    // Fold order, not store order.
    EXPECT_EQ(Take(FGetCompactedObjects(c)), (std::vector<void*>{b_, a_}));
    ResultCell* nodes = MakeResultList({R(x_), c});
    // The answer is about compaction nodes in the list: {x, c} gives 1, while {x, a} gives 0
    // although a is folded.
    EXPECT_EQ(IsAnyNodeCompacted(nodes), 1);
    FreeResultList(nodes);
    nodes = MakeResultList({R(x_), R(a_)});
    EXPECT_EQ(IsAnyNodeCompacted(nodes), 0);
    FreeResultList(nodes);
    EXPECT_TRUE(IsCompactedNode(R(a_)));
    EXPECT_TRUE(IsCompactionNode(c));
    EXPECT_FALSE(IsCompactionNode(R(a_)));
}

TEST_F(CompactionTest, RefusalsReportTheirErrorAndChangeNothing) {
    // A fold, a subnet fold and a chain fold already there, and a node of another net.
    void* c = Node(u"c", 60);
    void* d = Node(u"d", 70);
    Record* c0 = R(FCreateCompactionNode(0, 0, List({c, d}), kEnd));
    void* e = Node(u"e", 80);
    void* f = Node(u"f", 90);
    Record* s = static_cast<Record*>(FCreateSubnet(net_, 0));
    FInsertObjectInSubnet(s, e, kEnd);
    Record* sc = R(FCreateSubnetCompactionNode(s, 0, 0, kEnd));
    void* g = Node(u"g", 100);
    void* h = Node(u"h", 110);
    void* i = Node(u"i", 120);
    Link(g, h);
    Link(h, i);
    Record* k = R(FCreateCompactionLink(g, i, List({h}), kEnd));
    void* j = Node(u"j", 130);
    // Unchecked, a link may join a node outside to one folded into the chain.
    SetArgumentChecking(0);
    // j is outside the chain fold and h inside, the crossing that one row needs to have its
    // unfolding refused with 317.
    Link(j, h);
    SetArgumentChecking(1);
    // The foreign node is made in its own net and net_ is current again afterwards, so the rows
    // differ from a normal call just by that node.
    Record* other = static_cast<Record*>(FCreateNet(FObjectName, u"other", 0));
    FSetCurrentNet(other);
    void* foreign = Node(u"foreign");
    FSetCurrentNet(net_);
    ASSERT_NE(c0, nullptr);
    ASSERT_NE(sc, nullptr);
    ASSERT_NE(k, nullptr);
    ASSERT_EQ(FErrorCode, 0);
    // A node's address passed as a list: the calls must test the handle's kind and not just for
    // null.
    void* notAList = a_;

    struct Row {
        const char* what;
        std::function<void()> call;
        int error;
    };
    const Row rows[] = {
        {"no list", [&] { FCreateCompactionNode(0, 0, nullptr, kEnd); }, 1301},
        {"not a list", [&] { FCreateCompactionNode(0, 0, notAList, kEnd); }, 1301},
        {"empty list", [&] { FCreateCompactionNode(0, 0, List({}), kEnd); }, 4},
        {"one node", [&] { FCreateCompactionNode(0, 0, List({a_}), kEnd); }, 307},
        {"a node twice",
         [&] {
             // The third entry repeats a; two distinct nodes are there, so 306 is about the repeat
             // and not the count.
             FCreateCompactionNode(0, 0, List({a_, b_, a_}), kEnd);
         },
         306},
        {"a link",
         [&] {
             FCreateCompactionNode(0, 0, List({a_, ab_}), kEnd);
         },
         301},
        {"a folded node",
         [&] {
             FCreateCompactionNode(0, 0, List({a_, c}), kEnd);
         },
         305},
        {"a node of a folded subnet",
         [&] {
             FCreateCompactionNode(0, 0, List({a_, e}), kEnd);
         },
         305},
        {"a subnet's compaction node",
         [&] {
             // sc stands for a fold and is not itself folded, so it gets its own code, 318, and
             // not the 305 of a folded node.
             FCreateCompactionNode(0, 0, List({a_, sc}), kEnd);
         },
         318},
        {"a node of another net",
         [&] {
             FCreateCompactionNode(0, 0, List({a_, foreign}), kEnd);
         },
         420},
        {"unfolding a plain node", [&] { FDeleteCompactionNode(a_, kEnd); }, 310},
        {"unfolding a link", [&] { FDeleteCompactionNode(ab_, kEnd); }, 301},
        {"unfolding next to a chain fold",
         [&] {
             // Folding j is allowed although its link leads into the chain fold; it is the
             // unfolding that is refused, so cj stays in the net.
             Record* cj = R(FCreateCompactionNode(0, 0, List({j, f}), kEnd));
             FDeleteCompactionNode(cj, kEnd);
         },
         317},
        {"chain end not a node", [&] { FCreateCompactionLink(a_, ab_, nullptr, kEnd); }, 301},
        {"chain end a compaction node", [&] { FCreateCompactionLink(c0, x_, nullptr, kEnd); }, 319},
        {"chain ends in two nets", [&] { FCreateCompactionLink(a_, foreign, nullptr, kEnd); }, 420},
        {"chain end folded", [&] { FCreateCompactionLink(a_, c, nullptr, kEnd); }, 315},
        {"inner node folded", [&] { FCreateCompactionLink(a_, x_, List({d}), kEnd); }, 305},
        {"inner node a subnet's compaction node",
         [&] { FCreateCompactionLink(a_, x_, List({sc}), kEnd); }, 318},
        {"inner node not a list", [&] { FCreateCompactionLink(a_, x_, notAList, kEnd); }, 1301},
        {"a single link", [&] { FCreateCompactionLink(x_, b_, nullptr, kEnd); }, 419},
        {"inner node linked out of the chain",
         [&] { FCreateCompactionLink(a_, y_, List({b_}), kEnd); }, 417},
        {"chain end folded into another", [&] { FCreateCompactionLink(c, x_, nullptr, kEnd); },
         315},
        {"a represented link",
         [&] {
             // The relation is inserted by hand to mark a→b as represented, and removed after the
             // call, or the state comparison below would see it.
             RecInsertMember(R_ARC_ARC_NODECOMP, R(xb_), R(ab_));
             FCreateCompactionLink(a_, b_, nullptr, kEnd);
             RecRemoveMember(R_ARC_ARC_NODECOMP, R(xb_), R(ab_));
         },
         314},
        {"no current net (200, then the net test: 201)",
         [&] {
             SetCurrentNet(nullptr);
             FCreateCompactionNode(0, 0, List({a_, b_}), kEnd);
             // Put back inside the row, so that the rows after it run with a current net again.
             SetCurrentNet(net_);
         },
         201},
        {"deleting a plain link as a chain fold", [&] { FDeleteCompactionLink(ab_); }, 418},
        {"deleting a node as a chain fold", [&] { FDeleteCompactionLink(a_); }, 401},
        {"folding a net as a subnet", [&] { FCreateSubnetCompactionNode(net_, 0, 0, kEnd); }, 205},
        {"folding a subnet twice", [&] { FCreateSubnetCompactionNode(s, 0, 0, kEnd); }, 214},
        {"a subnet holding a folded node",
         [&] {
             Record* t = static_cast<Record*>(FCreateSubnet(net_, 0));
             // c is already folded into c0, and a subnet cannot fold a member that another fold
             // holds.
             FInsertObjectInSubnet(t, c, kEnd);
             FCreateSubnetCompactionNode(t, 0, 0, kEnd);
         },
         215},
        {"compaction test of a non-object", [&] { FIsCompactionObject(&lists_); }, 9},
        {"compaction test of a subnet", [&] { FIsCompactionObject(s); }, 807},
        {"folded objects of a net", [&] { FGetCompactedObjects(net_); }, 9},
        {"folded link of a node", [&] { FGetCompactedLink(a_); }, 401},
        {"folding link of a node", [&] { FGetCompactionLink(a_); }, 401},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Taken anew for each row, because the rows for 317 and 215 leave their fold or subnet
        // behind for the ones after them.
        const std::string before = State();
        const std::size_t live = Live();
        row.call();
        EXPECT_EQ(FErrorCode, row.error);
        // Two rows make the fold or subnet they are refused on.
        if (row.error != 317 && row.error != 215) {
            EXPECT_EQ(State(), before);
            EXPECT_EQ(Live(), live);
        }
        // Checked for the two excepted rows as well: what they leave behind must still be a
        // consistent store.
        EXPECT_EQ(VerifyStore({}), "");
    }
}

TEST_F(CompactionTest, ObjectsBeingDeletedAreRefused) {
    // Held back by the mask, b is marked for deletion but not yet deleted; it must already be
    // refused, with the same 301 as something that is no node.
    SetEventMask(64);
    FDeleteNode(b_);
    Record* before = R(FCreateCompactionNode(0, 0, List({a_, b_}), kEnd));
    EXPECT_EQ(before, nullptr);
    EXPECT_EQ(FErrorCode, 301);
    EXPECT_EQ(FCreateCompactionLink(a_, b_, nullptr, kEnd), nullptr);
    EXPECT_EQ(FErrorCode, 301);
    win::Pump();
    SetEventMask(0);
    // Neither refused fold may have hidden a on the way.
    EXPECT_EQ(Status(a_), 2);
}

// A whole subnet folds into one node; members that join or leave it later are folded or
// unfolded at once, and unfolding gives back what was there.
TEST_F(CompactionTest, AFoldedSubnetTakesMembersInAndGivesThemBack) {
    for (const int mask : {0, 0x20}) {
        SCOPED_TRACE(mask);
        Record* s = static_cast<Record*>(FCreateSubnet(net_, 0));
        FInsertObjectInSubnet(s, a_, kEnd);
        const std::string original = State();
        const std::size_t live = Live();
        SetEventMask(mask);
        Record* sc = R(FCreateSubnetCompactionNode(s, 1, 1, FLineColor, 5, FLinkAttributes,
                                                   FLineColor, 6, kEnd));
        ASSERT_NE(sc, nullptr);
        EXPECT_EQ(FErrorCode, 0);
        EXPECT_EQ(FIsCompactionObject(sc), 1);
        EXPECT_EQ(Status(a_), 5);
        // a→b, a→x leave the subnet: represented from the compaction node; the loose link too.
        for (void* l : {ab_, ax_, loose_}) {
            // The loose link differs here from the case of a compaction node, where it is hidden
            // without a representative.
            ASSERT_NE(Rep(l, R_ARC_ARC_SUBNETCOMP), nullptr);
            EXPECT_EQ(Origin(Rep(l, R_ARC_ARC_SUBNETCOMP)), sc);
            EXPECT_EQ(IntEntry(Rep(l, R_ARC_ARC_SUBNETCOMP), FLineColor), 6);
            EXPECT_EQ(Status(l), 5);
        }
        EXPECT_EQ(IntEntry(sc, FLineColor), 5);
        const std::string folded = State();

        // b joins: a→b becomes internal and stays hidden; b's other links get representatives.
        FInsertObjectInSubnet(s, b_, kEnd);
        EXPECT_EQ(FErrorCode, 0);
        EXPECT_EQ(Status(b_), 5);
        EXPECT_EQ(Rep(ab_, R_ARC_ARC_SUBNETCOMP), nullptr);
        EXPECT_EQ(Status(ab_), 5);
        // The representative keeps the direction: x→b ends at sc and b→y starts there.
        EXPECT_EQ(Extremity(Rep(xb_, R_ARC_ARC_SUBNETCOMP)), sc);
        EXPECT_EQ(Origin(Rep(by_, R_ARC_ARC_SUBNETCOMP)), sc);
        // b leaves again: shown, with a→b represented once more.
        FRemoveObjectFromSubnet(s, b_, kEnd);
        EXPECT_EQ(FErrorCode, 0);
        EXPECT_EQ(Status(b_), 2);
        // With b outside, x→b touches no member and needs no representative, while a→b crosses the
        // border again, now as sc→b.
        EXPECT_EQ(Rep(xb_, R_ARC_ARC_SUBNETCOMP), nullptr);
        EXPECT_EQ(Status(xb_), 2);
        EXPECT_EQ(Extremity(Rep(ab_, R_ARC_ARC_SUBNETCOMP)), R(b_));
        // Joining and leaving cancel out exactly, although a→b had no representative in between.
        EXPECT_EQ(State(), folded);
        EXPECT_EQ(VerifyStore({}), "");

        FExpandSubnet(s, kEnd);
        EXPECT_EQ(FErrorCode, 0);
        SetEventMask(0);
        win::Pump();
        EXPECT_TRUE(Gone(sc));
        EXPECT_EQ(State(), original);
        if (mask == 0) {
            EXPECT_EQ(Live(), live);
        }
    }
}

// A folded subnet's compaction node inside another subnet that is folded in turn: links out
// of both are represented at the outer level, and unfolding in either order gives back what was
// there.
TEST_F(CompactionTest, FoldedSubnetsNest) {
    Record* inner = static_cast<Record*>(FCreateSubnet(net_, 0));
    Record* outer = static_cast<Record*>(FCreateSubnet(net_, 0));
    FInsertObjectInSubnet(inner, a_, kEnd);
    const std::string original = State();
    Record* s1 = R(FCreateSubnetCompactionNode(inner, 0, 0, kEnd));
    ASSERT_NE(s1, nullptr);
    const std::string innerFolded = State();
    // s1 joins as an ordinary node; a itself is a member of inner alone, which matters when inner
    // is expanded first below.
    FInsertObjectInSubnet(outer, s1, kEnd);
    FInsertObjectInSubnet(outer, x_, kEnd);
    ASSERT_EQ(FErrorCode, 0);
    const std::string members = State();
    Record* s2 = R(FCreateSubnetCompactionNode(outer, 0, 0, kEnd));
    ASSERT_NE(s2, nullptr);
    EXPECT_EQ(FErrorCode, 0);
    // a→b is represented by s1→b, which s2→b represents; x→b by s2→b directly.
    Record* first = Rep(ab_, R_ARC_ARC_SUBNETCOMP);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Origin(first), s1);
    ASSERT_NE(Rep(first, R_ARC_ARC_SUBNETCOMP), nullptr);
    EXPECT_EQ(Origin(Rep(first, R_ARC_ARC_SUBNETCOMP)), s2);
    EXPECT_EQ(Origin(Rep(xb_, R_ARC_ARC_SUBNETCOMP)), s2);
    EXPECT_EQ(Status(s1), 5);
    EXPECT_EQ(VerifyStore({}), "");

    FExpandSubnet(outer, kEnd);
    EXPECT_EQ(FErrorCode, 0);
    EXPECT_TRUE(Gone(s2));
    EXPECT_EQ(State(), members);
    // Outer is emptied so that its second fold starts from the same memberships as the first.
    FRemoveObjectFromSubnet(outer, x_, kEnd);
    FRemoveObjectFromSubnet(outer, s1, kEnd);
    EXPECT_EQ(State(), innerFolded);
    FExpandSubnet(inner, kEnd);
    EXPECT_EQ(State(), original);

    // The inner one first: its links are represented by the outer fold's node where they lead
    // into it.
    s1 = R(FCreateSubnetCompactionNode(inner, 0, 0, kEnd));
    FInsertObjectInSubnet(outer, s1, kEnd);
    FInsertObjectInSubnet(outer, x_, kEnd);
    s2 = R(FCreateSubnetCompactionNode(outer, 0, 0, kEnd));
    FExpandSubnet(inner, kEnd);
    EXPECT_EQ(FErrorCode, 0);
    EXPECT_TRUE(Gone(s1));
    // Unlike the nodes of a nested compaction node, a is not handed to the outer fold: it was a
    // member of inner alone, so it is shown, and a→b with it.
    EXPECT_EQ(Status(a_), 2);
    EXPECT_EQ(Status(ab_), 2);
    // x is a member of outer, which is still folded, so a→x stays hidden behind a→s2.
    EXPECT_EQ(Extremity(Rep(ax_, R_ARC_ARC_SUBNETCOMP)), s2);
    EXPECT_EQ(VerifyStore({}), "");
    FExpandSubnet(outer, kEnd);
    FRemoveObjectFromSubnet(outer, x_, kEnd);
    EXPECT_EQ(State(), original);
}

} // namespace
} // namespace vesk::testing
