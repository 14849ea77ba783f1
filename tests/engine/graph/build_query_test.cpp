// Object lists, finding objects and user data.
#include <algorithm>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "build_support.h"
#include "graph/query/object_sets.h"
#include "store/constructors.h"
#include "store/destructors.h"
#include "vesk/vesk_private.h"

namespace vesk::testing {
namespace {

using ListTest = BuildTest;
using FindTest = BuildTest;
using UserDataTest = BuildTest;

TEST_F(ListTest, InsertPositionsKeepTheHeaderTrue) {
    void* a = Node(u"a");
    void* b = Node(u"b");
    void* c = Node(u"c");
    void* d = Node(u"d");
    // In an empty list, position 0, the first place and a place far past the end come to the same:
    // the object becomes the sole cell.
    for (int position : {0, 1, 5}) {
        FObjectList* list = FCreateList();
        FInsertObjectInList(a, list, position);
        EXPECT_EQ(Cells(list), std::vector<void*>{a}) << position;
        FDeleteList(list);
    }
    struct Case {
        int position;
        std::vector<void*> expected;
    };
    // Positions count from 1 and name the place the new cell will take: 2 turns a, b, c into a, d,
    // b, c. Both 4, one past the end, and 0 append.
    const Case cases[] = {{1, {d, a, b, c}},
                          {2, {a, d, b, c}},
                          {3, {a, b, d, c}},
                          {4, {a, b, c, d}},
                          {0, {a, b, c, d}}};
    for (const Case& k : cases) {
        // Each case gets its own list, since an insertion would shift the places the next case
        // counts on.
        FObjectList* list = FCreateList();
        for (void* o : {a, b, c})
            FInsertObjectInList(o, list, 0);
        FInsertObjectInList(d, list, k.position);
        EXPECT_EQ(Cells(list), k.expected) << k.position;
        FDeleteList(list);
    }
}

TEST_F(ListTest, RemoveClearMergeAndDeleteNeverTouchTheObjects) {
    void* a = Node(u"a");
    void* b = Node(u"b");
    FObjectList* list = FCreateList();
    // The same object may stand in a list more than once, each time in a cell of its own.
    for (void* o : {a, b, a})
        FInsertObjectInList(o, list, 0);
    // Removal takes the first matching cell and leaves the rest: a, b, a becomes b, a.
    FRemoveObjectFromList(a, list);
    EXPECT_EQ(Cells(list), (std::vector<void*>{b, a}));
    // With the tail removed, the list's end has to move back to b. Otherwise the append on the
    // next line would hang from a cell that is gone.
    FRemoveObjectFromList(a, list); // the last cell
    FInsertObjectInList(a, list, 0);
    EXPECT_EQ(Cells(list), (std::vector<void*>{b, a}));
    FRemoveObjectFromList(net_, list); // absent: nothing
    EXPECT_EQ(FErrorCode, 0);
    EXPECT_EQ(Cells(list).size(), 2u);

    // The count says how many lists follow, and a null one adds nothing. The cast makes sure a
    // pointer of the right type is passed. The result is a separate list, so the source keeps its
    // cells and both need freeing.
    FObjectList* merged = FMergeLists(2, list, static_cast<FObjectList*>(nullptr));
    EXPECT_EQ(Cells(merged), (std::vector<void*>{b, a}));
    EXPECT_EQ(Cells(list), (std::vector<void*>{b, a}));
    EXPECT_EQ(Take(FMergeLists(0)), std::vector<void*>{});

    // Clearing empties the list but keeps it usable, as the insertion that follows shows; position
    // 3 in the emptied list falls back to the first place.
    FClearList(list);
    EXPECT_TRUE(Cells(list).empty());
    FInsertObjectInList(b, list, 3);
    EXPECT_EQ(Cells(list), std::vector<void*>{b});

    // Taken before the lists are freed, so that freeing them can be shown to leave the live
    // records alone. Freeing a null list is accepted without an error.
    const auto before = Live();
    FDeleteList(list);
    FDeleteList(merged);
    FDeleteList(nullptr);
    EXPECT_EQ(FErrorCode, 0);
    EXPECT_EQ(Live(), before) << "lists hold no records";
    // Both lists held this node, and it is still found by name after they are gone.
    EXPECT_EQ(FGetObjectByName(F_NODE_TYPE, u"a"), a);
}

TEST_F(ListTest, BadListsAndObjectsAreRefused) {
    void* a = Node(u"a");
    FObjectList fake{3005, 0, nullptr, nullptr}; // right tag, never made by the engine
    FObjectList* list = FCreateList();
    // The address of a local is a pointer that is not null yet names no object of the engine.
    int junk = 0;
    // The codes tell the refusals apart: 1301 for a bad list, 9 for something that is no object,
    // 1302 for a negative position.
    FInsertObjectInList(a, &fake, 0);
    EXPECT_EQ(FErrorCode, 1301);
    FInsertObjectInList(&junk, list, 0);
    EXPECT_EQ(FErrorCode, 9);
    FInsertObjectInList(a, list, -1);
    EXPECT_EQ(FErrorCode, 1302);
    FRemoveObjectFromList(a, nullptr);
    EXPECT_EQ(FErrorCode, 1301);
    FClearList(&fake);
    EXPECT_EQ(FErrorCode, 1301);
    FDeleteList(&fake);
    EXPECT_EQ(FErrorCode, 1301);
    EXPECT_EQ(FMergeLists(1, &fake), nullptr);
    EXPECT_EQ(FErrorCode, 1301);
    // This list was the target of two refused insertions, and neither left a cell behind.
    EXPECT_TRUE(Cells(list).empty());
    FDeleteList(list);
    FDeleteList(list); // already freed: refused, not freed twice
    EXPECT_EQ(FErrorCode, 1301);
}

TEST_F(FindTest, NamesAndNumbersAreFoundInTheCurrentNetOnly) {
    void* first = FCreateNode(0, 0, FObjectName, u"A", FObjectNumber, 5, 0);
    void* second = FCreateNode(0, 0, FObjectName, u"A", FObjectNumber, 5, 0);
    // When names or numbers clash, the single look-up answers the newest object, while the list
    // runs from the oldest to the newest.
    EXPECT_EQ(FGetObjectByName(F_NODE_TYPE, u"A"), second);
    EXPECT_EQ(FGetObjectByNumber(F_NODE_TYPE, 5), second);
    EXPECT_EQ(Take(FGetObjectsByName(F_NODE_TYPE, u"A")), (std::vector<void*>{first, second}));
    EXPECT_EQ(Take(FGetObjectsByNumber(F_NODE_TYPE, 5)), (std::vector<void*>{first, second}));
    EXPECT_EQ(FGetObjectByName(F_NODE_TYPE, u"a"), nullptr) << "case counts";
    EXPECT_EQ(FGetObjectByNumber(F_NODE_TYPE, 0), nullptr);
    EXPECT_EQ(FGetObjectsByName(F_NODE_TYPE, nullptr), nullptr);
    EXPECT_EQ(FGetObjectByName(1999, u"A"), nullptr);

    // Being deleted: gone at once.
    SetBeingDeleted(Common(second), 1);
    EXPECT_EQ(FGetObjectByName(F_NODE_TYPE, u"A"), first);
    EXPECT_EQ(Take(FGetObjectsByType(F_NODE_TYPE)), std::vector<void*>{first});
    SetBeingDeleted(Common(second), 0);

    void* other = FCreateNet(FObjectName, u"other", FObjectNumber, 9, 0);
    // From here the current net is empty of nodes. Look-ups of nodes by name stay within it,
    // listing by type does not, and nets are found whichever one is current.
    FSetCurrentNet(other);
    EXPECT_EQ(FGetObjectByName(F_NODE_TYPE, u"A"), nullptr);
    EXPECT_EQ(Take(FGetObjectsByType(F_NODE_TYPE)).size(), 2u) << "listed in every net";
    EXPECT_EQ(FGetObjectByName(F_NET_TYPE, u"main"), net_);
    EXPECT_EQ(FGetObjectByNumber(F_NET_TYPE, 9), other);
    EXPECT_EQ(FGetObjectNet(first), net_);
}

TEST_F(FindTest, SubnetsGroupsAndSpacesFollowTheirScope) {
    void* sub = FCreateSubnet(net_, FObjectName, u"s", FObjectNumber, 4, 0);
    EXPECT_EQ(FGetObjectByName(F_SUBNET_TYPE, u"s"), sub);
    EXPECT_EQ(FGetObjectByNumber(F_SUBNET_TYPE, 4), sub);
    // A subnet is searched for in the current net, so without one even an existing subnet is not
    // found.
    SetCurrentNet(nullptr);
    EXPECT_EQ(FGetObjectsByNumber(F_SUBNET_TYPE, 4), nullptr);
    FSetCurrentNet(net_);

    // Predefined groups answer to their names but are left out of the list, which is null here
    // because no other group was made.
    EXPECT_EQ(FGetObjectByName(F_GROUP_TYPE, u"FDefaultNodeGroup"), GetDefaultNodeGroup());
    EXPECT_EQ(FGetObjectsByType(F_GROUP_TYPE), nullptr) << "predefined groups are never listed";
    EXPECT_EQ(FGetObjectByName(F_FLAG_MODEL_TYPE, u"FDefaultFlagModel"), GetDefaultFlagModel());
    EXPECT_EQ(FGetObjectByNumber(F_SPACE_TYPE, -1), nullptr) << "never the default space";
    EXPECT_EQ(FGetObjectsByType(F_SPACE_TYPE), nullptr);
    FGetObjectsByType(1234);
    EXPECT_EQ(FErrorCode, 1108);

    EXPECT_EQ(FGetObjectType(net_), F_NET_TYPE);
    EXPECT_EQ(FGetObjectType(sub), F_SUBNET_TYPE);
    EXPECT_EQ(FGetObjectType(GetDefaultFlagModel()), F_FLAG_MODEL_TYPE);
    // A graphic is a record of the engine but not one of the public kinds, so its type reads as 0.
    EXPECT_EQ(FGetObjectType(Graphics(Node(u"n"))[0]), 0);
    // A subnet was made in net_ and still has no answer here: the call returns null and reports
    // 807.
    EXPECT_EQ(FGetObjectNet(sub), nullptr);
    EXPECT_EQ(FErrorCode, 807);
}

// After each step the names are looked up again, one and all: groups are found by the name they
// hold now, however it was written, newest created first, within the kind asked for.
TEST_F(FindTest, GroupsAreFoundByTheNameTheyHoldNow) {
    // Filled in by the steps below, which act on each other's results and so must run in this
    // order.
    Record* g = nullptr;
    Record* h = nullptr;
    Record* model = nullptr;
    struct Look {
        int code;
        const char16_t* name;
        // Pointers to the handles, because the table is built while they are still null; they are
        // read after the step has run.
        std::vector<Record**> all; // oldest first; the single look-up answers the last
    };
    struct Step {
        const char* label;
        std::function<void()> act;
        std::vector<Look> looks;
    };
    // The group names go through these states: g and h are both G, h becomes H, g becomes H, h
    // loses its name, h becomes K, then g takes K from h. The look-ups after the unset step also
    // require that a group without a name is not found under the empty one.
    const Step steps[] = {
        {"created",
         [&] { g = R(FCreateGroup(F_NODE_TYPE, FObjectName, u"G", 0)); },
         {{F_GROUP_TYPE, u"G", {&g}}, {F_FLAG_MODEL_TYPE, u"G", {}}, {F_GROUP_TYPE, u"g", {}}}},
        {"a second group of the name",
         [&] { h = R(FCreateGroup(F_LINK_TYPE, FObjectName, u"G", 0)); },
         {{F_GROUP_TYPE, u"G", {&g, &h}}}},
        {"renamed",
         [&] { FSetGroupAttribute(h, FObjectName, u"H"); },
         {{F_GROUP_TYPE, u"G", {&g}}, {F_GROUP_TYPE, u"H", {&h}}}},
        {"the older group takes the name later: creation order still decides",
         [&] { FSetGroupAttribute(g, FObjectName, u"H"); },
         {{F_GROUP_TYPE, u"G", {}}, {F_GROUP_TYPE, u"H", {&g, &h}}}},
        {"name unset",
         [&] { FUnsetGroupAttribute(h, FObjectName); },
         {{F_GROUP_TYPE, u"H", {&g}}, {F_GROUP_TYPE, u"", {}}}},
        {"written by attribute, as loaders do",
         [&] { RecSetAttribute(h, A_CLASSE_NOM, u"K"); },
         {{F_GROUP_TYPE, u"K", {&h}}, {F_GROUP_TYPE, u"H", {&g}}}},
        {"copied from another group",
         [&] { RecCopyAttribute(h, g, A_CLASSE_NOM); },
         {{F_GROUP_TYPE, u"K", {&g, &h}}, {F_GROUP_TYPE, u"H", {}}}},
        {"a flag model of the same name",
         [&] { model = R(FCreateFlagModel(FObjectName, u"K", 0)); },
         {{F_FLAG_MODEL_TYPE, u"K", {&model}}, {F_GROUP_TYPE, u"K", {&g, &h}}}},
        {"being deleted", [&] { SetBeingDeleted(h, 1); }, {{F_GROUP_TYPE, u"K", {&g}}}},
        {"no longer being deleted",
         [&] { SetBeingDeleted(h, 0); },
         {{F_GROUP_TYPE, u"K", {&g, &h}}}},
        {"dissolved",
         [&] { FDissolveGroup(h); },
         {{F_GROUP_TYPE, u"K", {&g}}, {F_FLAG_MODEL_TYPE, u"K", {&model}}}},
        {"the last one dissolved",
         [&] { FDissolveGroup(g); },
         {{F_GROUP_TYPE, u"K", {}}, {F_FLAG_MODEL_TYPE, u"K", {&model}}}},
    };
    for (const Step& step : steps) {
        step.act();
        // Checked at once, since the look-ups below may set FErrorCode themselves.
        ASSERT_EQ(FErrorCode, 0) << step.label;
        for (const Look& look : step.looks) {
            // Built afresh from the handles as they stand now. An empty vector means that the list
            // look-up must give no objects and the single one null.
            std::vector<void*> all;
            for (Record** r : look.all)
                all.push_back(*r);
            EXPECT_EQ(Take(FGetObjectsByName(look.code, look.name)), all) << step.label;
            EXPECT_EQ(FGetObjectByName(look.code, look.name), all.empty() ? nullptr : all.back())
                << step.label;
        }
        // Asked after each step, so that an index gone wrong is pinned to the step that caused it
        // and not noticed at a later one.
        EXPECT_EQ(VerifyGroupIndex(), "") << step.label;
    }
}

TEST_F(FindTest, NetQueryAndCompareFunction) {
    void* a = Node(u"a");
    void* b = Node(u"b");
    void* link = FCreateLink(FOriginNode, a, FExtremityNode, b, 0);
    EXPECT_EQ(Take(FGetObjectsInNetByType(net_, F_NODE_TYPE)), (std::vector<void*>{a, b}));
    // A type of -1 asks for the net's objects of several kinds together: the two nodes come first,
    // then the link.
    EXPECT_EQ(Take(FGetObjectsInNetByType(net_, -1)), (std::vector<void*>{a, b, link}));
    // A net is a valid type elsewhere but not something to list inside a net, hence 1108. Passing
    // a node where the net belongs gives 201 instead.
    FGetObjectsInNetByType(net_, F_NET_TYPE);
    EXPECT_EQ(FErrorCode, 1108);
    FGetObjectsInNetByType(a, F_NODE_TYPE);
    EXPECT_EQ(FErrorCode, 201);

    Record* property = RecCreateVARAPP(GetDefaultNodeGroup());
    FObjectList* list = FCreateList();
    FInsertObjectInList(a, list, 0);
    FInsertObjectInList(b, list, 0);
    auto all = [](void*, void*) { return 1; };
    // The matches come out in the reverse of the list's order, a, b giving b, a, and the list
    // passed in is not changed.
    EXPECT_EQ(Take(FGetObjectsByCompareFunction(list, property, all)), (std::vector<void*>{b, a}));
    EXPECT_EQ(Cells(list), (std::vector<void*>{a, b}));
    // Compares just the first letter of the name, which is enough to tell these two nodes apart.
    auto onlyA = [](void* o, void*) {
        return int{RecGetString(GetObjectCommonRecord(static_cast<Record*>(o)), A_OBJAPP_NOM)[0] ==
                   u'a'};
    };
    // A null list is not an error: the search finds the node without one being supplied.
    EXPECT_EQ(Take(FGetObjectsByCompareFunction(nullptr, property, onlyA)), std::vector<void*>{a});
    FObjectList* none =
        FGetObjectsByCompareFunction(list, property, [](void*, void*) { return 0; });
    // No match gives an empty list and not null, so the caller still has a list to free.
    ASSERT_NE(none, nullptr);
    EXPECT_TRUE(Take(none).empty());
    // A node in the place of the property is refused with 701 and a null result.
    EXPECT_EQ(FGetObjectsByCompareFunction(list, a, all), nullptr);
    EXPECT_EQ(FErrorCode, 701);
    FDeleteList(list);
}

TEST_F(FindTest, GroupMembersAndDisplayability) {
    void* a = Node(u"a");
    // From here b is made in a second net while a stays in the first, which is what separates the
    // two member queries below.
    FSetCurrentNet(FCreateNet(0));
    void* b = Node(u"b");
    ResultCell* all = GetGroupMembers(GetDefaultNodeGroup());
    std::vector<void*> seen;
    // The cells hold the common records, not the node handles, so the comparison is made against
    // Common(a) and Common(b). The chain is freed with FreeResultList, not as an object list.
    for (ResultCell* c = all; c != nullptr; c = c->next)
        seen.push_back(c->value);
    FreeResultList(all);
    EXPECT_EQ(seen, (std::vector<void*>{Common(a), Common(b)}));
    // Of the two members, a belongs to the other net, so a single cell is expected.
    ResultCell* here = GetGroupMembersInCurrentNet(GetDefaultNodeGroup());
    ASSERT_NE(here, nullptr);
    EXPECT_EQ(here->value, Common(b));
    EXPECT_EQ(here->next, nullptr);
    FreeResultList(here);

    EXPECT_EQ(IsElementDisplayable(Common(b)), 1);
    void* c = Node(u"c");
    void* link = FCreateLink(FOriginNode, b, FExtremityNode, c, 0);
    // Folding a node hides its link as well, although c, the link's other end, is not folded.
    RecInsertMember(R_NOEUD_NOEUD, R(c), R(b)); // b folded into c
    EXPECT_EQ(IsElementDisplayable(Common(b)), 0);
    EXPECT_EQ(IsElementDisplayable(Common(link)), 0);
    RecRemoveMember(R_NOEUD_NOEUD, R(c), R(b));
    // The fold has been undone, so this time the visibility attribute alone makes b undisplayable.
    RecSetInt(Common(b), A_OBJAPP_VISIB, 0);
    EXPECT_EQ(IsElementDisplayable(Common(b)), 0);
    EXPECT_EQ(GetDuplicateOf(nullptr), nullptr);
    // The pointer joins common records, while GetDuplicateOf takes and returns the nodes
    // themselves: Common(a) points to Common(c), and asking for a gives c.
    RecSetPointer(Common(a), A_OBJAPP_DUPLIQUE, Common(c));
    EXPECT_EQ(GetDuplicateOf(R(a)), R(c));
    // The pointer was written by hand for this check and is cleared so that nothing later follows
    // it.
    RecSetPointer(Common(a), A_OBJAPP_DUPLIQUE, nullptr);
    EXPECT_EQ(FindDrawableItemPosition(nullptr, 1), 1);
}

TEST_F(UserDataTest, EveryKindIsSetReadReplacedAndRemoved) {
    void* node = Node(u"n");
    int anchor = 0;
    SetEventMask(0x80);
    const auto mark = Mark();
    FSetUserData(node, u"i", 1, 5);
    FSetUserData(node, u"i", 1, 7);
    FSetUserData(node, u"d", 2, 2.5);
    FSetUserData(node, u"s", 3, u"text");
    FSetUserData(node, u"p", 6, static_cast<void*>(&anchor));
    // A null text is accepted and kept as an empty one of kind 3, as the read of z below confirms.
    FSetUserData(node, u"z", 3, static_cast<const char16_t*>(nullptr));
    EXPECT_EQ(FErrorCode, 0);
    // Six calls give six events, the replacement of i among them; it is the second, and carries
    // the new value 7.
    EXPECT_EQ(Codes(EventsSince(mark)), (std::vector<int>{140, 140, 140, 140, 140, 140}));
    EXPECT_EQ(IntParam(EventsSince(mark)[1], 4), 7);

    FEventParameter v{};
    FGetUserData(node, u"i", &v);
    EXPECT_EQ(v.kind, 1);
    EXPECT_EQ(v.integer, 7);
    FGetUserData(node, u"d", &v);
    EXPECT_EQ(v.kind, 2);
    EXPECT_EQ(v.real, 2.5);
    FGetUserData(node, u"s", &v);
    EXPECT_EQ(v.kind, 3);
    EXPECT_EQ(std::u16string(v.text), u"text");
    FGetUserData(node, u"p", &v);
    EXPECT_EQ(v.kind, 6);
    EXPECT_EQ(v.pointer, &anchor);
    FGetUserData(node, u"z", &v);
    EXPECT_EQ(std::u16string(v.text), u"");
    // For a missing name only kind is relied on to change, to -1. The 99 survives, so a caller
    // must look at kind before using a value.
    v.integer = 99;
    FGetUserData(node, u"missing", &v);
    EXPECT_EQ(v.kind, -1);
    EXPECT_EQ(v.integer, 99);

    // Six calls used five names, i twice, so five records are expected. The walk may end at null
    // or come round to the owner, and both ends are tested for.
    int data = 0;
    for (Record* d = RecFirstMember(R_OBJAPP_UDATA, Common(node));
         d != nullptr && d != Common(node); d = RecNextMember(R_OBJAPP_UDATA, d))
        ++data;
    EXPECT_EQ(data, 5) << "replacing keeps one datum";

    // A clash of kinds keeps the value and reports 9999.
    FSetUserData(node, u"s", 1, 3);
    EXPECT_EQ(FErrorCode, 9999);
    FGetUserData(node, u"s", &v);
    EXPECT_EQ(v.kind, 3);
    // Kind 4 is refused with the same code, and no empty datum is left under the name.
    FSetUserData(node, u"q", 4, 1);
    EXPECT_EQ(FErrorCode, 9999);
    FGetUserData(node, u"q", &v);
    EXPECT_EQ(v.kind, -1);

    const auto deleted = Mark();
    FDeleteUserData(node, u"s");
    // Deleting a name that is not there raises no event, so the two calls give a single 141.
    FDeleteUserData(node, u"missing");
    EXPECT_EQ(Codes(EventsSince(deleted)), std::vector<int>{141});
    FGetUserData(node, u"s", &v);
    EXPECT_EQ(v.kind, -1);
}

// Names that begin alike, the empty name among them, are told apart whole: none is found
// through another that it begins or ends.
TEST_F(UserDataTest, NamesThatShareABeginningAreToldApart) {
    void* node = Node(u"n");
    // Each name gets its index as value: CVG_XPOS holds 0, CVG_X holds 1, the empty name 3. A
    // match on a mere beginning would return another name's number.
    const char16_t* names[] = {u"CVG_XPOS", u"CVG_X", u"CVG", u"", u"CVG_XPOSITION"};
    for (int i = 0; i < 5; ++i)
        FSetUserData(node, names[i], 1, i);
    ASSERT_EQ(FErrorCode, 0);
    for (int i = 0; i < 5; ++i) {
        FEventParameter v{};
        FGetUserData(node, names[i], &v);
        EXPECT_EQ(v.kind, 1) << i;
        EXPECT_EQ(v.integer, i) << i;
    }
    // A null name reads as the empty one.
    FEventParameter v{};
    FGetUserData(node, nullptr, &v);
    // 3 is the index of the empty name in the table above.
    EXPECT_EQ(v.integer, 3);
    // In turn: a cut between two stored names, a stored name with one character more, a beginning
    // shorter than any but the empty name, and the tail of CVG_X.
    const char16_t* missing[] = {u"CVG_XP", u"CVG_XPOS_", u"C", u"VG_X"};
    for (int i = 0; i < 4; ++i) {
        FGetUserData(node, missing[i], &v);
        EXPECT_EQ(v.kind, -1) << "missing " << i;
    }
}

// Every datum at once gives what FGetUserData gives each, in the order it looks through
// them; a short array is filled as far as it goes and the count is the whole.
TEST_F(UserDataTest, AllDataAtOnceMatchEachReadAlone) {
    void* node = Node(u"n");
    int anchor = 0;
    FSetUserData(node, u"i", 1, 7);
    FSetUserData(node, u"d", 2, 2.5);
    FSetUserData(node, u"s", 3, u"text");
    FSetUserData(node, u"p", 6, static_cast<void*>(&anchor));
    FSetUserData(node, u"", 3, static_cast<const char16_t*>(nullptr));
    FDeleteUserData(node, u"d");
    const FChar* names[8] = {};
    FEventParameter values[8] = {};
    // Five data were set and one deleted, leaving four. The arrays have room for eight, so the
    // count comes from the data and not from the capacity.
    ASSERT_EQ(FGetAllUserData(node, 8, names, values), 4);
    EXPECT_EQ(FErrorCode, 0);
    std::vector<std::u16string> seen;
    for (int i = 0; i < 4; ++i) {
        seen.emplace_back(names[i]);
        FEventParameter alone{};
        FGetUserData(node, names[i], &alone);
        EXPECT_EQ(values[i].kind, alone.kind) << i;
        EXPECT_EQ(values[i].integer, alone.integer) << i;
        EXPECT_EQ(values[i].real, alone.real) << i;
        // This compares the pointers, not the characters: both ways of reading must hand out the
        // same stored text.
        EXPECT_EQ(values[i].text, alone.text) << i;
        EXPECT_EQ(values[i].pointer, alone.pointer) << i;
    }
    // Sorted because this check is about which names are there, not about the order of the walk.
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (std::vector<std::u16string>{u"", u"i", u"p", u"s"}));

