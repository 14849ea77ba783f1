// Joining and leaving groups: the dominant group, what it gives, what leaving gives back.
#include "graph/context_services.h"
#include <gtest/gtest.h>

#include "edit_delete_support.h"
#include "graph/create/node_create.h"
#include "graph/graphic_effect.h"
#include "graph/graphic_status.h"
#include "graph/graphic_symbol.h"
#include "graph/query/group_membership.h"
#include "graph/query/object_list.h"

namespace vesk::testing {
namespace {

// Adds readers for what a group gives its members: symbol, settings and effects. They look at the
// object's graphic in the default space.
class GroupTest : public EditTest {
  protected:
    // Hides the one-argument Group of the base, so a priority must be given. The ruling group
    // hands settings such as visibility and arrow to its members, so these fields get definite
    // values here instead of staying as the constructor leaves them.
    Record* Group(int kind, int priority, Record* symbol = nullptr, int visible = 1) {
        Record* g = EditTest::Group(kind);
        RecSetInt(g, A_CLASSE_PRIOR, priority);
        RecSetInt(g, A_CLASSE_VISIB, visible);
        RecSetInt(g, A_CLASSE_DETEC, 1);
        RecSetInt(g, A_CLASSE_TYPEFLECHE, F_NO_ARROW);
        RecSetInt(g, A_CLASSE_MASQUEETAT, kStateSelectable | kStateMovable | kStateResizable);
        // A group without a symbol has none to give.
        if (symbol != nullptr) SetGroupSymbol(g, symbol);
        return g;
    }
    // Records an integer effect on the group. Members take it up on joining, so call this before
    // the insertion.
    static void Effect(Record* group, int code, int value) {
        Record* e = RecCreateEFFCLASSE(group);
        RecSetInt(e, A_EFFCLASSE_TYPEEFF, code);
        RecSetInt(e, A_EFFCLASSE_VALINT, value);
    }
    // The value of the code's entry in force on the master graphic, -1 without one.
    static int InForce(void* object, int code) {
        for (Record* e : Entries(MasterGraphic(object), code)) {
            // An object can hold several entries for one code, as when one group's effect
            // displaces another's. Entries in other states are skipped, and a pending one counts
            // as in force.
            const int state = RecGetInt(e, A_EFFDIR_ETAT);
            if (state == kEntryInForce || state == kEntryPending)
                return RecGetInt(e, A_EFFDIR_VALINT);
        }
        return -1;
    }
    static Record* MasterGraphic(void* object) {
        return FindObjectGraphic(Common(object), GetDefaultSpace());
    }
    static Record* SymbolOf(void* object) { return GraphicSymbol(MasterGraphic(object)); }
    static std::vector<void*> Items(FObjectList* list) {
        std::vector<void*> out;
        for (ResultCell* c = FirstCell(list); c != nullptr; c = c->next)
            out.push_back(c->value);
        // The values are copied out first because the list is freed here; the caller must not use
        // the list again.
        FDeleteList(list);
        return out;
    }
};

TEST_F(GroupTest, JoiningTheRulingGroupGivesItsLookAndLeavingGivesTheDefaultsBack) {
    void* node = FCreateNode(1.0, 2.0, 0);
    // Noted before joining, so that the test can tell whether leaving brings back this very symbol
    // and not just another one.
    Record* defaultSymbol = SymbolOf(node);
    Record* symbol = RecCreateFIGURINE();
    // The group differs from the defaults in symbol, visibility, priority and line colour, so each
    // can be followed in and out. Its priority of 300 is enough to outrank the default node group.
    Record* group = Group(T_NOEUD, 300, symbol, /*visible=*/0);
    Effect(group, FLineColor, 5);

    FInsertObjectInGroup(group, node);
    ASSERT_EQ(FErrorCode, 0);
    EXPECT_EQ(GetDominantGroup(Common(node)), group);
    EXPECT_EQ(SymbolOf(node), symbol);
    EXPECT_EQ(RecGetInt(Common(node), A_OBJAPP_VISIB), 0);
    EXPECT_EQ(RecGetInt(Common(node), A_OBJAPP_PRIOR), 300);
    // Visibility 0 also reaches the graphic's status. Once the group is left, the graphic counts
    // as new again.
    EXPECT_EQ(RecGetInt(MasterGraphic(node), A_OBJGRAPH_STATUT), kGraphicHiddenOffScreen);
    EXPECT_EQ(InForce(node, FLineColor), 5);

    FRemoveObjectFromGroup(group, node);
    ASSERT_EQ(FErrorCode, 0);
    EXPECT_EQ(GetDominantGroup(Common(node)), GetDefaultNodeGroup());
    EXPECT_EQ(SymbolOf(node), defaultSymbol);
    EXPECT_EQ(RecGetInt(Common(node), A_OBJAPP_VISIB), 1);
    // Compared with the default group's own priority rather than a fixed number, so the test holds
    // if that default changes.
    EXPECT_EQ(RecGetInt(Common(node), A_OBJAPP_PRIOR),
              RecGetInt(GetDefaultNodeGroup(), A_CLASSE_PRIOR));
    EXPECT_EQ(RecGetInt(MasterGraphic(node), A_OBJGRAPH_STATUT), kGraphicNew);
    // -1 means that no line colour entry is in force: the group's effect went with the membership.
    EXPECT_EQ(InForce(node, FLineColor), -1);
    EXPECT_EQ(FIsGroupMember(node, group), 0);
}

TEST_F(GroupTest, OfEqualGroupsTheOneJoinedLastRulesAndTheDefaultKeepsATie) {
    void* node = FCreateNode(0.0, 0.0, 0);
    const int base = RecGetInt(GetDefaultNodeGroup(), A_CLASSE_PRIOR);
    // Same priority as the default group but invisible, so a visibility of 0 on the node would
    // betray that the tie had gone the wrong way.
    Record* tie = Group(T_NOEUD, base, nullptr, 0);
    FInsertObjectInGroup(tie, node);
    EXPECT_EQ(GetDominantGroup(Common(node)), GetDefaultNodeGroup());
    EXPECT_EQ(RecGetInt(Common(node), A_OBJAPP_VISIB), 1) << "a tie gives the default's settings";

    Record* first = Group(T_NOEUD, 300);
    // The two groups differ in visibility and colour. With both joined the node shows 0 and 4,
    // those of the second; once the second is left it shows 1 and 3, those of the first.
    Record* second = Group(T_NOEUD, 300, nullptr, 0);
    Effect(first, FLineColor, 3);
    Effect(second, FLineColor, 4);
    FInsertObjectInGroup(first, node);
    FInsertObjectInGroup(second, node);
    EXPECT_EQ(GetDominantGroup(Common(node)), second);
    // Settings and effects agree on the ruling group.
    EXPECT_EQ(RecGetInt(Common(node), A_OBJAPP_VISIB), 0);
    EXPECT_EQ(InForce(node, FLineColor), 4);

    FRemoveObjectFromGroup(second, node);
    EXPECT_EQ(GetDominantGroup(Common(node)), first);
    EXPECT_EQ(RecGetInt(Common(node), A_OBJAPP_VISIB), 1);
    EXPECT_EQ(InForce(node, FLineColor), 3) << "the effect the leaving group displaced returns";
}

TEST_F(GroupTest, OfEqualGroupsTheOneJoinedLastGivesTheSymbol) {
    void* node = FCreateNode(0.0, 0.0, 0);
    Record* firstSymbol = RecCreateFIGURINE();
    Record* secondSymbol = RecCreateFIGURINE();
    Record* first = Group(T_NOEUD, 300, firstSymbol);
    Record* second = Group(T_NOEUD, 300, secondSymbol);
    FInsertObjectInGroup(first, node);
    FInsertObjectInGroup(second, node);
    // The lookup of the symbol to display and the symbol actually attached to the graphic must
    // agree on the group joined last.
    EXPECT_EQ(FindDisplayedSymbol(MasterGraphic(node)), secondSymbol);
    EXPECT_EQ(SymbolOf(node), secondSymbol);
    FRemoveObjectFromGroup(second, node);
    EXPECT_EQ(SymbolOf(node), firstSymbol);
}

TEST_F(GroupTest, WhatTheObjectSetsItselfSurvivesJoiningAndLeaving) {
    // The first 0 is the node's own visibility and the last one closes the attribute list.
    // Highlighting is not set, so it stays open to the group.
    void* node = FCreateNode(0.0, 0.0, FVisibility, 0, FPriority, 7, 0);
    Record* group = Group(T_NOEUD, 300, nullptr, 1);
    RecSetInt(group, A_CLASSE_EVID, 1);
    FInsertObjectInGroup(group, node);
    EXPECT_EQ(RecGetInt(Common(node), A_OBJAPP_VISIB), 0);
    EXPECT_EQ(RecGetInt(Common(node), A_OBJAPP_PRIOR), 7);
    // Only highlighting follows the group, going to 1 on joining and back to 0 on leaving.
    // Visibility 0 and priority 7 hold against the group's 1 and 300.
    EXPECT_EQ(RecGetInt(Common(node), A_OBJAPP_EVID), 1);
    FRemoveObjectFromGroup(group, node);
    EXPECT_EQ(RecGetInt(Common(node), A_OBJAPP_VISIB), 0);
    EXPECT_EQ(RecGetInt(Common(node), A_OBJAPP_PRIOR), 7);
    EXPECT_EQ(RecGetInt(Common(node), A_OBJAPP_EVID), 0);
}

TEST_F(GroupTest, PriorityAndHighlightingReachPortsWithoutOwnValues) {
    void* node = FCreateNode(0.0, 0.0, 0);
    Record* port = Port(node, 2027, 1);
    Record* own = Port(node, 2027, 2);
    // The entry marks the priority as the port's own and the next line stores its value. The mark
    // is what keeps the group's priority from replacing it.
    SetOwnAttributeEntry(Common(own), FPriority, 1);
    RecSetInt(Common(own), A_OBJAPP_PRIOR, 1);
    Record* group = Group(T_NOEUD, 300);
    RecSetInt(group, A_CLASSE_EVID, 1);
    FInsertObjectInGroup(group, node);
    // The port without a value of its own ends one above the group's 300, while the other port
    // keeps its 1.
    EXPECT_EQ(RecGetInt(Common(port), A_OBJAPP_PRIOR), 301);
    EXPECT_EQ(RecGetInt(Common(own), A_OBJAPP_PRIOR), 1);
    EXPECT_EQ(RecGetInt(Common(port), A_OBJAPP_EVID), 1);
}

TEST_F(GroupTest, RefusedCallsReportTheirErrorAndChangeNothing) {
    void* node = FCreateNode(0.0, 0.0, 0);
    void* other = FCreateNode(5.0, 0.0, 0);
    void* link = Link(node, other);
    Record* nodes = Group(T_NOEUD, 300);
    Record* links = Group(T_ARC, 300);
    // Gives the node group one real member, so the closing checks can show that an existing
    // membership survives the refused calls and that none was added for node.
    FInsertObjectInGroup(nodes, other);
    // Its address stands for a pointer that is no record of the store.
    int notARecord = 0;
    // A group passed as the object stands for its members, which is why a node group is refused by
    // a link group with the same code as a single link in a node group.
    const struct {
        const char* what;
        void (*call)(void*, void*);
        void* group;
        void* object;
        int error;
    } cases[] = {
        {"insert into a predefined group", FInsertObjectInGroup, GetDefaultNodeGroup(), node, 1002},
        {"insert a link into a node group", FInsertObjectInGroup, nodes, link, 803},
        {"insert a node group's members into a link group", FInsertObjectInGroup, links, nodes,
         803},
        {"insert into no group", FInsertObjectInGroup, node, node, 1001},
        {"insert no object", FInsertObjectInGroup, nodes, &notARecord, 9},
        {"remove from a predefined group", FRemoveObjectFromGroup, GetDefaultNodeGroup(), node,
         1002},
        {"remove a non-member", FRemoveObjectFromGroup, nodes, node, 805},
        {"remove a link group's members", FRemoveObjectFromGroup, nodes, links, 1003},
    };
    for (const auto& c : cases) {
        // Counted afresh before each call, so a failure points to the one case that changed the
        // store.
        const std::size_t before = GetStoreMemory().live_records;
        c.call(c.group, c.object);
        EXPECT_EQ(FErrorCode, c.error) << c.what;
        EXPECT_EQ(GetStoreMemory().live_records, before) << c.what;
    }
    EXPECT_EQ(FIsGroupMember(other, nodes), 1);
    EXPECT_EQ(FIsGroupMember(node, nodes), 0);
}

TEST_F(GroupTest, MembershipQueries) {
    void* a = FCreateNode(0.0, 0.0, 0);
    void* b = FCreateNode(1.0, 0.0, 0);
    Record* g1 = Group(T_NOEUD, 300);
    Record* g2 = Group(T_NOEUD, 250);
    EXPECT_EQ(FGetObjectGroups(a), nullptr) << "predefined groups are never listed";
    // The default group is left out of the list above, yet asking for it by name still reports
    // membership.
    EXPECT_EQ(FIsGroupMember(a, GetDefaultNodeGroup()), 1);
    FInsertObjectInGroup(g1, a);
    FInsertObjectInGroup(g2, a);
    FInsertObjectInGroup(g1, b);
    // Joining order and falling priority coincide here: g1 with 300 was joined first, g2 with 250
    // second.
    EXPECT_EQ(Items(FGetObjectGroups(a)), (std::vector<void*>{g1, g2}));
    EXPECT_EQ(Items(FGetGroupMembers(g1)), (std::vector<void*>{a, b}));
    // Asking about an object of the wrong kind is an error and not just a no, so only the error
    // code is looked at.
    FIsGroupMember(Link(a, b), g1);
    EXPECT_EQ(FErrorCode, 803);
}

TEST_F(GroupTest, ASourceGroupInsertsEachMemberWithOneEventNamingTheSource) {
    void* a = FCreateNode(0.0, 0.0, 0);
    void* b = FCreateNode(1.0, 0.0, 0);
    Record* source = Group(T_NOEUD, 250);
    Record* target = Group(T_NOEUD, 300);
    FInsertObjectInGroup(source, a);
    FInsertObjectInGroup(source, b);
    // Switched on only after the source group is filled, so that the insertions into it add
    // nothing to the events examined below.
    SetEventMask(0x80);
    const auto mark = Mark();
    FInsertObjectInGroup(target, source);
    const auto events = EventsSince(mark);
    // Two members give two events of code 131; the insertion of the group as a whole posts none of
    // its own.
    ASSERT_EQ(Codes(events), (std::vector<int>{131, 131}));
    for (const auto& e : events)
        EXPECT_EQ(RecGetPointer(e.params[2], A_PARAMEVT_VALPTR), source);
    EXPECT_EQ(Items(FGetGroupMembers(target)), (std::vector<void*>{a, b}));
    // Events still held would outlast the test's steps; they go first, then the mask returns to
    // zero.
    DeleteAllEvents();
    SetEventMask(0);
}

// The flags a group's flag-model assignment gave go with the membership.
class GroupFlagTest : public GroupTest, public ::testing::WithParamInterface<int> {};

// Runs once for each mask. In both runs the flag must go and the record count must return to its
// value before joining.
TEST_P(GroupFlagTest, LeavingDeletesTheAssignedFlagsAtOnceOrDeferred) {
    const int mask = GetParam();
    void* node = FCreateNode(0.0, 0.0, 0);
    // The model must outrank the default flag model to rule its flags.
    Record* model = Group(T_DRAPEAU, RecGetInt(GetDefaultFlagModel(), A_CLASSE_PRIOR) + 1);
    Record* group = Group(T_NOEUD, 300);
    // Ties the model to the group, so that a node joining the group gets a flag made from it.
    RecCreateASSDRAP(group, model);
    // Taken with the model and its assignment already in the store, so only what joining adds can
    // make a difference.
    const std::size_t before = GetStoreMemory().live_records;
    FInsertObjectInGroup(group, node);
    // The flag hangs on the node as a sub-object. This gives its common record, and the flag
    // record itself is fetched from that.
    Record* flagCommon = FirstMemberOrNull(R_OBJAPP_OBJAPP, Common(node));
    ASSERT_NE(flagCommon, nullptr);
    Record* flag = GetObjectSpecificRecord(flagCommon);

    // Set only now, so the joining above runs with no events and the mask affects the leaving
    // alone.
    SetEventMask(mask);
    FRemoveObjectFromGroup(group, node);
    if (mask == 0) {
        EXPECT_TRUE(Gone(flag));
    } else {
        EXPECT_FALSE(Gone(flag));
        // Between leaving and pumping, the flag is still registered but already reads as absent.
        EXPECT_TRUE(IsObjectAbsent(flag));
        win::Pump();
        EXPECT_TRUE(Gone(flag));
    }
    DeleteAllEvents();
    SetEventMask(0);
    EXPECT_EQ(GetStoreMemory().live_records, before);
}

// 0 takes the immediate branch of the test and 64 the deferred one.
INSTANTIATE_TEST_SUITE_P(Masks, GroupFlagTest, ::testing::Values(0, 64));

} // namespace
} // namespace vesk::testing

