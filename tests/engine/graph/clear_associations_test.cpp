/*
 * Checks the associations that tie a net or a subnet to objects, and the collection of the objects
 * that depend on a given one. The association tests make and remove ties through the public calls,
 * then read them back from both sides along with FErrorCode. The two kinds differ on repeats: a
 * second net association or dissociation passes silently, while the subnet calls report an error.
 * The collection tests depend on marks that stay in A_OBJAPP_TAG between calls, so these must be
 * cleared before the same objects can be collected again.
 */
#include <gtest/gtest.h>

#include <functional>

#include "clear_support.h"
#include "graph/query/collect_dependants.h"
#include "vesk/errors.h"

namespace vesk::testing {
namespace {

class AssociationTest : public ClearTest {
  protected:
    void SetUp() override {
        ClearTest::SetUp();
        BuildNet();
    }
    // A sub-object (relater, rerouter) common record in the net.
    Record* Common(int kind) {
        // An overload taking an int hides the inherited Common(void*), hence the using declaration
        // below. Only the type code is written here; the caller hands the record to the matching
        // RecCreate call.
        Record* common = RecCreateOBJAPP(net_);
        RecSetInt(common, A_OBJAPP_TYPEAPP, kind);
        return common;
    }
    using ClearTest::Common;
};

TEST_F(AssociationTest, NetAssociationsKeepTheNetAndListNewestFirst) {
    RecSetInt(other_, A_RESEAU_NUM, 42);
    // a_ comes twice: the repeat adds no second record and does not move a_ to the front, so the
    // list read below still ends with it.
    for (void* o : {a_, ab_, static_cast<void*>(flag_), drawing_, a_}) {
        FAssociateNetWithObject(other_, o);
        EXPECT_EQ(FErrorCode, 0);
    }
    EXPECT_EQ(Count(Common(a_), R_OBJAPP_HIERARCHIE), 1);
    Record* h = FirstMemberOrNull(R_OBJAPP_HIERARCHIE, Common(a_));
    EXPECT_EQ(RecGetInt(h, A_HIERARCHIE_NUMRESEAU), 42);
    EXPECT_EQ(std::u16string_view(RecGetString(h, A_HIERARCHIE_NOMRESEAU)), u"other");
    EXPECT_EQ(Take(FGetObjectsAssociatedWithNet(other_)),
              (std::vector<void*>{drawing_, flag_, ab_, a_}));
    EXPECT_EQ(Take(FGetNetsAssociatedWithObject(a_)), std::vector<void*>{other_});
    // With nothing to list the call returns null, not an empty list. Take would turn both into an
    // empty vector, so the pointer is compared directly.
    EXPECT_EQ(FGetNetsAssociatedWithObject(b_), nullptr);
    EXPECT_EQ(FGetObjectsAssociatedWithNet(net_), nullptr);

    FDissociateNetFromObject(other_, ab_);
    FDissociateNetFromObject(other_, ab_); // none is no error
    EXPECT_EQ(FErrorCode, 0);
    EXPECT_EQ(Take(FGetObjectsAssociatedWithNet(other_)),
              (std::vector<void*>{drawing_, flag_, a_}));
    // An object that goes takes its associations; so does a net.
    FDeleteDrawing(drawing_);
    EXPECT_EQ(Take(FGetObjectsAssociatedWithNet(other_)), (std::vector<void*>{flag_, a_}));
    FDeleteNet(other_);
    // The net is gone and can no longer be asked, so the check is made from the side of a_.
    EXPECT_EQ(FirstMemberOrNull(R_OBJAPP_HIERARCHIE, Common(a_)), nullptr);
}

TEST_F(AssociationTest, SubnetAssociationsTakeNodesLinksAndDrawingsOfAnyNet) {
    FAssociateSubnetWithObject(subnet_, b_);
    FAssociateSubnetWithObject(subnet_, outside_);
    FAssociateSubnetWithObject(subnet_, ab_);
    EXPECT_EQ(FErrorCode, 0);
    FAssociateSubnetWithObject(subnet_, b_);
    EXPECT_EQ(FErrorCode, FERR_ASSOCIATED_WITH_SUBNETWORK);
    EXPECT_EQ(Take(FGetObjectsAssociatedWithSubnet(subnet_)),
              (std::vector<void*>{ab_, outside_, b_}));
    EXPECT_EQ(Take(FGetSubnetsAssociatedWithObject(b_)), std::vector<void*>{subnet_});
    EXPECT_EQ(FGetSubnetsAssociatedWithObject(flag_), nullptr);
    FDissociateSubnetFromObject(subnet_, b_);
    EXPECT_EQ(FErrorCode, 0);
    FDissociateSubnetFromObject(subnet_, b_);
    EXPECT_EQ(FErrorCode, FERR_SUBNETWORK_NOT_ASSOCIATED);
    // Of ab_, outside_ and b_, b_ was dissociated above and the link takes its own association
    // with it, which leaves outside_.
    FDeleteLink(ab_);
    EXPECT_EQ(Take(FGetObjectsAssociatedWithSubnet(subnet_)), std::vector<void*>{outside_});
    // Clearing the subnet drops the rest.
    FClearSubnet(subnet_, 0);
    EXPECT_EQ(FGetObjectsAssociatedWithSubnet(subnet_), nullptr);
}

TEST_F(AssociationTest, BadArgumentsAreRefusedAndChangeNothing) {
    Record* doomed = static_cast<Record*>(FCreateNet(0));
    // With this mask set, the two deletions leave c_ and doomed in the state of being deleted that
    // some rows need. The live count is taken afterwards, so that it includes their effect.
    SetEventMask(64);
    FDeleteNode(c_);
    FDeleteNet(doomed);
    SetEventMask(0);
    const std::size_t before = Live();
    int notARecord = 0;
    struct Row {
        const char* what;
        std::function<void()> call;
        int error;
    };
    const Row rows[] = {
        {"net: no net", [&] { FAssociateNetWithObject(nullptr, a_); }, FERR_NO_SUCH_NETWORK},
        {"net: a net being deleted", [&] { FAssociateNetWithObject(doomed, a_); },
         FERR_NO_SUCH_NETWORK},
        {"net: no object", [&] { FAssociateNetWithObject(other_, &notARecord); },
         FERR_NO_SUCH_OBJECT},
        {"net: a port", [&] { FAssociateNetWithObject(other_, port_); }, FERR_MODEL_OBJECT_TYPE},
        {"net: an object being deleted", [&] { FAssociateNetWithObject(other_, c_); },
         FERR_NO_SUCH_OBJECT},
        {"net: its own net", [&] { FAssociateNetWithObject(net_, a_); }, 9999},
        {"subnet: a flag", [&] { FAssociateSubnetWithObject(subnet_, flag_); },
         FERR_ASSOCIATION_TYPE},
        {"subnet: no object", [&] { FAssociateSubnetWithObject(subnet_, nullptr); },
         FERR_NO_SUCH_OBJECT},
        {"subnet: a net", [&] { FAssociateSubnetWithObject(net_, a_); }, FERR_NO_SUCH_SUBNETWORK},
        {"subnet: an object being deleted", [&] { FAssociateSubnetWithObject(subnet_, c_); },
         FERR_NO_SUCH_OBJECT},
        {"list: a subnet as net", [&] { FGetObjectsAssociatedWithNet(subnet_); },
         FERR_NO_SUCH_NETWORK},
        {"list: a net as subnet", [&] { FGetObjectsAssociatedWithSubnet(net_); },
         FERR_NO_SUCH_SUBNETWORK},
    };
    // Each call runs twice. With argument checking on, the error must match; with it off, only the
    // live count is compared. Checking is switched on again before the next row, whose error
    // depends on it.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        row.call();
        EXPECT_EQ(FErrorCode, row.error);
        SetArgumentChecking(0);
        row.call();
        SetArgumentChecking(1);
        EXPECT_EQ(Live(), before);
    }
    FCloseVesk();
    FAssociateSubnetWithObject(subnet_, a_);
    EXPECT_EQ(FErrorCode, FERR_NOT_OPEN);
    FGetNetsAssociatedWithObject(a_);
    EXPECT_EQ(FErrorCode, FERR_NOT_OPEN);
}

class CollectTest : public AssociationTest {
  protected:
    // Returns everything gathered since list_ was last cleared, not just this call's share, so an
    // unchanged size means nothing new was found. Inserting at the front reverses the cell chain:
    // cells C, B, A give A, B, C. A later call's records therefore stand before those of earlier
    // calls.
    std::vector<Record*> Collect(void* object, int all) {
        ResultCell* cells = nullptr;
        CollectDependentObjects(Common(object), all, &cells);
        for (ResultCell* c = cells; c != nullptr; c = c->next)
            list_.insert(list_.begin(), static_cast<Record*>(c->value));
        FreeResultList(cells);
        return list_;
    }
    // The type test skips records that a test has deleted since collecting them.
    void TearDown() override {
        for (Record* c : list_)
            if (RecRegisteredType(c) == T_OBJAPP) RecSetInt(c, A_OBJAPP_TAG, 0);
        AssociationTest::TearDown();
    }
    // Holds the records whose marks are still to be cleared; clear the marks before emptying it,
    // or they can no longer be found.
    std::vector<Record*> list_;
};

TEST_F(CollectTest, AFlagBringsItsPoleAndPortsAndItsCarrierBringsAll) {
    Record* pole = Common(FirstMemberOrNull(R_DRAPEAU_HAMPE, flag_));
    Record* flagPort = Common(FCreatePort(flag_, 1, 2028, 0));
    EXPECT_EQ(Collect(flag_, 0), (std::vector<Record*>{Common(flag_), pole, flagPort}));
    // Already marked: nothing more.
    EXPECT_EQ(Collect(flag_, 0).size(), 3U);
    // Without this the flag, pole and port would still count as collected, and a_ would not bring
    // them.
    for (Record* c : list_)
        RecSetInt(c, A_OBJAPP_TAG, 0);
    list_.clear();
    EXPECT_EQ(Collect(a_, 0), (std::vector<Record*>{Common(a_), Common(flag_), pole, flagPort}));
}

TEST_F(CollectTest, RelatersAndReroutersComeOnceEveryEndIsMarked) {
    Record* relater = RecCreateTRAITUNION(Common(T_TRAITUNION), R(a_), R(c_));
    // The rerouter hangs on three objects, b_ and the links ab_ and bc_; the third row leaves out
    // bc_ and so expects nothing.
    Record* rerouter = RecCreateINDIC(Common(T_INDIC), R(b_), R(ab_), R(bc_));
    struct Row {
        const char* what;
        std::vector<void*> order;
        int all;
        std::vector<Record*> rest; // collected after the objects themselves, in order
    };
    const Row rows[] = {
        {"the relater once its second end is collected", {a_, c_}, 0, {Common(relater)}},
        {"the rerouter once its node and both links are", {ab_, bc_, b_}, 0, {Common(rerouter)}},
        {"not before", {ab_, b_}, 0, {}},
        {"take all: at once", {b_}, 1, {Common(rerouter)}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        for (void* o : row.order)
            Collect(o, row.all);
        // Keeps only the two records under test, since the list also holds the objects passed in.
        std::vector<Record*> rest;
        for (Record* c : list_)
            if (c == Common(relater) || c == Common(rerouter)) rest.push_back(c);
        EXPECT_EQ(rest, row.rest);
        // Rows share objects such as b_; a mark left on it would keep the next row from collecting
        // it.
        for (Record* c : list_)
            RecSetInt(c, A_OBJAPP_TAG, 0);
        list_.clear();
    }
    RecDeleteTRAITUNION(relater);
    RecDeleteINDIC(rerouter);
}

} // namespace
} // namespace vesk::testing
