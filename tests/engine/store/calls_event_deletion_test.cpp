/*
 * Checks that deleting an object takes two steps: NotifyObjectDeleted marks it and its links
 * absent and posts events, and the record itself goes only when the pump dispatches the
 * notification. The fixture builds a node with two links and two graphics, and registers Watch on
 * the net and the space. Watch notes in g_seen what held during the call, and the tests read that
 * after win::Pump. It knows the node through g_node, which SetUp sets before anything is posted.
 */
#include "platform/win/headless_host.h"
#include "platform/win/message_queue.h"
#include "store/call_frame.h"
#include "store/constructors.h"
#include "store/destructors.h"
#include "store/engine_window.h"
#include "store/event.h"
#include "store/event_dispatch.h"
#include "store/object_state.h"
#include "store/record_attribute.h"
#include "store/registry.h"
#include "store/relation.h"
#include "store/schema.h"
#include "vesk/codes.h"
#include "vesk/vesk.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace vesk {
namespace {

// State sampled inside the callback, because after the pump the record may be gone and can no
// longer be asked.
struct Seen {
    int action;
    void* object;     // first object parameter
    bool object_live; // still a record during the call
    bool node_absent; // what an export sees of the node during the call
};
std::vector<Seen> g_seen;
Record* g_node = nullptr;

int Watch(FEventBlock* b, void*) {
    Record* event = FindEventBySerial(b->serial);
    void* object = nullptr;
    // Parameters are read by rising index until a null marks the end; the first one of object type
    // wins.
    for (int i = 0; Record* p = GetEventParameter(event, i); ++i)
        if (RecGetInt(p, A_PARAMEVT_TYPEVAL) == F_EVENT_OBJECT) {
            object = RecGetPointer(p, A_PARAMEVT_VALPTR);
            break;
        }
    g_seen.push_back({b->action, object, RecRegisteredType(object) != 0, IsObjectAbsent(g_node)});
    return 0;
}

// A node with an outgoing and an incoming link and two graphics, in one net.
class DeferredDeletionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        BuildSchema();
        // Taken before the fixture makes its first record, so that TearDown can demand the same
        // count again.
        baseline_ = GetStoreMemory().live_records;
        ResetFrameState();
        SetEngineOpen(true);
        host_ = std::make_unique<win::HeadlessHost>();
        InitEngineWindowClass();
        ResetEventSerial();
        space_ = RecCreateESPACE();
        SetDefaultSpace(space_);
        net_ = RecCreateRESEAU();
        node_ = Object(T_NOEUD);
        g_node = node_;
        out_ = Object(T_ARC);
        in_ = Object(T_ARC);
        RecInsertMember(R_NOEUD_ARC_ORIG, node_, out_);
        RecInsertMember(R_NOEUD_ARC_EXT, node_, in_);
        shown_ = RecCreateOBJGRAPH(GetStateRecord(node_), space_);
        fresh_ = RecCreateOBJGRAPH(GetStateRecord(node_), space_);
        RecSetAttribute(fresh_, A_OBJGRAPH_STATUT, 2);
        // Watch is set on both owners, so an event is noted whether it is posted to the net or to
        // the space.
        RegisterEventProcedure(net_, F_EVENT_ENGINE_ACTION, 10, &Watch, nullptr);
        RegisterEventProcedure(space_, F_EVENT_ENGINE_ACTION, 10, &Watch, nullptr);
        g_seen.clear();
    }
    void TearDown() override {
        DeleteAllEvents();
        CloseEngineWindowClass();
        // Deleting the net has to take the objects made in it along, since nothing else here frees
        // those still left before the leak check.
        if (RecRegisteredType(net_) != 0) RecDeleteRESEAU(net_);
        RecDeleteESPACE(space_);
        host_.reset();
        ResetFrameState();
        EXPECT_EQ(GetStoreMemory().live_records, baseline_) << "records leaked";
    }

    Record* Object(int type) {
        // An object is two records: a common one in the net that carries the type, and the
        // specific one made from it, which is returned. Any type other than T_NOEUD gives an arc.
        Record* common = RecCreateOBJAPP(net_);
        RecSetAttribute(common, A_OBJAPP_TYPEAPP, type);
        return type == T_NOEUD ? RecCreateNOEUD(common) : RecCreateARC(common);
    }

    std::vector<int> Actions() const {
        std::vector<int> codes;
        for (const Seen& s : g_seen)
            codes.push_back(s.action);
        return codes;
    }

    std::unique_ptr<win::HeadlessHost> host_;
    Record* space_ = nullptr;
    Record* net_ = nullptr;
    Record* node_ = nullptr;
    Record* out_ = nullptr;
    Record* in_ = nullptr;
    Record* shown_ = nullptr;
    Record* fresh_ = nullptr;
    std::size_t baseline_ = 0;
};