namespace vesk::testing {
namespace {

class GroupLeavingTest : public GroupTest {
  protected:
    // Fetches the symbol anew on each call, since a rebuild may give the link another one; a
    // symbol pointer kept from before must not be reused.
    static std::size_t ShapeItems(void* link) {
        std::size_t n = 0;
        Record* symbol = SymbolOf(link);
        ForEachMember(R_FIGURINE_ITEM, symbol, [&](Record*) { ++n; });
        return n;
    }
};

TEST_F(GroupLeavingTest, ALinkLeavingAnArrowGroupLosesItsArrowAndIsRebuilt) {
    void* a = FCreateNode(0.0, 0.0, 0);
    void* b = FCreateNode(100.0, 0.0, 0);
    void* link = Link(a, b);
    // The plain link serves as the measure, so the test needs no fixed number of items for a link
    // or an arrow.
    const std::size_t plain = ShapeItems(link);
    Record* arrows = Group(T_ARC, 300);
    // Replaces the no-arrow value that Group writes, and must come before the insertion, which
    // hands the arrow to the link.
    RecSetInt(arrows, A_CLASSE_TYPEFLECHE, F_ORIGIN);
    FInsertObjectInGroup(arrows, link);
    ASSERT_EQ(RecGetInt(R(link), A_ARC_TYPEFLECHE), F_ORIGIN);
    ASSERT_GT(ShapeItems(link), plain);

    FRemoveObjectFromGroup(arrows, link);
    EXPECT_EQ(FErrorCode, 0);
    EXPECT_EQ(RecGetInt(R(link), A_ARC_TYPEFLECHE), F_NO_ARROW);
    // The arrow value alone would not prove a rebuild; the item count shows that the drawn shape
    // lost the arrow as well.
    EXPECT_EQ(ShapeItems(link), plain);
}

// Unlike a node, which goes back to its default symbol, a drawing gets a symbol of its own when
// the group's is taken away.
TEST_F(GroupLeavingTest, ADrawingLeavingItsSymbolGroupKeepsAnEmptySymbolOfItsOwn) {
    void* drawing = FCreateDrawing(0.0, 0.0, 0);
    Record* symbol = RecCreateFIGURINE();
    Record* group = Group(T_HABILLAGE, 300, symbol);
    FInsertObjectInGroup(group, drawing);
    ASSERT_EQ(SymbolOf(drawing), symbol);
    FRemoveObjectFromGroup(group, drawing);
    EXPECT_EQ(FErrorCode, 0);
    Record* own = SymbolOf(drawing);
    ASSERT_NE(own, nullptr);
    // The group's symbol was made without items too, so being empty proves nothing by itself; the
    // pointers must differ to show that the drawing no longer shares it.
    EXPECT_NE(own, symbol);
    EXPECT_EQ(FirstMemberOrNull(R_FIGURINE_ITEM, own), nullptr);
}

} // namespace
} // namespace vesk::testing
