/*
 * Checks FClearSubnet and FDeleteSubnet on unfolded and folded subnets: which objects survive,
 * which links gain or lose a representative, and what is shown again. The Fold helper builds the
 * folds, so the calls under test start from known members and crossing links. The folded cases run
 * once without events and once with a mask that holds deletions back, where an object is first
 * absent and is gone after the pump. They end each pass with VerifyStore, whose empty string means
 * a consistent store.
 */
#include <gtest/gtest.h>

#include "clear_support.h"
#include "graph/delete/delete_services.h"
#include "graph/graphic_status.h"
#include "graph/subnets/subnet_membership.h"
#include "vesk/errors.h"

namespace vesk::testing {
namespace {

// Subnet s holds a, b and their link ab; bc leaves it towards c, which another subnet t holds.
class ClearSubnetTest : public ClearTest {
  protected:
    void SetUp() override {
        ClearTest::SetUp();
        a_ = Node(u"a");
        b_ = Node(u"b", 10);
        c_ = Node(u"c", 20);
        ab_ = Link(a_, b_);
        bc_ = Link(b_, c_);
        s_ = static_cast<Record*>(FCreateSubnet(net_, 0));
        t_ = static_cast<Record*>(FCreateSubnet(net_, 0));
        // FConnectedNodes brings in a and b with their link, so this one call gives s three
        // members.
        FInsertObjectInSubnet(s_, ab_, FConnectedNodes, 0);
        FInsertObjectInSubnet(t_, c_, 0);
        ASSERT_EQ(FErrorCode, 0);
    }
    // Folds the subnet by hand: its members hide behind a compaction node, and each link
    // crossing its border behind a representative link.
    Record* Fold(Record* subnet, std::initializer_list<void*> members,
                 std::initializer_list<std::pair<void*, void*>> crossing) {
        Record* fold = R(Node(u"fold", 50));
        RecInsertMember(R_SOUSRESEAU_NOEUD, subnet, fold);
        for (void* m : members)
            SetObjectGraphicsVisible(Common(m), 0);
        for (auto [link, outside] : crossing)
            CreateSubnetRepresentativeLink(R(link), fold, R(outside));
        return fold;
    }
    static int Status(void* object) { return GetGraphicStatus(Graphics(object).front()); }
    int Members(Record* subnet) { return Count(subnet, R_SOUSRESEAU_ELTSSRES); }

