/*
 * Clears and deletes nets and checks that their objects go, that the rest of the store stays and
 * that the right events are posted. With event mask 0 the records are gone when the call returns;
 * with the other masks used here the objects are only marked absent, and pumping messages deletes
 * them. A round therefore pumps, drops the events and resets the mask before records are counted
 * or a net is built again. Live() coming back to base_ shows that no record was left over.
 */
#include <gtest/gtest.h>

#include "clear_support.h"
#include "vesk/errors.h"

namespace vesk::testing {
namespace {

TEST_F(ClearTest, ClearingANetAtOnceKeepsTheNetAndPostsNothing) {
    // Read before anything is built, so that the check after clearing can tell that the net still
    // hangs on the same space record.
    Record* space = RecFirstMember(R_RESEAU_ESPACE, net_);
    BuildNet();
    SetEventMask(0);
    const auto mark = Mark();
    FClearNet(net_);
    EXPECT_EQ(FErrorCode, 0);
    for (void* p : Objects())
        EXPECT_TRUE(Gone(p));
    EXPECT_TRUE(EventsSince(mark).empty());
    EXPECT_EQ(FirstMemberOrNull(R_RESEAU_OBJAPP, net_), nullptr);
    EXPECT_EQ(FirstMemberOrNull(R_RESEAU_SOUSRESEAU, net_), nullptr);
    EXPECT_EQ(RecFirstMember(R_RESEAU_ESPACE, net_), space);
    EXPECT_EQ(std::u16string_view(RecGetString(net_, A_RESEAU_NOM)), u"main");
    EXPECT_EQ(FGetCurrentNet(), net_);
    EXPECT_FALSE(Gone(outside_));
    EXPECT_EQ(Live(), base_);
    // The cleared net takes new objects and gives back their names.
    void* again = FCreateNode(0.0, 0.0, FObjectName, u"a", FObjectNumber, 1, 0);
    EXPECT_EQ(FGetObjectByName(F_NODE_TYPE, u"a"), again);
}

TEST_F(ClearTest, DeferredClearingAnnouncesEachObjectAndDeletesWhenDispatched) {
    struct Row {
        const char* what;
        int mask;
        std::map<int, int> codes; // deletion notices (8193) aside
    };
    // The two bits depend on each other. 16 alone gives no code, 64 alone gives only the net's 78,
    // and 16 | 64 gives eleven events, among them 70 three times for the three nodes.
    const Row rows[] = {
        {"marks only", 1, {}},
        {"per-object codes without the deletion class", 16, {}},
        {"deletion class without per-object codes: the net's event alone", 64, {{78, 1}}},
        // A trunk's links that hang on no other link go with their trunk.
        {"both: one event per trunk group, node, link, drawing, subnet, flag and port",
         16 | 64,
         {{76, 1}, {70, 3}, {68, 2}, {71, 1}, {75, 1}, {67, 1}, {72, 1}, {78, 1}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        BuildNet();
        SetEventMask(row.mask);
        const auto mark = Mark();
        FClearNet(net_);
        EXPECT_EQ(FErrorCode, 0);
        for (void* p : Objects()) {
            // The records must still exist while the objects already count as absent; both hold
            // only until the pump below.
            EXPECT_FALSE(Gone(p));
            EXPECT_TRUE(IsObjectAbsent(p));
        }
        auto codes = CountCodes(EventsSince(mark));
        EXPECT_GE(codes[F_EVENT_OBJECT_DELETED], 1);
        // The lookup above adds the key to the map even when no notice was posted, so it is erased
        // before the map is compared with the row.
        codes.erase(F_EVENT_OBJECT_DELETED);
        EXPECT_EQ(codes, row.codes);
        if (row.mask & 64) {
            const auto events = EventsSince(mark);
            // The net's own event has to come after those of its objects.
            EXPECT_EQ(ObjectParam(events.back(), 0), net_);
        }
        // Absent objects are refused as such before they go.
        FDeleteNode(a_);
        EXPECT_EQ(FErrorCode, FERR_NO_SUCH_OBJECT_OR_GROUP);
        win::Pump();
        for (void* p : Objects())
            EXPECT_TRUE(Gone(p));
        DeleteAllEvents();
        SetEventMask(0);
        EXPECT_EQ(Live(), base_);
        EXPECT_EQ(VerifyStore({}), "");
    }
}

TEST_F(ClearTest, DeletingTheCurrentNetLeavesNoCurrentNet) {
    for (const int mask : {0, 64}) {
        SCOPED_TRACE(mask);
        Record* net = static_cast<Record*>(FCreateNet(FObjectName, u"doomed", 0));
        FSetCurrentNet(net);
        // Counted after the net was created but before its objects, so a lower count at the end
        // shows that the net's own records went too.
        const std::size_t before = Live();
        void* n = Node(u"n");
        Link(n, Node(u"m"));
        SetEventMask(mask);
        FDeleteNet(net);
        EXPECT_EQ(FErrorCode, 0);
        // Holds for both masks: with 0 the node is already gone, with 64 it is only marked.
        EXPECT_TRUE(IsObjectAbsent(n));
        win::Pump();
        DeleteAllEvents();
        SetEventMask(0);
        EXPECT_TRUE(Gone(net));
        EXPECT_TRUE(Gone(n));
        EXPECT_EQ(FGetCurrentNet(), nullptr);
        EXPECT_LT(Live(), before);
        EXPECT_FALSE(Gone(outside_));
        // The deletion left no current net, and the next round should start from net_ again.
        FSetCurrentNet(net_);
    }
    EXPECT_EQ(Live(), base_);
}

TEST_F(ClearTest, BadNetsAreRefusedAndChangeNothing) {
    BuildNet();
    Record* doomed = static_cast<Record*>(FCreateNet(0));
    // The deletion stays pending through the whole table, because nothing is pumped before the
    // last row has run.
    SetEventMask(64);
    FDeleteNet(doomed);
    const std::size_t before = Live();
    // Taken after doomed was deleted, so the events of that deletion do not count against the
    // refused calls.
    const auto mark = Mark();
    struct Row {
        const char* what;
        void* handle;
    };
    const Row rows[] = {
        {"null", nullptr}, {"a node", a_}, {"a subnet", subnet_}, {"a net being deleted", doomed}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        FClearNet(row.handle);
        EXPECT_EQ(FErrorCode, FERR_NO_SUCH_NETWORK);
        FDeleteNet(row.handle);
        EXPECT_EQ(FErrorCode, FERR_NO_SUCH_NETWORK);
        // Unchecked, a wrong handle is still never touched.
        SetArgumentChecking(0);
        FClearNet(row.handle);
        FDeleteNet(row.handle);
        SetArgumentChecking(1);
    }
    EXPECT_EQ(Live(), before);
    EXPECT_TRUE(EventsSince(mark).empty());
    // Closing comes last because the checks above need the open store. Even a handle that was good
    // until now must then be refused, with the error for a closed engine.
    FCloseVesk();
    FClearNet(net_);
    EXPECT_EQ(FErrorCode, FERR_NOT_OPEN);
}

} // namespace
} // namespace vesk::testing
