/*
 * Duplicates whole nets and hand-made object lists, then reads the copies back from the record
 * store to see what was copied, how the copies are tied to each other and what stayed with the
 * sources. A test builds objects in net_, copies them into net_ itself or into other_, and follows
 * owner and member relations from the copies. Clearing the target and comparing Live() with an
 * earlier count shows whether copies and sources are really separate. The tests finish by checking
 * that no common record still points at a copy, since such a pointer would outlive the copy it
 * names.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "clear_support.h"
#include "graph/create/link_create.h"
#include "graph/delete/delete_services.h"
#include "graph/graphic_status.h"
#include "graph/graphic_symbol.h"
#include "graph/query/object_sets.h"
#include "store/list_registry.h"
#include "vesk/errors.h"

namespace vesk::testing {
namespace {

class DuplicateTest : public ClearTest {
  protected:
    static int Kind(void* object) { return FGetObjectType(object); }
    int InNet(Record* net, int type) {
        return static_cast<int>(Take(FGetObjectsInNetByType(net, type)).size());
    }
    // No source keeps a link to a copy.
    static void ExpectNoCopyLinks() {
        // The walk covers the common records of the whole store, so sources and copies in any net
        // are both checked. It stops on null as well as on the type's head record, which handles
        // an empty chain and one that leads back to its head.
        for (Record* c = RecFirstOfType(T_OBJAPP); c != nullptr && c != RecTypeHead(T_OBJAPP);
             c = RecNextOfType(T_OBJAPP, c))
            EXPECT_EQ(RecGetPointer(c, A_OBJAPP_DUPLIQUE), nullptr);
    }
    // Objects go in one by one in the order given, and that order decides the order of the copies.
    // The caller has to free the list with FDeleteList.
    FObjectList* List(std::initializer_list<void*> objects) {
        FObjectList* list = FCreateList();
        for (void* o : objects)
            FInsertObjectInList(o, list, 0);
        return list;
    }
    // The name is kept on the common record, hence the step through Common(). A null name becomes
    // an empty string, because a u16string must not be built from a null pointer.
    static std::u16string Name(void* object) {
        const char16_t* n = RecGetString(Common(object), A_OBJAPP_NOM);
        return n != nullptr ? n : u"";
    }
};

TEST_F(DuplicateTest, ANetCopiedIntoItselfDoublesEveryObjectWithItsNamesAndNumbers) {
    BuildNet();
    // Mask 32 is on only around the duplication, so the one event with code 49 checked further
    // down comes from that call.
    SetEventMask(32);
    const auto mark = Mark();
    // Source and target are the same net, so the call must settle what it copies before it adds
    // anything, or it would meet its own copies.
    const std::vector<void*> copies = Take(FDuplicateNet(net_, net_));
    SetEventMask(0);
    EXPECT_EQ(FErrorCode, 0);
    // a b c, ab bc axis, the drawing, the flag
    EXPECT_EQ(copies.size(), 8U);
    // Three nodes and their three copies make 6; links add up the same way, while the drawing and
    // the flag go from 1 to 2.
    EXPECT_EQ(InNet(net_, F_NODE_TYPE), 6);
    EXPECT_EQ(InNet(net_, F_LINK_TYPE), 6);
    EXPECT_EQ(InNet(net_, F_DRAWING_TYPE), 2);
    EXPECT_EQ(InNet(net_, F_FLAG_TYPE), 2);
    // Ports are the exception to the doubling: none is among the eight copies, so the net still
    // has one.
    EXPECT_EQ(InNet(net_, F_PORT_TYPE), 1);
    EXPECT_EQ(Take(FGetObjectsByName(F_NODE_TYPE, u"a")).size(), 2U);
    EXPECT_EQ(Take(FGetObjectsByNumber(F_NODE_TYPE, 3)).size(), 2U);
    EXPECT_EQ(Take(FGetObjectsByNumber(F_LINK_TYPE, 12)).size(), 2U);
    // The result runs in the order of the sources' creation.
    EXPECT_EQ(Name(copies[0]), u"a");
    void* abCopy = nullptr;
    // Source and copy are both named ab, so the copy is looked for among the results and not by
    // name in the net.
    for (void* c : copies)
        if (Kind(c) == F_LINK_TYPE && Name(c) == u"ab") abCopy = c;
    ASSERT_NE(abCopy, nullptr);
    EXPECT_EQ(Xs(abCopy), (std::vector<double>{4, 6}));
    // The copied link has to start at the copy of a. Both nodes carry the name a, so the name
    // shows which node was meant and the pointer comparison shows that it is not the source.
    Record* origin = RecGetOwner(R_NOEUD_ARC_ORIG, R(abCopy));
    ASSERT_NE(origin, nullptr);
    EXPECT_NE(origin, R(a_));
    EXPECT_EQ(Name(origin), u"a");
    EXPECT_EQ(GetGraphicStatus(Graphics(abCopy).front()), kGraphicNew);
    // The copy's graphic has a symbol record of its own, so deleting one link cannot take the
    // symbol from the other.
    EXPECT_NE(GraphicSymbol(Graphics(abCopy).front()), GraphicSymbol(Graphics(ab_).front()));
    // The flag hangs on a's copy with its pole; the trunk is not copied.
    Record* flagCopy = nullptr;
    for (void* c : copies)
        if (Kind(c) == F_FLAG_TYPE) flagCopy = R(c);
    ASSERT_NE(flagCopy, nullptr);
    EXPECT_EQ(RecGetOwner(R_OBJAPP_OBJAPP, Common(flagCopy)), Common(origin));
    EXPECT_NE(FirstMemberOrNull(R_NOEUD_HAMPE, origin), nullptr);
    EXPECT_EQ(Count(trunkGroup_, R_CLASSE_ELTCLASSE), 1);
    ExpectNoCopyLinks();
    const auto events = EventsSince(mark);
    ASSERT_EQ(Codes(events), std::vector<int>{49});
    // Parameter 0 counts the copies and parameter 1 names a net. As source and target are both
    // net_ here, this test does not tell which of the two is meant.
    EXPECT_EQ(IntParam(events[0], 0), 8);
    EXPECT_EQ(ObjectParam(events[0], 1), net_);
    EXPECT_EQ(VerifyStore({}), "");
    DeleteAllEvents();
    // One clearing takes sources and copies together, and the record count must come back to what
    // it was before BuildNet.
    FClearNet(net_);
    EXPECT_EQ(Live(), base_);
}

TEST_F(DuplicateTest, ANetCopiedIntoAnotherLeavesTheSourceAsItWas) {
    BuildNet();
    const std::size_t before = Live();
    FObjectList* copies = FDuplicateNet(net_, other_);
    EXPECT_EQ(Cells(copies).size(), 8U);
    for (void* c : Cells(copies))
        EXPECT_EQ(FGetObjectNet(c), other_);
    // The three copied nodes join outside_, which already lives in other_, so 4 are counted there.
    EXPECT_EQ(InNet(other_, F_NODE_TYPE), 4);
    EXPECT_EQ(InNet(net_, F_NODE_TYPE), 3);
    FDeleteList(copies);
    // The copies share nothing with their sources that clearing them could take.
    FDeleteNode(outside_);
    FClearNet(other_);
    // The count was taken before the copying, so all records of the copies must be gone and all of
    // the sources' must remain; only the three of the outside node are missing.
    EXPECT_EQ(Live(), before - 3); // the outside node's records
    ExpectNoCopyLinks();
}

// Mode 2079 takes everything, 2078 leaves patterns, values, memberships and what filters set.
TEST_F(DuplicateTest, ReducedModeCopiesLess) {
    void* n = Node(u"n");
    void* m = Node(u"m", 10);
    void* link = Link(n, m);
    // From here the source gets one of each thing the two modes treat differently: a pattern on
    // the link, and on n a group membership and a property value.
    Record* model = RecCreateTYPEMOTIF();
    PlacePatternOnLink(R(link), model);
    Record* group = Group(T_NOEUD);
    Join(group, n);
    Record* property = RecCreateVARAPP(group);
    RecSetInt(RecCreateVALVAR(Common(n), property), A_VALVAR_VALINT, 7);
    Record* filter = RecCreateEFFVAR(RecCreateVARDIR(property));
    // The first entry belongs to the node alone, the second also to the filter. Mode 2079
    // therefore gives the copy 2 entries and mode 2078 only the first one.
    for (int set : {0, 1}) {
        Record* e = RecCreateEFFOBJAPP(Common(n));
        RecSetInt(e, A_EFFOBJAPP_TYPEEFF, FDetectability);
        if (set) RecInsertMember(R_EFFVAR_EFFOBJAPP, filter, e);
    }
    struct Row {
        int mode;
        int patterns, values, groups, entries, filterEntries;
    };
    for (const Row& row : {Row{2079, 1, 1, 1, 2, 1}, Row{2078, 0, 0, 0, 1, 0}}) {
        SCOPED_TRACE(row.mode);
        FObjectList* list = List({n, m, link});
        const std::vector<void*> copies = Take(FDuplicateObjects(list, other_, row.mode));
        FDeleteList(list);
        ASSERT_EQ(copies.size(), 3U);
        // The result runs against the list: its last object's copy first.
        void* linkCopy = copies[0];
        // The list n, m, link comes back as link, m, n, so index 2 holds the copy of n.
        Record* nCopy = Common(copies[2]);
        ASSERT_EQ(Kind(linkCopy), F_LINK_TYPE);
        EXPECT_EQ(Count(R(linkCopy), R_ARC_MOTIF), row.patterns);
        EXPECT_EQ(Count(nCopy, R_OBJAPP_VALVAR), row.values);
        EXPECT_EQ(Count(nCopy, R_OBJAPP_ELTCLASSE), row.groups);
        EXPECT_EQ(Count(nCopy, R_OBJAPP_EFFOBJAPP), row.entries);
        // The source's own entry always counts 1 here. Mode 2079 adds the copied entry for 2 in
        // all, and mode 2078 leaves it at 1.
        EXPECT_EQ(Count(filter, R_EFFVAR_EFFOBJAPP), 1 + row.filterEntries);
        // The connection between copied objects is kept in both modes; only what hangs on them is
        // reduced.
        EXPECT_EQ(RecGetOwner(R_NOEUD_ARC_ORIG, R(linkCopy)), R(copies[2]));
        // Clearing the target also takes the copied entry away from the filter. Without it the
        // second round would count 2 entries on the filter where it expects 1.
        FClearNet(other_);
    }
    ExpectNoCopyLinks();
    RecDeleteCLASSE(group);
    FDeleteLink(link);
    RecDeleteTYPEMOTIF(model);
}

TEST_F(DuplicateTest, FlagsGoOnlyWithTheirCarriersAndLooseEndsStayLoose) {
    BuildNet();
    // The rerouter is put together from records: a common record in net_ marked T_INDIC, then the
    // specific record tied to node b and to links ab and bc. The distance 3.5 serves only to be
    // found again on the copy.
    Record* rerouterCommon = RecCreateOBJAPP(net_);
    RecSetInt(rerouterCommon, A_OBJAPP_TYPEAPP, T_INDIC);
    Record* rerouter = RecCreateINDIC(rerouterCommon, R(b_), R(ab_), R(bc_));
    RecSetDouble(rerouter, A_INDIC_DISTANCE, 3.5);
    struct Row {
        const char* what;
        std::vector<void*> objects;
        std::vector<int> kinds; // of the copies, in result order
    };
    // The kinds run against the list, so b, ab, bc, rerouter gives rerouter, link, link, node. A
    // flag's carrier breaks that order: a, flag gives the node first and the flag second.
    const Row rows[] = {
        {"a flag alone is not copied", {flag_}, {}},
        {"with its carrier, put on the result first", {a_, flag_}, {F_NODE_TYPE, F_FLAG_TYPE}},
        {"a port is never copied", {port_}, {}},
        {"a link without its ends", {ab_}, {F_LINK_TYPE}},
        {"an object named twice, once", {b_, b_}, {F_NODE_TYPE}},
        {"a rerouter with its node and links",
         {b_, ab_, bc_, rerouter},
         {F_REROUTER_TYPE, F_LINK_TYPE, F_LINK_TYPE, F_NODE_TYPE}},
        {"not without its node", {ab_, bc_, rerouter}, {F_LINK_TYPE, F_LINK_TYPE}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        FObjectList* list = FCreateList();
        for (void* o : row.objects)
            FInsertObjectInList(o, list, 0);
        FObjectList* copies = FDuplicateObjects(list, other_, 2079);
        FDeleteList(list);
        EXPECT_EQ(FErrorCode, 0);
        std::vector<int> kinds;
        for (void* c : Cells(copies))
            kinds.push_back(Kind(c));
        EXPECT_EQ(kinds, row.kinds);
        for (void* c : Cells(copies)) {
            if (Kind(c) == F_LINK_TYPE && Name(c) == u"ab") {
                // Its origin a is never copied here; its extremity b only with it.
                EXPECT_EQ(RecGetOwner(R_NOEUD_ARC_ORIG, R(c)), nullptr);
                // Of the three rows that hold ab, only the one with the rerouter and its node also
                // lists b. There the extremity must be set, and in the other two it must be null.
                EXPECT_EQ(RecGetOwner(R_NOEUD_ARC_EXT, R(c)) != nullptr,
                          std::ranges::find(row.objects, b_) != row.objects.end());
                EXPECT_EQ(Xs(c).size(), 2U);
            }
            if (Kind(c) == F_REROUTER_TYPE) {
                EXPECT_EQ(RecGetDouble(R(c), A_INDIC_DISTANCE), 3.5);
                // b is first in that row's list, so its copy is the last cell of the result, and
                // the copied rerouter must belong to it.
                EXPECT_EQ(RecGetOwner(R_NOEUD_INDIC, R(c)), R(copies->last->value));
                EXPECT_EQ(Graphics(c).size(), 1U);
            }
            if (Kind(c) == F_FLAG_TYPE) {
                Record* carrier = RecGetOwner(R_OBJAPP_OBJAPP, Common(c));
                ASSERT_NE(carrier, nullptr);
                EXPECT_EQ(RecGetOwner(R_RESEAU_OBJAPP, carrier), other_);
                // One pole record joins flag and carrier. It is a member of both, so starting from
                // the flag's copy and from the node's copy must lead to the same record.
                Record* pole = FirstMemberOrNull(R_DRAPEAU_HAMPE, R(c));
                ASSERT_NE(pole, nullptr);
                EXPECT_EQ(FirstMemberOrNull(R_NOEUD_HAMPE, GetObjectSpecificRecord(carrier)), pole);
            }
        }
        // When nothing could be copied the result may be null, although FErrorCode stays 0.
        if (copies != nullptr) FDeleteList(copies);
        FClearNet(other_);
        ExpectNoCopyLinks();
    }
}

TEST_F(DuplicateTest, CompactionNodesAndRepresentativeLinksStandForTheCopies) {
    // FDuplicateNet returns copies in the order the sources were created, so these five lines fix
    // the indexes used below: fold 0, inner 1, outer 2, link 3, rep 4.
    void* fold = Node(u"fold");
    void* inner = Node(u"inner");
    void* outer = Node(u"outer");
    void* link = Link(inner, outer);
    void* rep = Link(fold, outer);
    RecInsertMember(R_NOEUD_NOEUD, R(fold), R(inner));
    RecInsertMember(R_ARC_ARC_NODECOMP, R(rep), R(link));
    const std::vector<void*> copies = Take(FDuplicateNet(net_, other_));
    ASSERT_EQ(copies.size(), 5U);
    Record* foldCopy = R(copies[0]);
    Record* innerCopy = R(copies[1]);
    Record* linkCopy = R(copies[3]);
    Record* repCopy = R(copies[4]);
    EXPECT_EQ(RecGetOwner(R_NOEUD_NOEUD, innerCopy), foldCopy);
    EXPECT_EQ(RecGetOwner(R_ARC_ARC_NODECOMP, linkCopy), repCopy);
    // What lies inside a fold, or is represented by another link, must come out hidden, while the
    // fold's own copy is simply new.
    EXPECT_EQ(GetGraphicStatus(Graphics(innerCopy).front()), kGraphicHiddenOffScreen);
    EXPECT_EQ(GetGraphicStatus(Graphics(linkCopy).front()), kGraphicHiddenOffScreen);
    EXPECT_EQ(GetGraphicStatus(Graphics(foldCopy).front()), kGraphicNew);
    // The relations were inserted by hand, so they are taken apart by hand, on the copies as well
    // as on the sources.
    RecRemoveMember(R_NOEUD_NOEUD, foldCopy, innerCopy);
    RecRemoveMember(R_ARC_ARC_NODECOMP, repCopy, linkCopy);
    RecRemoveMember(R_NOEUD_NOEUD, R(fold), R(inner));
    RecRemoveMember(R_ARC_ARC_NODECOMP, R(rep), R(link));
    ExpectNoCopyLinks();
}

TEST_F(DuplicateTest, BadArgumentsCopyNothing) {
    BuildNet();
    Record* doomed = static_cast<Record*>(FCreateNet(0));
    // With mask 64 the net is only marked and its record stays until messages are pumped. doomed
    // is thus a real net record that must be refused because its deletion is under way.
    SetEventMask(64);
    FDeleteNet(doomed);
    SetEventMask(0);
    FObjectList* list = List({a_});
    const std::size_t before = Live();
    struct Row {
        const char* what;
        // The call is kept as a function so that each row can make it twice, with argument
        // checking on and off.
        std::function<FObjectList*()> call;
        int error;
    };
    const Row rows[] = {
        {"no source", [&] { return FDuplicateNet(nullptr, other_); }, FERR_NO_SUCH_NETWORK},
        {"a node as target", [&] { return FDuplicateNet(net_, a_); }, FERR_NO_SUCH_NETWORK},
        {"a net being deleted", [&] { return FDuplicateNet(doomed, other_); },
         FERR_NO_SUCH_NETWORK},
        {"no list", [&] { return FDuplicateObjects(nullptr, other_, 2079); }, FERR_NO_SUCH_LIST},
        {"not a list",
         [&] { return FDuplicateObjects(static_cast<FObjectList*>(a_), other_, 2079); },
         FERR_NO_SUCH_LIST},
        {"a subnet as target", [&] { return FDuplicateObjects(list, subnet_, 2079); },
         FERR_NO_SUCH_NETWORK},
        {"a mode of neither kind", [&] { return FDuplicateObjects(list, other_, 2077); },
         FERR_PARAMETER_TYPE},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(row.call(), nullptr);
        EXPECT_EQ(FErrorCode, row.error);
        // With checking off the error code is not looked at, but the call must still return null
        // and create no record.
        SetArgumentChecking(0);
        EXPECT_EQ(row.call(), nullptr);
        SetArgumentChecking(1);
        EXPECT_EQ(Live(), before);
    }
    // An object being deleted is not copied.
    SetEventMask(64);
    // The node's deletion is deferred, so the list still holds a_. Copying skips it and gives null
    // without an error, unlike the bad arguments above.
    FDeleteNode(a_);
    EXPECT_EQ(FDuplicateObjects(list, other_, 2079), nullptr);
    EXPECT_EQ(FErrorCode, 0);
    SetEventMask(0);
    // Pumping completes the deferred deletions of a_ and doomed before the list is freed.
    win::Pump();
    DeleteAllEvents();
    FDeleteList(list);
    ExpectNoCopyLinks();
}

} // namespace
} // namespace vesk::testing