    Record *s_ = nullptr, *t_ = nullptr;
};

TEST_F(ClearSubnetTest, ClearingKeepsTheObjectsAndRepresentsLinksIntoFoldedSubnets) {
    RecCreateOBJSSRES(s_, Common(c_));
    // No crossing link is passed, so bc has no representative yet; the clearing below has to make
    // it and give it the line colour from its list.
    Record* tFold = Fold(t_, {c_}, {});
    SetEventMask(32 | 4096);
    const auto mark = Mark();
    FClearSubnet(s_, FLineColor, 5, 0);
    EXPECT_EQ(FErrorCode, 0);
    EXPECT_EQ(Members(s_), 0);
    EXPECT_EQ(FirstMemberOrNull(R_SOUSRESEAU_OBJSSRES, s_), nullptr);
    for (void* p : {a_, b_, ab_, bc_})
        EXPECT_FALSE(Gone(p));
    // bc leads into t, folded: it is seen from b through a link to t's compaction node.
    Record* rep = RecGetOwner(R_ARC_ARC_SUBNETCOMP, R(bc_));
    ASSERT_NE(rep, nullptr);
    EXPECT_EQ(RecGetOwner(R_NOEUD_ARC_ORIG, rep), R(b_));
    EXPECT_EQ(RecGetOwner(R_NOEUD_ARC_EXT, rep), tFold);
    EXPECT_EQ(Entries(Graphics(rep).front(), FLineColor).size(), 1U);
    const auto codes = CountCodes(EventsSince(mark));
    EXPECT_EQ(codes.at(4099), 3); // a, b, ab
    // Code 33 announces a created link: the one representative.
    EXPECT_EQ(codes.at(33), 1);
}

TEST_F(ClearSubnetTest, ClearingAFoldedSubnetKeepsItsCompactionNodeWithoutLinks) {
    for (const int mask : {0, 16 | 64}) {
        SCOPED_TRACE(mask);
        Record* s = static_cast<Record*>(FCreateSubnet(net_, 0));
        FInsertObjectInSubnet(s, ab_, FConnectedNodes, 0);
        // bc is not among the hidden members; making its representative is what hides it, as the
        // status 5 below shows.
        Record* fold = Fold(s, {a_, b_, ab_}, {{bc_, c_}});
        Record* rep = RecGetOwner(R_ARC_ARC_SUBNETCOMP, R(bc_));
        ASSERT_NE(rep, nullptr);
        EXPECT_EQ(Status(bc_), 5);
        SetEventMask(mask);
        FClearSubnet(s, 0);
        EXPECT_EQ(FErrorCode, 0);
        EXPECT_TRUE(IsObjectAbsent(rep));
        EXPECT_EQ(RecGetOwner(R_ARC_ARC_SUBNETCOMP, R(bc_)), nullptr);
        win::Pump();
        DeleteAllEvents();
        SetEventMask(0);
        EXPECT_TRUE(Gone(rep));
        EXPECT_FALSE(Gone(fold));
        // The subnet is empty but still owns its compaction node, and FDeleteSubnet below starts
        // from that state.
        EXPECT_EQ(RecGetOwner(R_SOUSRESEAU_NOEUD, fold), s);
        EXPECT_EQ(Members(s), 0);
        // Every former member, and the link that crossed the border, is shown again.
        for (void* p : {a_, b_, ab_, bc_})
            EXPECT_EQ(Status(p), kGraphicNew);
        FDeleteSubnet(s, 0);
        EXPECT_EQ(VerifyStore({}), "");
    }
}

TEST_F(ClearSubnetTest, DeletingAFoldedSubnetUnfoldsItAndDeletesOnlyTheSubnet) {
    for (const int mask : {0, 64}) {
        SCOPED_TRACE(mask);
        Record* s = static_cast<Record*>(FCreateSubnet(net_, 0));
        FInsertObjectInSubnet(s, ab_, FConnectedNodes, 0);
        RecCreateOBJSSRES(s, Common(a_));
        Record* tFold = Fold(t_, {c_}, {});
        Record* fold = Fold(s, {a_, b_, ab_}, {});
        // a starts from the hidden state of a drawn graphic while b keeps the one Fold gave it, so
        // the two must come back differently.
        RecSetInt(Graphics(a_).front(), A_OBJGRAPH_STATUT, kGraphicHidden);
        SetEventMask(mask);
        FDeleteSubnet(s, 0);
        EXPECT_EQ(FErrorCode, 0);
        EXPECT_TRUE(IsObjectAbsent(s));
        win::Pump();
        DeleteAllEvents();
        SetEventMask(0);
        EXPECT_TRUE(Gone(s));
        EXPECT_TRUE(Gone(fold));
        for (void* p : {a_, b_, ab_, bc_, c_})
            EXPECT_FALSE(Gone(p));
        EXPECT_EQ(FirstMemberOrNull(R_OBJAPP_OBJSSRES, Common(a_)), nullptr);
        // A hidden graphic shown again is displayed as it was before it was hidden.
        EXPECT_EQ(Status(a_), kGraphicDisplayed);
        EXPECT_EQ(Status(b_), kGraphicNew);
        // bc leads into t, still folded.
        Record* rep = RecGetOwner(R_ARC_ARC_SUBNETCOMP, R(bc_));
        ASSERT_NE(rep, nullptr);
        EXPECT_EQ(RecGetOwner(R_NOEUD_ARC_EXT, rep), tFold);
        // Unfolding t removes the last representative, which returns the net to its starting state
        // for the next mask.
        FExpandSubnet(t_, 0);
        EXPECT_TRUE(Gone(rep));
        EXPECT_EQ(GetCurrentNet(), net_);
        EXPECT_EQ(VerifyStore({}), "");
    }
}

TEST_F(ClearSubnetTest, BadSubnetsAreRefusedAndChangeNothing) {
    Record* doomed = static_cast<Record*>(FCreateSubnet(net_, 0));
    // Held back by the mask, the deleted subnet is still a record, so the refusal must come from
    // its mark and not from a missing record.
    SetEventMask(64);
    FDeleteSubnet(doomed, 0);
    const std::size_t before = Live();
    const auto mark = Mark();
    for (void* handle :
         {static_cast<void*>(nullptr), a_, static_cast<void*>(net_), static_cast<void*>(doomed)}) {
        FClearSubnet(handle, 0);
        EXPECT_EQ(FErrorCode, FERR_NO_SUCH_SUBNETWORK);
        FDeleteSubnet(handle, 0);
        EXPECT_EQ(FErrorCode, FERR_NO_SUCH_SUBNETWORK);
        // With checking off no error code is compared; the calls must still leave the record count
        // and the event list as they were.
        SetArgumentChecking(0);
        FClearSubnet(handle, 0);
        FDeleteSubnet(handle, 0);
        SetArgumentChecking(1);
    }
    EXPECT_EQ(Live(), before);
    EXPECT_TRUE(EventsSince(mark).empty());
    EXPECT_EQ(Members(s_), 3);
    // A pattern model that is none is reported and passed over; the clearing is done.
    SetEventMask(0);
    FClearSubnet(s_, FPatternModel, a_, 0);
    EXPECT_EQ(FErrorCode, FERR_NO_SUCH_PATTERN_MODEL);
    EXPECT_EQ(Members(s_), 0);
    FCloseVesk();
    // The closed engine is reported before the subnet handle is judged, stale as it now is.
    FClearSubnet(s_, 0);
    EXPECT_EQ(FErrorCode, FERR_NOT_OPEN);
}

} // namespace
} // namespace vesk::testing