TEST_F(DeferredDeletionTest, ObjectIsAbsentAtOnceAndDeletedWhenTheNotificationIsDispatched) {
    // Bit 64 lets the node's own event 70 through, and bit 16 adds the 68 of its two links; the
    // next test leaves 16 out and gets 70 alone.
    SetEventMask(64 | 16);
    NotifyObjectDeleted(node_, 70);

    // Absent for every operation at once, though still a record.
    EXPECT_NE(RecRegisteredType(node_), 0);
    EXPECT_TRUE(IsObjectAbsent(node_));
    EXPECT_TRUE(IsObjectAbsent(out_));
    EXPECT_TRUE(IsObjectAbsent(in_));
    CallFrame frame(u"FMoveNode");
    ASSERT_TRUE(frame.Enter());
    EXPECT_FALSE(frame.CheckRecord(T_NOEUD, node_, FERR_NO_SUCH_NODE));
    EXPECT_EQ(FErrorCode, FERR_NO_SUCH_NODE);
    // Its graphics go out of sight: shown ones hidden, undrawn ones stay undrawn.
    EXPECT_EQ(RecGetInt(shown_, A_OBJGRAPH_STATUT), 1);
    // SetUp gave this one status 2, and it becomes 5 where the shown one becomes 1, so the two
    // cases stay distinct.
    EXPECT_EQ(RecGetInt(fresh_, A_OBJGRAPH_STATUT), 5);

    win::Pump();
    // The links' events, then the node's; the notification itself reaches no procedure.
    EXPECT_EQ(Actions(), (std::vector<int>{68, 68, 70}));
    // Deletion comes after the last procedure call: during the links' events too, the objects were
    // still records and the node was already absent.
    for (const Seen& s : g_seen) {
        EXPECT_TRUE(s.object_live);
        EXPECT_TRUE(s.node_absent);
    }
    EXPECT_EQ(g_seen.back().object, node_);
    EXPECT_EQ(RecRegisteredType(node_), 0) << "deleted when its notification was dispatched";
}

TEST_F(DeferredDeletionTest, WithoutPerObjectCodesOnlyTheObjectsOwnEventIsPosted) {
    SetEventMask(64);
    NotifyObjectDeleted(node_, 70);
    EXPECT_TRUE(IsObjectAbsent(out_)); // marked all the same
    win::Pump();
    EXPECT_EQ(Actions(), (std::vector<int>{70}));
}

TEST_F(DeferredDeletionTest, NotifyingTwiceDoesNothingMore) {
    SetEventMask(64 | 16);
    NotifyObjectDeleted(node_, 70);
    // An unchanged next serial shows that neither the second notification nor the cascade built
    // another event.
    const int next = PeekEventSerial();
    NotifyObjectDeleted(node_, 70);
    MarkDeletedCascade(node_, 70);
    EXPECT_EQ(PeekEventSerial(), next);
    win::Pump();
    EXPECT_EQ(RecRegisteredType(node_), 0);
}

TEST_F(DeferredDeletionTest, NotificationIsCarriedOutWithoutAnyProcedure) {
    RecDeleteRESEAU(net_); // takes its procedures with it
    net_ = RecCreateRESEAU();
    // The first node went with its net. g_node still holds the old address, but the new net and
    // space get no Watch that would read it.
    node_ = Object(T_NOEUD);
    RecDeleteESPACE(space_);
    space_ = RecCreateESPACE();
    SetDefaultSpace(space_);
    SetEventMask(1);
    NotifyObjectDeleted(node_, 0);
    win::Pump();
    EXPECT_EQ(RecRegisteredType(node_), 0);
}

TEST_F(DeferredDeletionTest, ObjectFreedMeanwhileIsNotDeletedTwice) {
    SetEventMask(64);
    NotifyObjectDeleted(out_, 68);
    RecDeleteARC(out_);
    // A new record may take the freed address; it is not being deleted.
    Record* other = Object(T_ARC);
    win::Pump();
    // The event was posted before the record was freed, so it is still delivered; the pending
    // deletion must then leave the other arc alone.
    EXPECT_EQ(Actions(), (std::vector<int>{68}));
    EXPECT_EQ(RecRegisteredType(other), T_ARC);
}

} // namespace
} // namespace vesk
