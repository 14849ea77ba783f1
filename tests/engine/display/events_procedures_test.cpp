// Event procedures through the exports: registration and deletion, dispatch order and
// re-entrancy, engine actions and their parameters, the net's receiver and the timers.
#include <functional>

#include "platform/win/message_queue.h"
#include "spaces_support.h"
#include "store/attribute_event.h"
#include "store/event_dispatch.h"

namespace vesk::testing {
namespace {

// Holds a copy of the block's fields and the datum taken during the call, so a test can look at
// them after win::Pump() has returned.
struct Seen {
    int id;
    int kind;
    int action;
    int serial;
    int window;
    void* space;
    void* net;
    void* datum;
};
// Shared by every Proc instantiation and appended in call order. SetUp empties it, and a test that
// produces events while it prepares its spaces has to empty it again before the part it measures.
std::vector<Seen> g_seen;

// A procedure is identified by its function pointer, so the id is a template argument: Proc<1> and
// Proc<2> are separate functions and register as separate procedures. The id stored first tells
// which of them was called.
template <int Id> int Proc(FEventBlock* b, void* datum) {
    g_seen.push_back({Id, b->kind, b->action, b->serial, b->window, b->space, b->net, datum});
    return 0;
}

std::vector<int> Ids() {
    std::vector<int> out;
    for (const Seen& s : g_seen)
        out.push_back(s.id);
    return out;
}

// The procedures of an owner, head first: (function, mask, priority).
struct Registered {
    FEventProcedure function;
    int mask;
    int priority;
    // Lets EXPECT_EQ compare whole lists, so a wrong order, mask or priority fails as surely as a
    // missing procedure.
    bool operator==(const Registered&) const = default;
};

class EventProcedureTest : public SpaceTest {
  protected:
    void SetUp() override {
        SpaceTest::SetUp();
        g_seen.clear();
        // Opens all sixteen event classes. Other tests narrow this mask, and one ends with it at
        // 0, so each test sets it before creating its space.
        FSetVeskDefault(FVeskEventGeneration, 0xFFFF, 0);
        space_ = FCreateSpace(0, 100, 0, 100, 0);
        // A fatal failure in SetUp keeps the test body from running, so the tests can use space_
        // without checking it.
        ASSERT_NE(space_, nullptr);
    }

    // Reads the registrations straight from the store, in dispatch order. Whatever is not a
    // T_ESPACE is read through the net's relation, so pass only a space or a net.
    static std::vector<Registered> Procedures(void* owner) {
        Record* o = R(owner);
        const int rel = o->tag == T_ESPACE ? R_ESPACE_TRAITEMENT : R_RESEAU_TRAITEMENT;
        std::vector<Registered> out;
        // Stops at null and also on coming back to the owner, so a member list that closes on its
        // owner does not loop forever.
        for (Record* p = RecFirstMember(rel, o); p != nullptr && p != o; p = RecNextMember(rel, p))
            out.push_back(
                {reinterpret_cast<FEventProcedure>(RecGetPointer(p, A_TRAITEMENT_FONCTION)),
                 RecGetInt(p, A_TRAITEMENT_MASQUEEVT), RecGetInt(p, A_TRAITEMENT_PRIORITE)});
        return out;
    }

    // Returns what FSendEvent returns; the tests take 0 as nothing posted. The list's array lives
    // only until the end of the calling statement, while the dispatch comes later in win::Pump().
    static int Send(void* target, int action, std::initializer_list<FEventParameter> p = {}) {
        return FSendEvent(target, action, static_cast<int>(p.size()), p.begin());
    }

