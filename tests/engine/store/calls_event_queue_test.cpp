/*
 * Checks the way of an engine event from posting to the procedures that receive it. Posting builds
 * an event record with a serial and sends a window message; win::Pump dispatches the message,
 * finds the record by that serial and calls the matching procedures in order of priority. The test
 * procedures append to g_calls, which the tests read after pumping. The fixture resets serials and
 * the procedure count, so tests can name absolute values such as serial 1, and it checks at the
 * end that no record has leaked.
 */
#include "platform/win/headless_host.h"
#include "platform/win/message_queue.h"
#include "platform/win/window.h"
#include "store/call_frame.h"
#include "store/constructors.h"
#include "store/destructors.h"
#include "store/engine_window.h"
#include "store/event.h"
#include "store/event_dispatch.h"
#include "store/record_attribute.h"
#include "store/registry.h"
#include "store/relation.h"
#include "store/schema.h"
#include "store/type_list.h"
#include "vesk/codes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vesk {
namespace {

struct Call {
    int procedure;
    int action;
    int serial;
    int window;
    void* net;
    void* datum;
};
std::vector<Call> g_calls;

// Copies the fields out of the block, so the checks after the pump do not depend on the block
// still existing. The id tells which procedure was called.
int Record_(int id, FEventBlock* b, void* datum) {
    g_calls.push_back({id, b->action, b->serial, b->window, b->net, datum});
    return 0;
}
// P1, P2 and P3 have to be separate functions: registering the same function again on the same
// owner changes its entry instead of adding one, so one shared function could not stand for three
// procedures.
int P1(FEventBlock* b, void* d) {
    return Record_(1, b, d);
}
int P2(FEventBlock* b, void* d) {
    return Record_(2, b, d);
}
int P3(FEventBlock* b, void* d) {
    return Record_(3, b, d);
}

std::vector<int> Procedures() {
    std::vector<int> ids;
    for (const Call& c : g_calls)
        ids.push_back(c.procedure);
    return ids;
}
std::vector<int> Actions() {
    std::vector<int> codes;
    for (const Call& c : g_calls)
        codes.push_back(c.action);
    return codes;
}

class EventQueueTest : public ::testing::Test {
  protected:
    void SetUp() override {
        BuildSchema();
        // Taken before the fixture creates records, as the reference for the leak check in
        // TearDown.
        baseline_ = GetStoreMemory().live_records;
        ResetFrameState();
        SetEngineOpen(true);
        // The host is there before the window class is set up, and TearDown closes the class
        // before it lets the host go.
        host_ = std::make_unique<win::HeadlessHost>();
        InitEngineWindowClass();
        ResetEventSerial();
        ResetEventProcedureCount();
        space_ = RecCreateESPACE();
        RecSetAttribute(space_, A_ESPACE_NUM, -1);
        SetDefaultSpace(space_);
        SetEventMask(0xFFFF);
        g_calls.clear();
    }
    void TearDown() override {
        DeleteAllEvents();
        CloseEngineWindowClass();
        // Nets made by NewNet belong to the fixture; one that a test has already deleted is no
        // longer registered and is skipped.
        for (Record* net : nets_)
            if (RecRegisteredType(net) != 0) RecDeleteRESEAU(net);
        RecDeleteESPACE(space_);
        host_.reset();
        ResetFrameState();
        EXPECT_EQ(GetStoreMemory().live_records, baseline_) << "records leaked";
    }

    Record* NewNet() {
        nets_.push_back(RecCreateRESEAU());
        return nets_.back();
    }

    void Post(Record* target, int code, std::initializer_list<FEventParameter> params = {}) {
        // The span only views the caller's parameter list, which lasts until the end of the
        // calling statement, so posting must take over what the event keeps.
        PostEngineEvent(target, code, std::span(params.begin(), params.size()));
    }

