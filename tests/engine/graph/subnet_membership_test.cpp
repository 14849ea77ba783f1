/*
 * Puts objects into subnets and takes them out through the exported calls, then checks which of
 * them ended up as members. The fixture builds one small graph whose parts depend on each other,
 * and the table-driven tests compare a string of ones and zeros, one digit per object, with the
 * expected membership. Later tests make a subnet folded by giving it a fold node at record level,
 * or attach it to a space, and then read graphic statuses and representative links. The current
 * subnet is a fixture field that some tests replace for each row; their lambdas read it when they
 * run, so they work on the new one.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "edit_delete_support.h"
#include "graph/create/link_create.h"
#include "graph/delete/delete_services.h"
#include "graph/graphic_status.h"
#include "graph/graphic_symbol.h"
#include "graph/subnets/subnet_membership.h"
#include "graph/subnets/subnet_remove.h"
#include "store/call_frame.h"
#include "vesk/vesk.h"

namespace vesk::testing {
namespace {

// A node n1 with a port, a flag (with its pole) and a bound node; n2 joined to n1 by a link
// with a pattern and a port; n3 outside, joined to n1.
class SubnetTest : public EditTest {
  protected:
    // Order matters here: a port, pattern or bound node needs its host first. The subnet is
    // created last and left empty, so a test starts with a roster of eleven zeros.
    void SetUp() override {
        EditTest::SetUp();
        n1_ = Node(u"n1");
        n2_ = Node(u"n2", 10);
        n3_ = Node(u"n3", 20);
        port_ = FCreatePort(n1_, 1, 2026, 0);
        flag_ = Flag(n1_);
        pole_ = FirstMemberOrNull(R_DRAPEAU_HAMPE, flag_);
        // The flag's port has no digit in the roster; tests compare its membership with that of
        // the flag instead.
        flagPort_ = FCreatePort(flag_, 1, 2028, 0);
        bound_ = Node(u"bound", 1, 1);
        RecInsertMember(R_OBJAPP_OBJAPP, Common(n1_), Common(bound_));
        l12_ = FCreateLink(FOriginNode, n1_, FExtremityNode, n2_, FObjectName, u"l12", 0);
        linkPort_ = FCreatePort(l12_, 1, 2028, 0);
        // The model is kept because a later test places it on the same link a second time.
        model_ = RecCreateTYPEMOTIF();
        PlacePatternOnLink(R(l12_), model_);
        pattern_ = FirstMemberOrNull(R_ARC_MOTIF, R(l12_));
        l13_ = FCreateLink(FOriginNode, n1_, FExtremityNode, n3_, 0);
        s_ = static_cast<Record*>(FCreateSubnet(net_, 0));
        // A fatal failure in SetUp keeps the test body from running on a half-built graph.
        ASSERT_EQ(FErrorCode, 0);
    }

    // Membership of the roster n1 port flag pole bound n2 l12 linkport pattern n3 l13.
    std::string Roster() {
        // One digit per object, in the fixed order of the list below. "11110000000" therefore
        // means that n1, its port, the flag and the pole are in and the rest is out. Changing the
        // order invalidates the expected strings in every table.
        std::string out;
        // The casts give the braced list a single element type; mixing void* and Record* would not
        // compile.
        for (void* o : {n1_, port_, static_cast<void*>(flag_), static_cast<void*>(pole_), bound_,
                        n2_, l12_, linkPort_, static_cast<void*>(pattern_), n3_, l13_})
            out += IsObjectInSubnet(Common(o), s_) != 0 ? '1' : '0';
        return out;
    }

    // These have no initial value; SetUp assigns each one before a test reads it.
    void *n1_, *n2_, *n3_, *bound_, *l12_, *l13_, *port_, *linkPort_, *flagPort_;
    Record *flag_, *pole_, *model_, *pattern_, *s_;
};

// Closes the variable option list of the subnet calls. Options and their values stand before it,
// as in FLineColor, 3, kEnd.
constexpr int kEnd = 0;

// Each row names a call and the membership it must produce from an empty subnet. What cannot
// enter, such as a flag alone or a link with its ends outside, is left out silently: the error
// code stays 0.
TEST_F(SubnetTest, InsertionTakesWhatTheKindAndOptionsAsk) {
    struct Row {
        const char* what;
        std::function<void()> call;
        std::string members;
    };
    // n1 port flag pole bound n2 l12 linkport pattern n3 l13
    const Row rows[] = {
        {"node: its port, flag and pole", [this] { FInsertObjectInSubnet(s_, n1_, kEnd); },
         "11110000000"},
        {"node with bound nodes", [this] { FInsertObjectInSubnet(s_, n1_, FBoundNodes, kEnd); },
         "11111000000"},
        {"incident links need their far end inside",
         [this] { FInsertObjectInSubnet(s_, n1_, FIncidentLinks, kEnd); }, "11110000000"},
        {"incident link to a member, with its port and pattern",
         [this] {
             // n2 has to be in first. When n1 then brings its incident links, l12 finds its far
             // end inside and enters with its port and pattern, while l13 stays out because n3 is
             // outside.
             FInsertObjectInSubnet(s_, n2_, kEnd);
             FInsertObjectInSubnet(s_, n1_, FIncidentLinks, kEnd);
         },
         "11110111100"},
        {"a flag never enters alone", [this] { FInsertObjectInSubnet(s_, flag_, kEnd); },
         "00000000000"},
        {"link alone with its ends outside", [this] { FInsertObjectInSubnet(s_, l12_, kEnd); },
         "00000000000"},
        {"link with connected nodes",
         [this] { FInsertObjectInSubnet(s_, l12_, FConnectedNodes, kEnd); }, "11110111100"},
        {"a member node still brings the bound nodes asked for",
         [this] {
             // The second call meets a node that is already a member. That is no error, and its
             // option is still carried out: only the digit of the bound node changes from 0 to 1.
             FInsertObjectInSubnet(s_, n1_, kEnd);
             FInsertObjectInSubnet(s_, n1_, FBoundNodes, kEnd);
         },
         "11111000000"},
        {"user group of nodes",
         [this] {
             // Both ends of l13 become members, yet its digit stays 0: inserting nodes does not
             // bring in the links between them unless these are asked for.
             Record* g = Group(T_NOEUD);
             Join(g, n1_);
             Join(g, n3_);
             FInsertObjectInSubnet(s_, g, kEnd);
         },
         "11110000010"},
        {"predefined node group: every node of the net",
         [this] { FInsertObjectInSubnet(s_, GetDefaultNodeGroup(), kEnd); }, "11111100010"},
        {"list: nodes first, then the links between members",
         [this] {
             // The list belongs to the caller. It is deleted before the roster is read, so
             // membership must not depend on the list living on.
             FObjectList* list = FCreateList();
             for (void* o : {l12_, n1_, n2_})
                 FInsertObjectInList(o, list, 0);
             FInsertObjectInSubnet(s_, list, kEnd);
             FDeleteList(list);
         },
         "11110111100"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // A new subnet for each row keeps members from adding up across rows. The lambdas capture
        // this, not the pointer, so they insert into the subnet created here.
        s_ = static_cast<Record*>(FCreateSubnet(net_, 0));
        row.call();
        EXPECT_EQ(FErrorCode, 0);
        EXPECT_EQ(Roster(), row.members);
        // A flag's ports come and go with it.
        EXPECT_EQ(FIsSubnetMember(flagPort_, s_), FIsSubnetMember(flag_, s_));
    }
}

TEST_F(SubnetTest, RefusalsReportTheirErrorAndChangeNothing) {
    Record* otherNet = static_cast<Record*>(FCreateNet(FObjectName, u"other", 0));
    // The node has to be created while the other net is current; the original net is then restored
    // so that the next link is made there.
    FSetCurrentNet(otherNet);
    void* foreign = Node(u"x");
    FSetCurrentNet(net_);
    void* sublink = FCreateLink(FOriginNode, n1_, FExtremityNode, n2_, 0);
    // Makes l12 the parent of the new link, by the same relation that ties the bound node to n1.
    // With l12 outside, the link is refused with 221 instead of being passed over in silence.
    RecInsertMember(R_OBJAPP_OBJAPP, Common(l12_), Common(sublink));
    struct Row {
        const char* what;
        std::function<void()> call;
        int error;
    };
    // Two rows need a pointer to something that is not an engine object and use the address of
    // this table. The lambdas capture it by reference and run only after it is complete.
    const Row rows[] = {
        {"not a subnet", [&] { FInsertObjectInSubnet(net_, n1_, kEnd); }, 205},
        {"not an object", [&] { FInsertObjectInSubnet(s_, const_cast<Row*>(rows), kEnd); }, 9},
        {"another net's node", [&] { FInsertObjectInSubnet(s_, foreign, kEnd); }, 210},
        {"a link whose parent is outside", [&] { FInsertObjectInSubnet(s_, sublink, kEnd); }, 221},
        {"removing a non-member", [&] { FRemoveObjectFromSubnet(s_, n1_, kEnd); }, 211},
        {"removing another net's node", [&] { FRemoveObjectFromSubnet(s_, foreign, kEnd); }, 210},
        {"expanding an unfolded subnet", [&] { FExpandSubnet(s_, kEnd); }, 216},
        {"type query of a pattern type", [&] { FGetObjectsInSubnetByType(s_, 2011); }, 1108},
        {"key kind", [&] { FGetSubnetObjectByID(s_, 2006, 2084, 1); }, 801},
        {"member test of a bad object", [&] { FIsSubnetMember(const_cast<Row*>(rows), s_); }, 9},
    };
    // The rows share one subnet, which works only because each refusal must leave it empty.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Taken anew for each row, so the count after a refused call is compared with the state
        // just before that call.
        const std::size_t before = Live();
        row.call();
        EXPECT_EQ(FErrorCode, row.error);
        EXPECT_EQ(Live(), before);
        EXPECT_EQ(Roster(), "00000000000");
    }
}

TEST_F(SubnetTest, TypeQueriesLeaveOutPortsAndPatterns) {
    // The link brings both end nodes and their dependants, so ports and a pattern are members too
    // and the queries have something to leave out.
    FInsertObjectInSubnet(s_, l12_, FConnectedNodes, kEnd);
    // A type of -1 sets no limit on the type. The comparison also fixes the order of the result:
    // n1 with its flag and pole, then n2, then the link.
    EXPECT_EQ(Take(FGetObjectsInSubnetByType(s_, -1)),
              (std::vector<void*>{n1_, flag_, pole_, n2_, l12_}));
    EXPECT_EQ(Take(FGetObjectsInSubnetByType(s_, F_NODE_TYPE)), (std::vector<void*>{n1_, n2_}));
    EXPECT_EQ(Take(FGetObjectsInSubnetByType(s_, F_LINK_TYPE)), std::vector<void*>{l12_});
    EXPECT_EQ(Take(FGetObjectsInSubnetByType(s_, F_POLE_TYPE)), std::vector<void*>{pole_});
    // When nothing matches, the result is a null pointer and not an empty list.
    EXPECT_EQ(FGetObjectsInSubnetByType(s_, F_RELATER_TYPE), nullptr);
    EXPECT_EQ(FIsSubnetMember(port_, s_), 1);
    EXPECT_EQ(FIsSubnetMember(n3_, s_), 0);

    // Key 2082 searches by name and 2083 by number. The object must be a member and also fit the
    // type: n3 exists in the net but is outside, and l12 is inside but is no node, so both
    // searches give null.
    EXPECT_EQ(FGetSubnetObjectByID(s_, F_NODE_TYPE, 2082, u"n2"), n2_);
    EXPECT_EQ(FGetSubnetObjectByID(s_, -1, 2082, u"l12"), l12_);
    EXPECT_EQ(FGetSubnetObjectByID(s_, F_LINK_TYPE, 2082, u"l12"), l12_);
    EXPECT_EQ(FGetSubnetObjectByID(s_, F_NODE_TYPE, 2082, u"n3"), nullptr);
    EXPECT_EQ(FGetSubnetObjectByID(s_, F_NODE_TYPE, 2082, u"l12"), nullptr);
    // A member without a name has the empty name.
    EXPECT_EQ(FGetSubnetObjectByID(s_, F_FLAG_TYPE, 2082, u""), flag_);
    // The number is set after n2 joined, so the search has to use the present value and not one
    // noted at insertion.
    SetNodeNumber(Common(n2_), 7);
    EXPECT_EQ(FGetSubnetObjectByID(s_, F_NODE_TYPE, 2083, 7), n2_);
    EXPECT_EQ(FGetSubnetObjectByID(s_, -1, 2083, 7), n2_);
    EXPECT_EQ(FErrorCode, 0);
}

// A link cannot stay once one of its end nodes leaves, and it takes its port and pattern along.
// Bound nodes and the nodes at a link's ends leave only when the option asks for it.
TEST_F(SubnetTest, RemovalTakesTheDependantsOut) {
    struct Row {
        const char* what;
        std::function<void()> remove;
        std::string members;
    };
    // Everything but n3 and l13 is in the subnet before each removal.
    // n1 port flag pole bound n2 l12 linkport pattern n3 l13
    const Row rows[] = {
        {"node without bound nodes: its links go, the bound node stays",
         [this] { FRemoveObjectFromSubnet(s_, n1_, kEnd); }, "00001100000"},
        {"node with bound nodes", [this] { FRemoveObjectFromSubnet(s_, n1_, FBoundNodes, kEnd); },
         "00000100000"},
        {"link: with its port and pattern", [this] { FRemoveObjectFromSubnet(s_, l12_, kEnd); },
         "11111100000"},
        {"link with connected nodes",
         [this] { FRemoveObjectFromSubnet(s_, l12_, FConnectedNodes, kEnd); }, "00001000000"},
        {"link with connected nodes, its extremity already out",
         [this] {
             // The record-level call returns a list that the caller must free. Removing n2
             // directly a second time would report 211; as a connected node that is already out it
             // must be passed over, with the error code still 0.
             FreeResultList(RemoveObjectFromSubnetRecords(s_, Common(n2_)));
             FRemoveObjectFromSubnet(s_, l12_, FConnectedNodes, kEnd);
         },
         "00001000000"},
        {"a link group with connected nodes",
         [this] {
             // The option reaches through the group to its links, so the result equals that of
             // removing l12 itself with its connected nodes.
             Record* g = Group(T_ARC);
             Join(g, l12_);
             FRemoveObjectFromSubnet(s_, g, FConnectedNodes, kEnd);
         },
         "00001000000"},
        {"a list holding a port-less node",
         [this] {
             // Only n2 is in the list, but l12 loses an end and goes too, with its port and
             // pattern: the last four ones of the starting roster become zeros.
             FObjectList* list = FCreateList();
             FInsertObjectInList(n2_, list, 0);
             FRemoveObjectFromSubnet(s_, list, kEnd);
             FDeleteList(list);
         },
         "11111000000"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        s_ = static_cast<Record*>(FCreateSubnet(net_, 0));
        // The first call gives "11110111100"; the second adds only the bound node, giving
        // "11111111100". The assertion ends the test if this start is wrong, so that a removal is
        // not blamed for it.
        FInsertObjectInSubnet(s_, l12_, FConnectedNodes, kEnd);
        FInsertObjectInSubnet(s_, n1_, FBoundNodes, kEnd);
        ASSERT_EQ(Roster(), "11111111100");
        row.remove();
        EXPECT_EQ(FErrorCode, 0);
        EXPECT_EQ(Roster(), row.members);
        EXPECT_EQ(FIsSubnetMember(flagPort_, s_), FIsSubnetMember(flag_, s_));
    }
}

// In these checks, status 2 belongs to an object that is shown and 5 to one that is hidden.
TEST_F(SubnetTest, AFoldedSubnetHidesNewMembersBehindRepresentativeLinks) {
    FInsertObjectInSubnet(s_, n2_, kEnd);
    void* c = Node(u"fold", 50);
    // Tying the fold node to the subnet is enough to make it count as folded for the calls that
    // follow.
    RecInsertMember(R_SOUSRESEAU_NOEUD, s_, R(c));
    SetEventMask(0x20);
    // Taken after the fold is built, so the events read later come from the insertion alone.
    const auto mark = Mark();
    // n1 joins: its link to n3 crosses the border and l12 becomes internal.
    FInsertObjectInSubnet(s_, n1_, FLineColor, 3, kEnd);
    EXPECT_EQ(GetGraphicStatus(Graphics(n1_).front()), 5);
    // The representative owns l13 and copies its direction: l13 runs from n1 to n3, so the fold
    // stands in for n1 at the origin and n3 stays the extremity.
    Record* rep = RecGetOwner(R_ARC_ARC_SUBNETCOMP, R(l13_));
    ASSERT_NE(rep, nullptr);
    EXPECT_EQ(RecGetOwner(R_NOEUD_ARC_ORIG, rep), R(c));
    EXPECT_EQ(RecGetOwner(R_NOEUD_ARC_EXT, rep), R(n3_));
    EXPECT_EQ(GetGraphicStatus(Graphics(l13_).front()), 5);
    EXPECT_EQ(Entries(Graphics(rep).front(), FLineColor).size(), 1U);
    const auto events = EventsSince(mark);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().code, 33);
    EXPECT_EQ(ObjectParam(events.back(), 0), rep);
    SetEventMask(0);

    // Expanding deletes the fold node and the representative link and shows the hidden objects
    // again, but keeps the members. l12 has both ends inside and is still no member, because n1
    // was inserted without asking for its links.
    FExpandSubnet(s_, kEnd);
    EXPECT_EQ(FErrorCode, 0);
    EXPECT_TRUE(Gone(c));
    EXPECT_TRUE(Gone(rep));
    EXPECT_EQ(GetGraphicStatus(Graphics(n1_).front()), 2);
    EXPECT_EQ(GetGraphicStatus(Graphics(l13_).front()), 2);
    EXPECT_EQ(Roster(), "11110100000");
}

TEST_F(SubnetTest, ANodeLeavingAFoldedSubnetIsShownWithLinksIntoIt) {
    FInsertObjectInSubnet(s_, l12_, FConnectedNodes, kEnd);
    void* c = Node(u"fold", 50);
    RecInsertMember(R_SOUSRESEAU_NOEUD, s_, R(c));
    // Tying the fold node at record level hides nothing, so the members are hidden by hand to
    // reach the state of a folded subnet.
    for (void* o : {n1_, n2_, l12_})
        SetObjectGraphicsVisible(Common(o), 0);

    FRemoveObjectFromSubnet(s_, n2_, kEnd);
    EXPECT_EQ(FErrorCode, 0);
    EXPECT_EQ(GetGraphicStatus(Graphics(n2_).front()), 2);
    // l12 now crosses the border: it stays hidden behind a link from the fold to n2.
    Record* rep = RecGetOwner(R_ARC_ARC_SUBNETCOMP, R(l12_));
    ASSERT_NE(rep, nullptr);
    EXPECT_EQ(RecGetOwner(R_NOEUD_ARC_ORIG, rep), R(c));
    EXPECT_EQ(RecGetOwner(R_NOEUD_ARC_EXT, rep), R(n2_));
    EXPECT_EQ(GetGraphicStatus(Graphics(l12_).front()), 5);
    EXPECT_EQ(GetGraphicStatus(Graphics(n1_).front()), 5);
    // n2 leaves and takes l12 with its port and pattern out of the membership; n1 and its
    // dependants stay, hidden in the fold.
    EXPECT_EQ(Roster(), "11110000000");
}

// A new link at a node inside a folded subnet takes the fold's part: refused towards a node
// outside it (when checking), hidden when its other end is loose or inside the same fold.
TEST_F(SubnetTest, ANewLinkAtAMemberOfAFoldedSubnet) {
    FInsertObjectInSubnet(s_, n2_, kEnd);
    FInsertObjectInSubnet(s_, bound_, kEnd);
    RecInsertMember(R_SOUSRESEAU_NOEUD, s_, R(Node(u"fold", 50)));
    // A null node stands for a loose end. Both directions are listed, so the check has to look at
    // the origin as well as the extremity.
    const struct {
        const char* what;
        void* origin;
        void* extremity;
        int error;
    } cases[] = {
        {"towards a node outside", n2_, n3_, FERR_NODE_COMPACTED},
        {"from a node outside", n3_, n2_, FERR_NODE_COMPACTED},
        {"loose other end", n2_, nullptr, 0},
        {"loose origin", nullptr, n2_, 0},
        {"both inside the fold", n2_, bound_, 0},
    };
    for (const auto& c : cases) {
        void* link = FCreateLink(FOriginNode, c.origin, FExtremityNode, c.extremity, 0);
        EXPECT_EQ(FErrorCode, c.error) << c.what;
        if (c.error != 0) {
            EXPECT_EQ(link, nullptr) << c.what;
            // A refused link is null and has no graphic to look at.
            continue;
        }
        ASSERT_NE(link, nullptr) << c.what;
        EXPECT_EQ(GetGraphicStatus(Graphics(link).front()), kGraphicHiddenOffScreen) << c.what;
    }
    // Outside any fold a new link is shown.
    void* plain = FCreateLink(FOriginNode, n1_, FExtremityNode, n3_, 0);
    EXPECT_EQ(GetGraphicStatus(Graphics(plain).front()), kGraphicNew);
}

// What a fold elsewhere hides cannot be shown in the subnet; the subnet's own fold does not count.
TEST_F(SubnetTest, ObjectsHiddenByAFoldAreNotShowable) {
    // Created before any fold exists: once n3 is folded, a link to it from n1 outside would be
    // refused, as the previous test shows.
    Record* rep = R(FCreateLink(FOriginNode, n1_, FExtremityNode, n3_, 0));
    ASSERT_NE(rep, nullptr);
    Record* other = static_cast<Record*>(FCreateSubnet(net_, 0));
    FInsertObjectInSubnet(other, n3_, kEnd);
    FInsertObjectInSubnet(s_, n3_, kEnd);
    EXPECT_EQ(IsShowableInSubnet(s_, R(n3_)), 1);
    RecInsertMember(R_SOUSRESEAU_NOEUD, other, R(Node(u"fold", 50)));
    EXPECT_EQ(IsShowableInSubnet(s_, R(n3_)), 0);
    EXPECT_EQ(IsShowableInSubnet(other, R(n3_)), 1);

    // A node folded into a compaction node, and a link a representative link stands for.
    RecInsertMember(R_NOEUD_NOEUD, R(Node(u"compaction", 60)), R(n2_));
    EXPECT_EQ(IsShowableInSubnet(s_, R(n2_)), 0);
    RecInsertMember(R_ARC_ARC_NODECOMP, rep, R(l12_));
    EXPECT_EQ(IsShowableInSubnet(s_, R(l12_)), 0);
    // n1 and l13 were never put into this subnet, so membership plays no part in the answer. l13
    // stays showable although its end n3 is not: only what hides the link itself counts.
    EXPECT_EQ(IsShowableInSubnet(s_, Common(n1_)), 1);
    EXPECT_EQ(IsShowableInSubnet(s_, R(l13_)), 1);
}

// A space that shows the subnet but not its net: members get a graphic there, and lose it
// when they leave unless another subnet it shows still holds them.
TEST_F(SubnetTest, SpacesShowingOnlyTheSubnetFollowItsMembers) {
    Record* space = RecCreateESPACE();
    RecSetDouble(space, A_ESPACE_ZOOML, 1.0);
    // Ties the space to the subnet alone; the net is not associated with it, so graphics there can
    // come only from membership.
    RecCreateSSRESESP(s_, space);
    // Created now but attached to the space only later, so that the same subnet first does not
    // count for n2 and then does.
    Record* t = static_cast<Record*>(FCreateSubnet(net_, 0));
    FInsertObjectInSubnet(s_, l12_, FConnectedNodes, kEnd);
    Record* n1Graphic = FindObjectGraphic(Common(n1_), space);
    ASSERT_NE(n1Graphic, nullptr);
    EXPECT_EQ(GetGraphicStatus(n1Graphic), 2);
    EXPECT_EQ(GraphicSymbol(n1Graphic), GraphicSymbol(Graphics(n1_).back()));
    // A link and its pattern get symbols of their own in the new space.
    Record* linkGraphic = FindObjectGraphic(Common(l12_), space);
    ASSERT_NE(linkGraphic, nullptr);
    EXPECT_NE(GraphicSymbol(linkGraphic),
              GraphicSymbol(FindObjectGraphic(Common(l12_), GetDefaultSpace())));
    EXPECT_NE(FindObjectGraphic(Common(pattern_), space), nullptr);

    // n2 is on screen there and also in t, which the space does not show.
    FInsertObjectInSubnet(t, n2_, kEnd);
    Record* n2Graphic = FindObjectGraphic(Common(n2_), space);
    RecSetInt(n2Graphic, A_OBJGRAPH_STATUT, 0);
    // The graphics with status 2 are deleted at once. That of n2 was given status 0, so its record
    // survives the removal and is marked 4 instead.
    FRemoveObjectFromSubnet(s_, l12_, FConnectedNodes, kEnd);
    EXPECT_EQ(FindObjectGraphic(Common(n1_), space), nullptr);
    EXPECT_EQ(FindObjectGraphic(Common(l12_), space), nullptr);
    EXPECT_EQ(FindObjectGraphic(Common(pattern_), space), nullptr);
    EXPECT_EQ(RecGetInt(n2Graphic, A_OBJGRAPH_STATUT), 4);

    // A node that another shown subnet holds keeps its graphic.
    RecCreateSSRESESP(t, space);
    FInsertObjectInSubnet(s_, n2_, kEnd);
    Record* kept = FindObjectGraphic(Common(n2_), space);
    ASSERT_NE(kept, nullptr);
    FRemoveObjectFromSubnet(s_, n2_, kEnd);
    // Comparing the record itself shows that the graphic was kept, not deleted and created again.
    EXPECT_EQ(FindObjectGraphic(Common(n2_), space), kept);
}

TEST_F(SubnetTest, NewPatternsJoinTheSubnetsOfTheirLink) {
    FInsertObjectInSubnet(s_, l12_, FConnectedNodes, kEnd);
    PlacePatternOnLink(R(l12_), model_);
    Record* fresh = FirstMemberOrNull(R_ARC_MOTIF, R(l12_));
    // The old pattern joined along with the link, so finding it here again would let the last
    // check succeed without testing anything.
    ASSERT_NE(fresh, pattern_);
    EXPECT_EQ(IsObjectInSubnet(GetObjectCommonRecord(fresh), s_), 1);
}

} // namespace
} // namespace vesk::testing
