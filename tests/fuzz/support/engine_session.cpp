#include "engine_session.h"

#include "engine_probe.h"
#include "fuzz_support.h"

#include "display/colour_table.h"
#include "display/devices/window/window_device.h"
#include "display/font_table.h"
#include "graph/open/engine_defaults.h"
#include "layout/layout_random.h"
#include "platform/win/host.h"
#include "platform/win/message_queue.h"
#include "store/call_frame.h"
#include "store/destructors.h"
#include "store/engine_window.h"
#include "store/error_files.h"
#include "store/error_report.h"
#include "store/event.h"
#include "store/event_dispatch.h"
#include "store/registry.h"
#include "store/type_list.h"
#include "vesk/vesk.h"

#include <algorithm>
#include <cstdlib>

namespace vesk::fuzz {
namespace {

bool Listed(int type) {
    return g_types[type].list != ListForm::None;
}

template <class Fn> void ForEveryRecord(Fn fn) {
    for (int type = 1; type <= kTypeCount; ++type) {
        if (!Listed(type)) continue;
        Record* head = g_types[type].head;
        for (Record* r = RecFirstOfType(type); r != nullptr && r != head;
             r = RecNextOfType(type, r))
            fn(r);
    }
}

void DropQueuedMessages() {
    win::Message message;
    while (win::PeekMessage(&message, true)) {
    }
}

// What BringUp sets, set again.
void ResetSettings() {
    ResetErrorReporting();
    SetArgumentChecking(1);
    SetJournalRecording(1);
    SetEventMask(0);
    SetCurrentNet(nullptr);
    ResetEngineDefaults();
    ResetColorTable();
    ResetFontTable();
    layout::SetLayoutRandomState(1);
    OpenErrorStreams();
    DeleteAllEvents();
    ResetEventSerial();
    ResetEventProcedureCount();
    DropQueuedMessages();
    FErrorCode = 0;
}

} // namespace

EngineSession& EngineSession::Get() {
    static EngineSession session;
    return session;
}

EngineSession::EngineSession() {
    Scratch();
    // Files size windows by fractions of the screen, and a new window's backing is filled pixel
    // by pixel: a smaller screen than the default makes them cheaper, while ten screens across
    // (or fourteen down) still ask for more than a backing holds.
    win::ScreenMetrics screen;
    screen.widthPx = 832;
    screen.heightPx = 624;
    win::SetScreenMetrics(screen);
    Open();
    // Closed before the process ends, so that what the engine holds is given back.
    std::atexit([] { FCloseVesk(); });
}

void EngineSession::EndInput() {
    CheckNodeStillFound();
    if (++inputs_ % kInputsPerOpen == 0) {
        Reopen();
        return;
    }
    Clear();
}

void EngineSession::Open() {
    if (FOpenVesk(nullptr) != VESK_VERSION) Fail("the engine does not open");
    baseline_.clear();
    ForEveryRecord([&](Record* r) { baseline_.push_back({r, r->tag}); });
    std::ranges::sort(baseline_);
    for (int type = 1; type <= kTypeCount; ++type)
        newest_[type] = Listed(type) ? RecFirstOfType(type) : nullptr;
    records_ = GetStoreMemory().live_records;
}

void EngineSession::Reopen() {
    if (IsEngineOpen()) FCloseVesk();
    if (GetStoreMemory().live_records != 0) Fail("records left after close");
    DropQueuedMessages();
    Open();
}

// As many records as the open made, those on type lists still there and of their types.
bool EngineSession::AsOpened() const {
    if (GetStoreMemory().live_records != records_) return false;
    return std::ranges::all_of(
        baseline_, [](const auto& b) { return RecRegisteredType(b.first) == b.second; });
}

// The records of the input, in the order a close deletes them: nets and spaces through the
// engine, which frees their indexes and display; then owners first, each taking what it owns.
void EngineSession::DeleteInputRecords() {
    for (int code : {F_NET_TYPE, F_SPACE_TYPE}) {
        FObjectList* list = FGetObjectsByType(code);
        for (FListCell* c = list != nullptr ? list->first : nullptr; c != nullptr; c = c->next)
            code == F_NET_TYPE ? FDeleteNet(c->value) : static_cast<void>(FDeleteSpace(c->value));
        FDeleteList(list);
    }
    FClearContext();
    for (int number = 1; number < kMaxEngineWindows; ++number)
        DestroyEngineWindow(number);
    SetActiveEngineWindow(-1);
    for (int type : {T_RESEAU, T_ESPACE, T_CLASSE, T_VARAPP, T_LEGENDE, T_FIGURINE, T_TYPEMOTIF})
        DeleteNewOfType(type);
    for (int type = 1; type <= kTypeCount; ++type)
        if (Listed(type)) DeleteNewOfType(type);
}

// What the input made of the type: the records before the newest of the open. Should that one
// be gone, the whole list is taken, and the check after the clear reopens the engine.
void EngineSession::DeleteNewOfType(int type) {
    made_.clear();
    Record* head = g_types[type].head;
    for (Record* r = RecFirstOfType(type); r != nullptr && r != head && r != newest_[type];
         r = RecNextOfType(type, r))
        made_.push_back(r);
    // One deletion may take others of the list with it.
    for (Record* r : made_)
        if (RecRegisteredType(r) == type) RecDeleteRecord(r);
}

void EngineSession::Clear() {
    SetArgumentChecking(1);
    SetEventMask(0); // deletions happen at once
    SetErrorCallback(nullptr);
    DeleteAllEvents();
    // Procedures may hang on the records of the open too (the default space).
    DeleteEventProcedures(nullptr, 0xFFFF, nullptr, 0);
    DeleteInputRecords();
    ResetSettings();
    // An input that deleted what the open made is undone the long way.
    if (!AsOpened()) Reopen();
}

} // namespace vesk::fuzz