    std::unique_ptr<win::HeadlessHost> host_;
    Record* space_ = nullptr;
    std::vector<Record*> nets_;
    std::size_t baseline_ = 0;
};

TEST_F(EventQueueTest, DeliveredInPostingOrderWhenPumped) {
    RegisterEventProcedure(space_, F_EVENT_ENGINE_ACTION, 10, &P1, nullptr);
    Post(space_, 33);
    Post(space_, 40);
    Post(space_, 8200);
    EXPECT_TRUE(g_calls.empty()) << "delivery waits for the pump";
    win::Pump();
    ASSERT_EQ(g_calls.size(), 3u);
    EXPECT_EQ(Actions(), (std::vector<int>{33, 40, 8200}));
    EXPECT_EQ(g_calls[0].serial, 1);
    EXPECT_EQ(g_calls[2].serial, 3);
    EXPECT_EQ(g_calls[0].window, -1); // the default space has no window: the hidden one
}

// Posts still to be made by Reposting. It drops below zero once used up: with 1 at the start, the
// call for 33 posts and leaves 0, and the calls for 40 and 129 find 0 and -1 and post nothing.
int g_posts_left = 0;
int Reposting(FEventBlock* b, void* d) {
    Record_(9, b, d);
    if (g_posts_left-- > 0) {
        const FEventParameter none[] = {EventMarker()};
        PostEngineEvent(GetDefaultSpace(), 129, none);
    }
    return 0;
}

TEST_F(EventQueueTest, EventsPostedDuringDispatchComeAfter) {
    RegisterEventProcedure(space_, F_EVENT_ENGINE_ACTION, 10, &Reposting, nullptr);
    g_posts_left = 1;
    Post(space_, 33);
    Post(space_, 40);
    win::Pump();
    // 129 is posted while 33 is being dispatched, when 40 is already waiting, so it comes last.
    EXPECT_EQ(Actions(), (std::vector<int>{33, 40, 129}));
}

TEST_F(EventQueueTest, ProceduresRunInAscendingPriority) {
    int d1 = 1, d2 = 2;
    RegisterEventProcedure(space_, F_EVENT_ENGINE_ACTION, 50, &P1, &d1);
    RegisterEventProcedure(space_, F_EVENT_ENGINE_ACTION, 0, &P2, nullptr);
    RegisterEventProcedure(space_, F_EVENT_ENGINE_ACTION, 50, &P3, nullptr);
    EXPECT_EQ(GetEventProcedureCount(), 3);
    Post(space_, 33);
    win::Pump();
    // P2 has the lowest number and runs first; P1 and P3 share 50 and keep the order in which they
    // were registered.
    EXPECT_EQ(Procedures(), (std::vector<int>{2, 1, 3}));

    // The same function at the same priority: one procedure, masks joined, datum replaced.
    RegisterEventProcedure(space_, 256, 50, &P1, &d2);
    EXPECT_EQ(GetEventProcedureCount(), 3);
    Record* first50 = RecGetNthMember(R_ESPACE_TRAITEMENT, 2, space_);
    ASSERT_NE(first50, nullptr);
    // Another priority moves it, with the new mask alone.
    RegisterEventProcedure(space_, F_EVENT_ENGINE_ACTION, 99, &P2, nullptr);
    RegisterEventProcedure(space_, 256, 5, &P3, nullptr);
    EXPECT_EQ(GetEventProcedureCount(), 3);
    g_calls.clear();
    Post(space_, 33);
    win::Pump();
    // P1 now holds both masks at 50, P2 the engine action at 99, and P3 only 256 at 5. Event 33 is
    // an engine action, so P3 is passed over although its priority comes first.
    ASSERT_EQ(Procedures(), (std::vector<int>{1, 2}));
    EXPECT_EQ(g_calls[0].datum, &d2);
}

TEST_F(EventQueueTest, NetProceduresTakeEngineActionsOnly) {
    Record* net = NewNet();
    RegisterEventProcedure(net, 256, 10, &P1, nullptr);
    // A mask without the engine action bit leaves nothing a net could take, so no procedure is
    // made.
    EXPECT_EQ(GetEventProcedureCount(), 0);
    RegisterEventProcedure(net, F_EVENT_ENGINE_ACTION | 256, 10, &P1, nullptr);
    Record* procedure = RecFirstMember(R_RESEAU_TRAITEMENT, net);
    ASSERT_NE(procedure, nullptr);
    EXPECT_EQ(RecGetInt(procedure, A_TRAITEMENT_MASQUEEVT), F_EVENT_ENGINE_ACTION);

    // Null: every space with the mask and every net with the engine action bit.
    Record* other = NewNet();
    RegisterEventProcedure(nullptr, F_EVENT_ENGINE_ACTION | 256, 10, &P2, nullptr);
    EXPECT_EQ(RecGetInt(RecFirstMember(R_ESPACE_TRAITEMENT, space_), A_TRAITEMENT_MASQUEEVT),
              F_EVENT_ENGINE_ACTION | 256);
    EXPECT_NE(RecFirstMember(R_RESEAU_TRAITEMENT, other), nullptr);
    // P1 on the first net, and P2 on the space and on both nets.
    EXPECT_EQ(GetEventProcedureCount(), 4);

    Post(net, 40);
    win::Pump();
    // The event was posted to the net, so P2 runs once, from the net's own list, and not again for
    // the space.
    ASSERT_EQ(Procedures(), (std::vector<int>{1, 2}));
    EXPECT_EQ(g_calls[0].net, net);
}

TEST_F(EventQueueTest, NetEventsGoToTheWindowOfTheFirstReceiverSpace) {
    Record* net = NewNet();
    Record* shown = RecCreateESPACE();
    Record* window = RecCreateNUMFEN(shown);
    RecSetAttribute(window, A_NUMFEN_NUM, 3);
    const win::Hwnd hwnd = win::CreateWindowEx(0, u"VeskV6", u"view", 0, 0, 0, 100, 100, 0);
    ASSERT_NE(hwnd, 0u);
    // Ties window number 3, which the space's window record carries, to a real handle; without it
    // the number would lead to no window.
    SetEngineWindowHandle(3, hwnd);
    RegisterEventProcedure(net, F_EVENT_ENGINE_ACTION, 10, &P1, nullptr);

    Post(net, 40); // no receiver yet: the hidden window
    RecInsertMember(R_RESEAU_ESPACE, net, shown);
    Post(net, 41);
    win::Pump();
    ASSERT_EQ(g_calls.size(), 2u);
    // The window is settled when the event is posted: both events are pumped after the space was
    // attached, yet the first still reports the hidden window.
    EXPECT_EQ(g_calls[0].window, -1);
    EXPECT_EQ(g_calls[1].window, 3);

    // The space is not the fixture's, so the test undoes it here: number 3 lets go of its handle
    // before the window is destroyed, and the space leaves the net before it is deleted.
    SetEngineWindowHandle(3, 0);
    win::DestroyWindow(hwnd);
    RecRemoveMember(R_RESEAU_ESPACE, net, shown);
    RecDeleteESPACE(shown);
}

TEST_F(EventQueueTest, StringParameterSurvivesItsCallerUntilDispatch) {
    // Static, so that the lambda can write to them without a capture; only a lambda without
    // captures converts to the plain function pointer that registration takes.
    static std::u16string s_text;
    static int s_list_count;
    static void* s_list_array;
    auto reader = [](FEventBlock* b, void*) {
        // The reader stays registered for the later 8201, which is posted without parameters, so
        // it must leave before reading any.
        if (b->action != 8200) return 0;
        Record* event = FindEventBySerial(b->serial);
        Record* text = GetEventParameter(event, 0);
        Record* list = GetEventParameter(event, 1);
        s_text = static_cast<const char16_t*>(RecGetPointer(text, A_PARAMEVT_VALSTR));
        s_list_count = RecGetInt(list, A_PARAMEVT_VALINT);
        s_list_array = RecGetPointer(list, A_PARAMEVT_VALSTR);
        return 0;
    };
    RegisterEventProcedure(space_, F_EVENT_ENGINE_ACTION, 10, +reader, nullptr);
    {
        auto name = std::make_unique<std::u16string>(u"Pump station 7");
        FObjectList empty{3005, 0, nullptr, nullptr};
        Post(space_, 8200, {EventString(name->c_str()), EventList(&empty)});
    } // the caller's string and list are gone
    win::Pump();
    EXPECT_EQ(s_text, u"Pump station 7");
    EXPECT_EQ(s_list_count, 0);
    EXPECT_EQ(s_list_array, nullptr);

    // The record outlives its dispatch until the next engine action is dispatched.
    EXPECT_NE(FindEventBySerial(1), nullptr);
    Post(space_, 8201);
    win::Pump();
    // Dispatching serial 2 has cleared serial 1, while serial 2 itself stays until a later
    // dispatch.
    EXPECT_EQ(FindEventBySerial(1), nullptr);
    EXPECT_NE(FindEventBySerial(2), nullptr);
}

TEST_F(EventQueueTest, ListParameterCopiesItsHandles) {
    Record* net = NewNet();
    // The cells are made from the back, since the first needs the address of the second; a null
    // link ends the chain.
    FListCell second{space_, nullptr};
    FListCell first{net, &second};
    FObjectList list{3005, 2, &first, &second};
    Post(space_, 49, {EventList(&list), EventChar(0xFFFF), EventDouble(2.5)});
    Record* event = FindEventBySerial(1);
    Record* copy = GetEventParameter(event, 0);
    ASSERT_EQ(RecGetInt(copy, A_PARAMEVT_VALINT), 2);
    // For a list, the string field holds an array of handles and the integer field their number,
    // in the order of the cells.
    auto* handles = static_cast<void**>(RecGetPointer(copy, A_PARAMEVT_VALSTR));
    EXPECT_EQ(handles[0], net);
    EXPECT_EQ(handles[1], space_);
    // The character comes back as 65535 and not as -1, so it must be widened without a sign.
    EXPECT_EQ(RecGetInt(GetEventParameter(event, 1), A_PARAMEVT_VALINT), 0xFFFF);
    EXPECT_EQ(RecGetDouble(GetEventParameter(event, 2), A_PARAMEVT_VALFLOAT), 2.5);
    EXPECT_EQ(GetEventParameter(event, 3), nullptr);
}

TEST_F(EventQueueTest, MaskClassesGateBuilding) {
    struct Case {
        int code;
        int mask;
        bool built;
    };
    // 0xDFFF is 0xFFFF without 8192, so 8200 stays off although the other 15 bits are on. 8193 and
    // 0x4001 are built under mask 1 and refused only under 0.
    const Case cases[] = {
        {33, 32, true},        {50, 64, false},    {65, 64, true},     {70, 16, false},
        {133, 128, true},      {133, 64, false},   {139, 255, true},   {257, 256, true},
        {519, 512, true},      {1042, 1024, true}, {2049, 2048, true}, {4097, 4096, true},
        {4097, 16, false},     {8193, 1, true},    {8193, 0, false},   {8200, 8192, true},
        {8200, 0xDFFF, false}, {0x4001, 1, true},  {0x4001, 0, false}, {33, 0, false},
    };
    for (const Case& c : cases) {
        SetEventMask(c.mask);
        EXPECT_EQ(IsEventClassEnabled(c.code), c.built) << c.code << " under " << c.mask;
    }

    // An export's event goes through the frame, which builds nothing for a class turned off.
    SetEventMask(32);
    CallFrame frame(u"FTest");
    EXPECT_FALSE(frame.PostEvent(space_, 129, {EventMarker()}));
    // The refused event used up no serial, so the next one built, 39, gets serial 1 and moves the
    // counter to 2.
    EXPECT_EQ(PeekEventSerial(), 1);
    EXPECT_EQ(RecFirstOfType(T_EVENEMENT), nullptr);
    EXPECT_TRUE(frame.PostEvent(space_, 39, {EventObject(space_)}));
    EXPECT_EQ(PeekEventSerial(), 2);
}

TEST_F(EventQueueTest, StaleMessagesDoNotReachAReopenedEngine) {
    RegisterEventProcedure(space_, F_EVENT_ENGINE_ACTION, 10, &P1, nullptr);
    Post(space_, 33); // serial 1, never pumped
    CloseEngineWindowClass();
    DeleteAllEvents();
    InitEngineWindowClass();
    ResetEventSerial();
    // The old message and the new one both name serial 1, so the serial alone cannot tell them
    // apart; the message left from before the reopening must be dropped by other means.
    Post(space_, 40); // serial 1 again
    win::Pump();
    EXPECT_EQ(Actions(), (std::vector<int>{40}));
}

TEST_F(EventQueueTest, UnknownSerialIsDropped) {
    RegisterEventProcedure(space_, F_EVENT_ENGINE_ACTION, 10, &P1, nullptr);
    // A message made by hand in the engine's own form, action first and then the serial, but with
    // no event record behind it.
    win::PostMessage(GetHiddenEngineWindow(), GetEngineMessageNumber(), 33, 12345);
    win::Pump();
    EXPECT_TRUE(g_calls.empty());
}

int DeletesItself(FEventBlock* b, void* d) {
    Record_(7, b, d);
    Record* space = GetDefaultSpace();
    // The procedure is found by its function address. The walk ends at null or on coming back to
    // the owner, and stops right after the deletion, because the next member cannot be asked of a
    // deleted record.
    for (Record* p = RecFirstMember(R_ESPACE_TRAITEMENT, space); p != nullptr && p != space;
         p = RecNextMember(R_ESPACE_TRAITEMENT, p))
        if (RecGetPointer(p, A_TRAITEMENT_FONCTION) == reinterpret_cast<void*>(&DeletesItself)) {
            RecDeleteTRAITEMENT(p);
            break;
        }
    return 0;
}

TEST_F(EventQueueTest, ProcedureDeletingItselfEndsTheWalk) {
    RegisterEventProcedure(space_, F_EVENT_ENGINE_ACTION, 1, &P1, nullptr);
    RegisterEventProcedure(space_, F_EVENT_ENGINE_ACTION, 5, &DeletesItself, nullptr);
    RegisterEventProcedure(space_, F_EVENT_ENGINE_ACTION, 9, &P2, nullptr);
    Post(space_, 33);
    Post(space_, 40);
    win::Pump();
    // For 33, P1 runs, then 7 deletes itself and the walk ends before P2 at priority 9. For 40 the
    // list is whole again without 7, so P1 and P2 both run.
    EXPECT_EQ(Procedures(), (std::vector<int>{1, 7, 1, 2}));
}

// Serials index the live events whatever was deleted between them, by a dispatch or by anyone.
TEST_F(EventQueueTest, EventsAreFoundBySerialWhateverWasDeletedBetween) {
    for (int code = 40; code < 45; ++code)
        Post(space_, code); // serials 1 to 5
    RecDeleteEVENEMENT(FindEventBySerial(3));
    std::vector<int> found;
    for (int serial : {-1, 0, 1, 2, 3, 4, 5, 6})
        found.push_back(FindEventBySerial(serial) != nullptr ? serial : 0);
    // A serial that was found stands for itself and a missing one for 0: -1, 0 and 6 were never
    // given out, and 3 was just deleted.
    EXPECT_EQ(found, (std::vector<int>{0, 0, 1, 2, 0, 4, 5, 0}));
    // The bound itself is kept: serials 1 and 2 go, 4 and 5 stay.
    DeleteEventsBefore(4);
    EXPECT_EQ(FindEventBySerial(2), nullptr);
    ASSERT_NE(FindEventBySerial(4), nullptr);
    // Codes started at 40 with serial 1, so serial 4 carries 43; this shows that the gap at 3 did
    // not shift the lookup.
    EXPECT_EQ(RecGetInt(FindEventBySerial(4), A_EVENEMENT_ACTION), 43);
    // A bound beyond the last serial empties the store without failing.
    DeleteEventsBefore(100);
    EXPECT_EQ(RecFirstOfType(T_EVENEMENT), nullptr);
    Post(space_, 45);
    // Numbering goes on at 6 although no event is left, so a lookup must work from the serials of
    // the live events and not from their position.
    ASSERT_NE(FindEventBySerial(6), nullptr);
    EXPECT_EQ(RecGetInt(FindEventBySerial(6), A_EVENEMENT_ACTION), 45);
}

} // namespace
} // namespace vesk