    void* space_ = nullptr;
};

TEST_F(EventProcedureTest, RegistrationKeepsOneProcedurePerFunctionInPriorityOrder) {
    int a = 0, b = 0;
    FAddEventProcedure(space_, 256, 50, &Proc<1>, &a);
    // Priority 0 has to go in through the internal call, because FAddEventProcedure refuses it
    // with error 1709.
    RegisterEventProcedure(R(space_), 256, 0, &Proc<2>, nullptr); // the tools' priority
    // An equal priority goes behind those already registered, so Proc<3> lands after Proc<1>.
    FAddEventProcedure(space_, 256, 50, &Proc<3>, nullptr);
    EXPECT_EQ(
        Procedures(space_),
        (std::vector<Registered>{{&Proc<2>, 256, 0}, {&Proc<1>, 256, 50}, {&Proc<3>, 256, 50}}));

    // Same priority: the masks join and the datum is the new one.
    FAddEventProcedure(space_, 512, 50, &Proc<1>, &b);
    // 256 and 512 join to 768, and the entry keeps its place at index 1, ahead of Proc<3>.
    EXPECT_EQ(Procedures(space_)[1], (Registered{&Proc<1>, 768, 50}));
    // Only posts the action. The procedures are looked up at the dispatch in win::Pump(), so the
    // registrations made below still count for this event.
    Send(space_, 16385);
    FAddEventProcedure(space_, 0x8000, 60, &Proc<9>, nullptr);
    // Another priority: the procedure moves behind the others with the new mask alone.
    FAddEventProcedure(space_, 0x8000, 70, &Proc<1>, &b);
    // The 768 gathered at priority 50 is gone; a change of priority replaces the mask instead of
    // joining it.
    EXPECT_EQ(Procedures(space_).back(), (Registered{&Proc<1>, 0x8000, 70}));
    EXPECT_EQ(FErrorCode, 0);

    win::Pump();
    ASSERT_EQ(g_seen.size(), 2u);
    // Proc<9> was registered after the send and is still called, at priority 60 ahead of Proc<1>
    // at 70. Proc<2> and Proc<3> hold only the bit 256 and are passed over.
    EXPECT_EQ(Ids(), (std::vector<int>{9, 1}));
    EXPECT_EQ(g_seen[1].datum, &b);
    EXPECT_EQ(g_seen[1].action, 16385);
    EXPECT_EQ(g_seen[1].space, space_);
}

TEST_F(EventProcedureTest, NetsTakeEngineActionsOnlyAndNullTargetsReachEveryOwner) {
    FAddEventProcedure(net_, 256, 5, &Proc<1>, nullptr);
    // A net keeps only the 32768 bit of a mask. For 256 nothing is left, so no procedure is made,
    // and this is not reported as an error.
    EXPECT_TRUE(Procedures(net_).empty());
    EXPECT_EQ(FErrorCode, 0);
    FAddEventProcedure(net_, 33024, 5, &Proc<1>, nullptr);
    // 33024 is 32768 + 256; the net drops the 256.
    EXPECT_EQ(Procedures(net_), (std::vector<Registered>{{&Proc<1>, 32768, 5}}));

    FAddEventProcedure(nullptr, 33024, 10, &Proc<2>, nullptr);
    // Priority 10 puts the new procedure last in each list, behind the net's Proc<1> at priority
    // 5, which is why back() finds it.
    EXPECT_EQ(Procedures(space_).back(), (Registered{&Proc<2>, 33024, 10}));
    EXPECT_EQ(Procedures(GetDefaultSpace()).back(), (Registered{&Proc<2>, 33024, 10}));
    EXPECT_EQ(Procedures(net_).back(), (Registered{&Proc<2>, 32768, 10}));
    // Spaces and nets made later get the engine-wide procedures.
    void* later = FCreateSpace(0, 10, 0, 10, 0);
    EXPECT_EQ(Procedures(later), (std::vector<Registered>{{&Proc<2>, 33024, 10}}));
    void* net2 = FCreateNet(FObjectName, u"second", 0);
    // The mask is cut down for a later net too, and Proc<1>, which was registered on net_ alone,
    // is not passed on.
    EXPECT_EQ(Procedures(net2), (std::vector<Registered>{{&Proc<2>, 32768, 10}}));
}

TEST_F(EventProcedureTest, DeletionTakesBitsOrTheWholeProcedure) {
    struct Case {
        int mask;
        FEventProcedure function;
        std::vector<Registered> left;
    };
    // Every row starts from Proc<1> with 768 and Proc<2> with 256. Taking 256 from 768 leaves 512;
    // taking 768 leaves no bit, so the procedure goes. Bits that were not set do no harm, an
    // unregistered function changes nothing, and a null function clears the owner.
    const Case cases[] = {
        {256, &Proc<1>, {{&Proc<1>, 512, 5}, {&Proc<2>, 256, 6}}},
        {768, &Proc<1>, {{&Proc<2>, 256, 6}}},
        {0xFFFF, &Proc<1>, {{&Proc<2>, 256, 6}}},
        {256, &Proc<7>, {{&Proc<1>, 768, 5}, {&Proc<2>, 256, 6}}},
        {0, nullptr, {}},
    };
    for (const Case& c : cases) {
        // Clears what the row before left behind; otherwise the masks of the next registration
        // would join the old ones.
        FDeleteEventProcedure(space_, 0, nullptr);
        FAddEventProcedure(space_, 768, 5, &Proc<1>, nullptr);
        FAddEventProcedure(space_, 256, 6, &Proc<2>, nullptr);
        FDeleteEventProcedure(space_, c.mask, c.function);
        EXPECT_EQ(Procedures(space_), c.left) << c.mask;
    }
    // A null target deletes from every space and every net.
    FAddEventProcedure(nullptr, 33024, 3, &Proc<3>, nullptr);
    FDeleteEventProcedure(nullptr, 0xFFFF, &Proc<3>);
    EXPECT_TRUE(Procedures(net_).empty());
    EXPECT_TRUE(Procedures(GetDefaultSpace()).empty());
    // This counts the whole engine, so it also depends on the last row above having emptied
    // space_. A row added after it that leaves procedures would break this check.
    EXPECT_EQ(GetEventProcedureCount(), 0);
}

TEST_F(EventProcedureTest, BadArgumentsReportTheirErrorAndChangeNothing) {
    // A node is a valid record but neither a space nor a net, so these rows test the check on the
    // record's type and not one for null.
    void* node = Node(1, 1);
    const int procedures = GetEventProcedureCount();
    struct Case {
        const char* what;
        std::function<void()> call;
        int error;
    };
    // The two receiver rows tell the arguments apart: a wrong space gives 901, a wrong net 201.
    const Case cases[] = {
        {"add to a node", [&] { FAddEventProcedure(node, 256, 1, &Proc<1>, nullptr); }, 901},
        {"priority 0", [&] { FAddEventProcedure(space_, 256, 0, &Proc<1>, nullptr); }, 1709},
        {"mask 0", [&] { FAddEventProcedure(space_, 0, 1, &Proc<1>, nullptr); }, 1711},
        {"delete on a node", [&] { FDeleteEventProcedure(node, 256, &Proc<1>); }, 901},
        {"send to null", [&] { Send(nullptr, 16384); }, 901},
        {"send an engine code", [&] { Send(space_, 1000); }, 1712},
        {"receiver not a space", [&] { FSetNetEventsReceiver(net_, node); }, 901},
        {"receiver of no net", [&] { FSetNetEventsReceiver(node, space_); }, 201},
        {"timer of a node", [&] { FSetTimer(node, 10, 1); }, 901},
        {"unknown serial",
         [&] {
             FEventParameter p;
             FGetActionParameter(12345, 0, &p);
         },
         1710},
    };
    for (const Case& c : cases) {
        // Taken anew for each row, because a refused call must not use up a serial number any more
        // than it may add or remove a procedure.
        const std::int32_t serial = PeekEventSerial();
        c.call();
        EXPECT_EQ(FErrorCode, c.error) << c.what;
        EXPECT_EQ(PeekEventSerial(), serial) << c.what;
        EXPECT_EQ(GetEventProcedureCount(), procedures) << c.what;
    }
    // The caller-defined class is gated by the generation mask, before anything is posted.
    FSetVeskDefault(FVeskEventGeneration, 0x8000, 0);
    const std::int32_t serial = PeekEventSerial();
    // A closed class is not an error: the result is 0, FErrorCode stays 0 and no serial is used.
    EXPECT_EQ(Send(space_, 8200), 0);
    EXPECT_EQ(FErrorCode, 0);
    EXPECT_EQ(PeekEventSerial(), serial);
    // 16392 passes with only 0x8000 open, while 8200 did not, so the two codes fall under
    // different bits of the mask.
    EXPECT_NE(Send(space_, 16384 + 8), 0);
    FSetVeskDefault(FVeskEventGeneration, 0xFFFF, 0);
    EXPECT_NE(Send(space_, 8200), 0);
    // Delivers the two accepted events while the space they were sent to still exists.
    win::Pump();
}

// Filled by ReadParameters during the dispatch and examined by the test after win::Pump(). The
// text and list pointers in g_read are copied as pointers, so they are good only while the event's
// record exists.
int g_serial = 0;
std::vector<FEventParameter> g_read;
// Reads by rising index until the call stops returning 1, then stores the struct from that last
// call as well. An event with five parameters therefore leaves six entries.
int ReadParameters(FEventBlock* b, void*) {
    g_serial = b->serial;
    g_read.clear();
    FEventParameter p;
    for (int i = 0; FGetActionParameter(b->serial, i, &p) == 1; ++i)
        g_read.push_back(p);
    g_read.push_back(p); // the kind -1 past the last
    return 0;
}

TEST_F(EventProcedureTest, ParametersAreReadDuringAndAfterDispatchUntilTheNextAction) {
    FAddEventProcedure(space_, 0x8000, 1, &ReadParameters, nullptr);
    void* n1 = Node(1, 1);
    void* n2 = Node(2, 2);
    FObjectList* list = FCreateList();
    FInsertObjectInList(n1, list, 0);
    FInsertObjectInList(n2, list, 0);
    std::u16string text = u"hello";
    FEventParameter params[5] = {};
    params[0] = {.kind = 1, .integer = -7};
    params[1] = {.kind = 2, .real = 2.5};
    params[2] = {.kind = 3, .text = text.c_str()};
    params[3] = {.kind = 7, .list = list};
    // Only the low 16 bits come through: 0x1FFFF is read back as 0xFFFF.
    params[4] = {.kind = 5, .shortValue = 0x1FFFF};
    ASSERT_NE(FSendEvent(space_, 16500, 5, params), 0);
    text = u"gone!"; // the engine kept its own copy
    // Both the text and the list are spoiled between the send and the pump, so the values read in
    // the procedure can only come from copies taken inside FSendEvent.
    FDeleteList(list);
    win::Pump();
    ASSERT_EQ(g_read.size(), 6u);
    EXPECT_EQ(g_read[0].integer, -7);
    EXPECT_EQ(g_read[1].real, 2.5);
    EXPECT_EQ(std::u16string(g_read[2].text), u"hello");
    EXPECT_EQ(Items(g_read[3].list), (std::vector<void*>{n1, n2}));
    EXPECT_EQ(g_read[4].shortValue, 0xFFFFu);
    EXPECT_EQ(g_read[5].kind, -1);

    // After the dispatch the record lives on; the next action's dispatch deletes it.
    const int first = g_serial;
    FEventParameter p;
    EXPECT_EQ(FGetActionParameter(first, 0, &p), 1);
    // Five parameters have the indices 0 to 4. Index 5 of a living event gives 0 with kind -1 and
    // no error, unlike a deleted event, which gives 0 with error 1710.
    EXPECT_EQ(FGetActionParameter(first, 5, &p), 0);
    EXPECT_EQ(p.kind, -1);
    EXPECT_EQ(FErrorCode, 0);
    Send(space_, 16501);
    win::Pump();
    EXPECT_EQ(FGetActionParameter(first, 0, &p), 0);
    EXPECT_EQ(FErrorCode, 1710);
}

// Records the call through Proc<1>, then removes its own registration while the dispatch is still
// standing on it.
int DeleteSelf(FEventBlock* b, void*) {
    Proc<1>(b, nullptr);
    FDeleteEventProcedure(b->space, 0xFFFF, &DeleteSelf);
    return 0;
}
// Removes the space together with its procedures while one of them is running.
int DeleteOwnSpace(FEventBlock* b, void*) {
    Proc<1>(b, nullptr);
    FDeleteSpace(b->space);
    return 0;
}
// Runs at priority 10 in the test, so 90 falls behind the current position and 1 falls ahead of
// it.
int AddBehind(FEventBlock* b, void*) {
    Proc<1>(b, nullptr);
    FAddEventProcedure(b->space, 0xFFFF, 90, &Proc<3>, nullptr);
    FAddEventProcedure(b->space, 0xFFFF, 1, &Proc<4>, nullptr);
    return 0;
}

TEST_F(EventProcedureTest, AProcedureChangingItsOwnerMidDispatch) {
    struct Case {
        FEventProcedure first;
        std::vector<int> called;
    };
    // Proc<2> waits at priority 20 in every row. It is not reached in the first two: once the
    // running procedure's registration is gone, the dispatch ends there. In the third, Proc<3> at
    // 90 follows it, while Proc<4> at 1 has already been passed.
    const Case cases[] = {
        {&DeleteSelf, {1}},
        {&DeleteOwnSpace, {1}},
        // Procedures added behind run for the same event; those ahead do not.
        {&AddBehind, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        void* space = FCreateSpace(0, 10, 0, 10, 0);
        FAddEventProcedure(space, 0x8000, 10, c.first, nullptr);
        FAddEventProcedure(space, 0x8000, 20, &Proc<2>, nullptr);
        g_seen.clear();
        Send(space, 16384);
        win::Pump();
        EXPECT_EQ(Ids(), c.called);
        EXPECT_EQ(VerifyStore({}), "");
        // DeleteOwnSpace has already removed the space, so its record type is tested before
        // deleting.
        if (IsRecordOfType(T_ESPACE, space)) FDeleteSpace(space);
    }
}

TEST_F(EventProcedureTest, ActionsKeepTheirOrderAcrossWindowsAndNetsGoToTheirFirstReceiver) {
    int na = 0, nb = 0;
    void* a = DrawnSpace(0, 100, 0, 100, 100, 100, &na);
    void* b = DrawnSpace(0, 100, 0, 100, 100, 100, &nb);
    FAddEventProcedure(a, 0x8000, 1, &Proc<1>, nullptr);
    FAddEventProcedure(b, 0x8000, 1, &Proc<2>, nullptr);
    FAddEventProcedure(net_, 0x8000, 1, &Proc<3>, nullptr);
    // Delivers what creating and drawing the spaces posted, so that exactly the four sends below
    // are counted.
    win::Pump();
    g_seen.clear();
    // Alternates between the two windows; a dispatch that emptied one window's events before the
    // other's would give 1, 1, 2 instead of 1, 2, 1.
    Send(a, 16384 + 1);
    Send(b, 16384 + 2);
    Send(a, 16384 + 3);
    FSetNetEventsReceiver(net_, b);
    FSetNetEventsReceiver(net_, a);
    FSetNetEventsReceiver(net_, b); // once in the list, at its head
    Send(net_, 16384 + 4);
    win::Pump();
    ASSERT_EQ(g_seen.size(), 4u);
    EXPECT_EQ(Ids(), (std::vector<int>{1, 2, 1, 3}));
    std::vector<int> actions, windows;
    for (const Seen& s : g_seen) {
        actions.push_back(s.action);
        windows.push_back(s.window);
    }
    EXPECT_EQ(actions, (std::vector<int>{16385, 16386, 16387, 16388}));
    // The net's own action arrives with nb, the window of its first receiver, though the procedure
    // called is the net's.
    EXPECT_EQ(windows, (std::vector<int>{na, nb, na, nb}));
    EXPECT_EQ(g_seen[3].net, net_);
    EXPECT_EQ(RecFirstMember(R_RESEAU_ESPACE, R(net_)), R(b));
}

// A window's timer stops after its count; the engine-wide timer only when stopped with 0.
TEST_F(EventProcedureTest, TimerTicksStopAfterTheirCount) {
    int number = 0;
    void* space = DrawnSpace(0, 100, 0, 100, 100, 100, &number);
    FAddEventProcedure(space, F_EVENT_TIMER, 1, &Proc<1>, nullptr);
    // Ticks of the engine-wide timer, set with a null space, go to the procedures of the default
    // space.
    RegisterEventProcedure(GetDefaultSpace(), F_EVENT_TIMER, 1, &Proc<2>, nullptr);
    win::Pump();
    struct Case {
        void* space;
        std::uint32_t count;
        int ticks;
        int id;
    };
    // Six intervals pass in each row. A count of 3 gives 3 ticks, 0 gives none, and 0xFFFFFFFF is
    // cut off by the six intervals. For the engine-wide timer the count 2 does not limit anything,
    // so it ticks 6 times.
    const Case cases[] = {
        {space, 3, 3, 1},   {space, 0, 0, 1},   {space, 0xFFFFFFFFu, 6, 1},
        {nullptr, 2, 6, 2}, {nullptr, 0, 0, 2},
    };
    for (const Case& c : cases) {
        g_seen.clear();
        FSetTimer(c.space, 100, c.count);
        for (int i = 0; i < 6; ++i) {
            // Advances by exactly one interval and pumps at once, so each tick is delivered before
            // the next one falls due.
            host_->Advance(100);
            win::Pump();
        }
        // Without this the timers still running, those with 0xFFFFFFFF and the engine-wide one,
        // would tick into the next row.
        FSetTimer(c.space, 100, 0);
        EXPECT_EQ(static_cast<int>(g_seen.size()), c.ticks) << c.count;
        for (const Seen& s : g_seen) {
            EXPECT_EQ(s.kind, F_EVENT_TIMER);
            EXPECT_EQ(s.id, c.id);
        }
    }
}

TEST_F(EventProcedureTest, DeletionNoticesAreCarriedOutWithoutProcedures) {
    void* node = Node(5, 5);
    // With no procedure registered, only the engine itself can carry out the deletion when the
    // notice is dispatched.
    ASSERT_EQ(GetEventProcedureCount(), 0);
    ASSERT_EQ(GetEventMask(), 0xFFFF);
    FDeleteNode(node);
    EXPECT_TRUE(IsRecordOfType(T_NOEUD, node)) << "deferred to the notice";
    win::Pump();
    EXPECT_FALSE(IsRecordOfType(T_NOEUD, node));
    // 8193 reaches no procedure.
    FAddEventProcedure(nullptr, 0x8000, 1, &Proc<1>, nullptr);
    g_seen.clear();
    FDeleteNode(Node(6, 6));
    win::Pump();
    // Other actions must have reached Proc<1>; on an empty list the loop below would prove
    // nothing.
    EXPECT_FALSE(g_seen.empty());
    for (const Seen& seen : g_seen)
        EXPECT_NE(seen.action, F_EVENT_OBJECT_DELETED);
}

// Turning the events off drops every pending event but the deletion notices: the deletions
// they carry are still owed.
TEST_F(EventProcedureTest, TurningEventsOffDropsAllButTheDeletionNotices) {
    void* doomed = Node(7, 7);
    // Delivers the events of creating this node, so they do not fall into the range of serials
    // gathered below.
    win::Pump();
    const std::int32_t first = PeekEventSerial();
    Node(1, 1);                       // 40 and its attributes
    ASSERT_NE(Send(space_, 8197), 0); // a caller's own
    FDeleteNode(doomed);              // 70 and the notice
    std::vector<std::pair<std::int32_t, int>> pending;
    // PeekEventSerial gives the next serial to be used, so the range from first up to it covers
    // just what was posted since.
    for (std::int32_t s = first; s < PeekEventSerial(); ++s)
        pending.emplace_back(s, RecGetInt(FindEventBySerial(s), A_EVENEMENT_ACTION));
    ASSERT_GE(pending.size(), 4u);

    FAddEventProcedure(nullptr, 0x8000, 1, &Proc<1>, nullptr);
    FSetVeskDefault(FVeskEventGeneration, 0, 0);
    for (const auto& [serial, action] : pending) {
        FEventParameter p;
        const bool kept = action == F_EVENT_OBJECT_DELETED;
        // A dropped event has lost its record, hence 1710 for its serial; a kept notice can still
        // be read.
        EXPECT_EQ(FGetActionParameter(serial, 0, &p), kept ? 1 : 0) << action;
        EXPECT_EQ(FErrorCode, kept ? 0 : 1710) << action;
    }
    EXPECT_TRUE(IsRecordOfType(T_NOEUD, doomed));
    win::Pump();
    EXPECT_FALSE(IsRecordOfType(T_NOEUD, doomed)) << "the notice still deletes";
    EXPECT_TRUE(g_seen.empty()) << "no dropped event reaches a procedure";
}

TEST_F(EventProcedureTest, AttributeActionsOnePerAnnouncedPair) {
    FAddEventProcedure(net_, 0x8000, 1, &ReadParameters, nullptr);
    void* node = FCreateNode(3.0, 4.0, FLineColor, 5, FLineWidth, 2.5, 0);
    std::vector<std::vector<FEventParameter>> seen;
    // Each 133 reads: no value, the node, the code and its value.
    for (std::int32_t s = 1; s < PeekEventSerial(); ++s) {
        Record* ev = FindEventBySerial(s);
        if (ev == nullptr || RecGetInt(ev, A_EVENEMENT_ACTION) != 133) continue;
        std::vector<FEventParameter> ps;
        FEventParameter p;
        for (int i = 0; FGetActionParameter(s, i, &p) == 1; ++i)
            ps.push_back(p);
        seen.push_back(ps);
    }
    // One event for each code and value given to FCreateNode, in the order of the arguments.
    ASSERT_EQ(seen.size(), 2u);
    for (const auto& ps : seen) {
        ASSERT_EQ(ps.size(), 4u);
        EXPECT_EQ(ps[0].kind, 8);
        EXPECT_EQ(ps[1].object, node);
    }
    EXPECT_EQ(seen[0][2].integer, FLineColor);
    EXPECT_EQ(seen[0][3].integer, 5);
    EXPECT_EQ(seen[1][2].integer, FLineWidth);
    EXPECT_EQ(seen[1][3].real, 2.5);

    // The markers bound the announced part; 135 carries the item number, 134 goes to the
    // second object's net.
    AttrList list;
    for (int code : {int{FLineColor}, 1034, int{FFillColor}, 1035, int{FLineStyle}}) {
        AttrEntry& e = list.entries.emplace_back();
        e.code = code;
        e.accepted = true;
        e.layout = nullptr;
        // The markers 1034 and 1035 carry no value, so their count is 0 even though values[0] is
        // filled for every entry.
        e.count = code == 1034 || code == 1035 ? 0 : 1;
        e.values[0].type = AttrValueType::Int;
        e.values[0].i = 7;
    }
    const std::int32_t mark = PeekEventSerial();
    PostAttributeEvent(135, R(node), nullptr, 9, list, {1034, 1035});
    // The list holds three attributes, but only FFillColor stands between the markers, so one
    // event is posted.
    ASSERT_EQ(PeekEventSerial(), mark + 1);
    FEventParameter p;
    // The item number 9 sits at index 2 and pushes the attribute's code to 3; in a 133 the code is
    // at 2.
    ASSERT_EQ(FGetActionParameter(mark, 2, &p), 1);
    EXPECT_EQ(p.integer, 9);
    ASSERT_EQ(FGetActionParameter(mark, 3, &p), 1);
    EXPECT_EQ(p.integer, FFillColor);
    // The relation is named for spaces, but the owner of this event is the net of the node.
    EXPECT_EQ(RecGetOwner(R_ESPACE_EVENEMENT, FindEventBySerial(mark)), R(net_));
    win::Pump();
}

} // namespace
} // namespace vesk::testing