    const FChar* few[2] = {};
    // One element longer than the capacity passed below, with a mark in the spare place to catch a
    // write past the end.
    FEventParameter fewValues[3] = {};
    fewValues[2].kind = 77;
    EXPECT_EQ(FGetAllUserData(node, 2, few, fewValues), 4);
    EXPECT_EQ(std::u16string(few[0]), std::u16string(names[0]));
    EXPECT_EQ(fewValues[2].kind, 77) << "nothing written past the capacity";
    // With null arrays the call just counts, whatever capacity is given.
    EXPECT_EQ(FGetAllUserData(node, 8, nullptr, nullptr), 4);
    EXPECT_EQ(FGetAllUserData(Node(u"bare"), 8, names, values), 0);

    int junk = 0;
    // A refusal answers -1, which keeps it apart from the 0 of an object that has no data.
    EXPECT_EQ(FGetAllUserData(&junk, 8, names, values), -1);
    EXPECT_EQ(FErrorCode, 9);
    EXPECT_EQ(FGetAllUserData(net_, 8, names, values), -1);
    EXPECT_EQ(FErrorCode, 1108);
}

// Every datum of the object as FGetAllUserData gives them, texts copied.
std::vector<std::tuple<std::u16string, int, int, double, std::u16string, void*>>
AllData(void* object) {
    const FChar* names[16] = {};
    FEventParameter values[16] = {};
    const int count = FGetAllUserData(object, 16, names, values);
    std::vector<std::tuple<std::u16string, int, int, double, std::u16string, void*>> all;
    // The count may exceed the arrays, so the loop is bounded by both. A refusal, -1, runs no pass
    // and gives an empty result.
    for (int i = 0; i < count && i < 16; ++i) {
        const FEventParameter& v = values[i];
        // The text is read for kind 3 alone, and a null becomes empty, since a string must not be
        // built from a null pointer. The copies stay valid after the data are deleted and set
        // again.
        all.emplace_back(names[i], v.kind, v.integer, v.real,
                         v.kind == 3 && v.text != nullptr ? v.text : u"", v.pointer);
    }
    return all;
}

TEST_F(UserDataTest, DataSetTogetherAreSetAsOneCallEachWouldSetThem) {
    void* node = Node(u"n");
    int anchor = 0;
    FSetUserData(node, u"held", 1, 1);
    // Entry k of names, kinds and values belongs together. The mix has a clash of kinds on held,
    // an unsupported kind on odd, i given twice and a null text on none.
    const FChar* names[] = {u"i", u"d", u"s", u"held", u"p", u"odd", u"i", u"none"};
    FEventParameter values[std::size(names)] = {};
    const int kinds[] = {1, 2, 3, 2, 6, 5, 1, 3};
    for (std::size_t k = 0; k < std::size(names); ++k)
        values[k].kind = kinds[k];
    values[0].integer = 7;
    values[1].real = 2.5;
    values[2].text = u"text";
    values[3].real = 9.0; // the datum holds an integer: refused, as alone
    values[4].pointer = &anchor;
    values[6].integer = 8; // the first again, replaced
    values[7].text = nullptr;

    // One call each; what they leave and what they write to the journal and the error file.
    const std::size_t start = ErrorFile().size();
    for (std::size_t k = 0; k < std::size(names); ++k) {
        const FEventParameter& v = values[k];
        // The value's type in the argument list has to match the kind, hence one call per kind.
        // The unsupported kind is sent without a value.
        switch (v.kind) {
        case 1:
            FSetUserData(node, names[k], 1, v.integer);
            break;
        case 2:
            FSetUserData(node, names[k], 2, v.real);
            break;
        case 3:
            FSetUserData(node, names[k], 3, v.text);
            break;
        case 6:
            FSetUserData(node, names[k], 6, v.pointer);
            break;
        default:
            FSetUserData(node, names[k], v.kind);
            break;
        }
    }
    const std::string apartLog = ErrorFile().substr(start);
    const auto apart = AllData(node);
    // Six names remain from eight entries: held, i, d, s, p and none. The second i replaces the
    // first, odd is refused, and held keeps its integer.
    ASSERT_EQ(apart.size(), 6u);
    EXPECT_NE(apartLog.find("FSetUserData(NOEUD(1),"), std::string::npos) << apartLog;
    EXPECT_NE(apartLog.find("9999"), std::string::npos) << apartLog;

    // Returns the node to its state before the single calls, with held still there, so that the
    // list call starts from the same point.
    for (const char16_t* name : {u"i", u"d", u"s", u"p", u"none"})
        FDeleteUserData(node, name);
    const std::size_t middle = ErrorFile().size();
    FSetUserDataList(node, static_cast<int>(std::size(names)), names, values);
    // The list call must leave the very same text as eight single calls, refusals included, so it
    // cannot be told apart in the log.
    EXPECT_EQ(ErrorFile().substr(middle), apartLog);
    EXPECT_EQ(AllData(node), apart);

    // A handle that names no object: reported, nothing set.
    int junk = 0;
    FSetUserDataList(&junk, 1, names, values);
    EXPECT_EQ(FErrorCode, 9);
    // A count of zero is a valid call that sets nothing, and it leaves FErrorCode at 0 after the 9
    // before it.
    FSetUserDataList(node, 0, names, values);
    EXPECT_EQ(FErrorCode, 0);
    EXPECT_EQ(AllData(node), apart);
}

TEST_F(UserDataTest, ListsGroupsAndWrongTargets) {
    void* a = Node(u"a");
    void* b = Node(u"b");
    void* c = Node(u"c");
    FObjectList* list = FCreateList();
    for (void* o : {a, b, c})
        FInsertObjectInList(o, list, 0);
    // The mark covers just the call on the list, which must pass over b and still reach c behind
    // it.
    SetBeingDeleted(Common(b), 1);
    FSetUserData(list, u"k", 1, 1);
    SetBeingDeleted(Common(b), 0);
    FEventParameter v{};
    for (void* o : {a, b, c}) {
        FGetUserData(o, u"k", &v);
        EXPECT_EQ(v.kind, o == b ? -1 : 1);
    }
    FDeleteList(list);

    // The predefined node group reaches every node of every net.
    FSetCurrentNet(FCreateNet(0));
    void* far = Node(u"far");
    FSetUserData(GetDefaultNodeGroup(), u"g", 2, 1.0);
    for (void* o : {a, b, c, far}) {
        FGetUserData(o, u"g", &v);
        EXPECT_EQ(v.kind, 2);
    }
    SetEventMask(0x80);
    const auto mark = Mark();
    FDeleteUserData(GetDefaultNodeGroup(), u"k");
    // The group now has four nodes, but k was set through the list on a and c alone, so two events
    // come and not four.
    EXPECT_EQ(Codes(EventsSince(mark)), (std::vector<int>{141, 141})) << "only where present";

    // None of the wrong targets below may leave a datum behind, which the comparison at the end
    // checks for all of them together.
    const auto before = Live();
    FSetUserData(net_, u"x", 1, 1);
    EXPECT_EQ(FErrorCode, 1108);
    int junk = 0;
    FSetUserData(&junk, u"x", 1, 1);
    EXPECT_EQ(FErrorCode, 9);
    FGetUserData(&junk, u"x", &v);
    EXPECT_EQ(FErrorCode, 9);
    FDeleteUserData(net_, u"x");
    EXPECT_EQ(FErrorCode, 1108);
    FSetUserData(nullptr, u"x", 1, 1);
    EXPECT_EQ(Live(), before);
}

TEST_F(UserDataTest, WithoutArgumentCheckingTheSameTargetsAreReachedAndWrongOnesLeftAlone) {
    void* a = Node(u"a");
    void* b = Node(u"b");
    FObjectList* list = FCreateList();
    FInsertObjectInList(a, list, 0);
    int junk = 0;
    for (const int checking : {1, 0}) {
        SCOPED_TRACE(checking);
        FSetVeskDefault(FErrorTesting, checking, 0);
        // The value is 2.0 in the first pass and 1.0 in the second, so data left over from the
        // first cannot satisfy the second.
        const double value = 1.0 + checking;
        FSetUserData(a, u"one", 2, value);
        FSetUserData(list, u"listed", 2, value);
        FSetUserData(GetDefaultNodeGroup(), u"all", 2, value);
        // Error codes are not compared here, as the test asks something else: that wrong targets
        // leave the live records untouched under either setting.
        const auto before = Live();
        FSetUserData(net_, u"x", 1, 1);
        FSetUserData(&junk, u"x", 1, 1);
        FDeleteUserData(&junk, u"x");
        EXPECT_EQ(Live(), before);
        const struct {
            void* object;
            const char16_t* name;
            bool set;
        } kCases[] = {{a, u"one", true},     {b, u"one", false}, {a, u"listed", true},
                      {b, u"listed", false}, {a, u"all", true},  {b, u"all", true}};
        for (const auto& c : kCases) {
            FEventParameter v{};
            FGetUserData(c.object, c.name, &v);
            // The address difference gives the row's index in the table, which names the failing
            // case.
            EXPECT_EQ(v.kind, c.set ? 2 : -1) << "case " << &c - kCases;
            if (c.set) {
                EXPECT_EQ(v.real, value);
            }
        }
        // Deleting through the list reaches its members just as setting does, and it lets the next
        // pass start without this datum.
        FDeleteUserData(list, u"listed");
        FEventParameter gone{};
        FGetUserData(a, u"listed", &gone);
        EXPECT_EQ(gone.kind, -1);
    }
    // Argument checking is off after the last pass and is turned on again before the list is
    // freed.
    FSetVeskDefault(FErrorTesting, 1, 0);
    FDeleteList(list);
}

} // namespace
} // namespace vesk::testing
