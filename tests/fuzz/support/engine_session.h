// One engine for the whole fuzzing process: opened once, and brought back between inputs to
// what a fresh open gives, so that an input costs what its own work costs. Every record an
// input made goes, the session's settings go back to their opening values, and the store must
// then hold exactly the records of the open. Now and then the engine is closed and opened for
// real, so that closing stays fuzzed too and nothing an input changed in place lasts long.
#pragma once

#include "engine_probe.h"
#include "fuzz_support.h"

#include "display/colour_table.h"
#include "display/devices/window/window_device.h"
#include "display/font_table.h"
#include "graph/open/engine_defaults.h"
#include "layout/layout_random.h"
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
#include <cstddef>
#include <cstdlib>
#include <utility>
#include <vector>

namespace vesk::fuzz {

class EngineSession {
  public:
    // The open engine, as fresh, for the next input.
    static EngineSession& Get() {
        static EngineSession session;
        return session;
    }

    // Ends an input: the engine still creates a node and finds it, then goes back to fresh.
    void EndInput() {
        CheckNodeStillFound();
        if (++inputs_ % kInputsPerOpen == 0) {
            Reopen();
            return;
        }
        Clear();
    }

    // The engine as a fresh open leaves it, within an input.
    void Reset() { Clear(); }

    // Opens the engine afresh after an input closed it (or left it open with anything).
    void Restart() { Reopen(); }

  private:
    static constexpr int kInputsPerOpen = 1000;

    EngineSession() {
        Scratch();
        Open();
        // Closed before the process ends, so that what the engine holds is given back.
        std::atexit([] { FCloseVesk(); });
    }

    void Open() {
        if (FOpenVesk(nullptr) != VESK_VERSION) Fail("the engine does not open");
        baseline_.clear();
        ForEveryRecord([&](Record* r) { baseline_.push_back({r, r->tag}); });
        std::ranges::sort(baseline_);
        records_ = GetStoreMemory().live_records;
    }

    void Reopen() {
        if (IsEngineOpen()) FCloseVesk();
        if (GetStoreMemory().live_records != 0) Fail("records left after close");
        DropQueuedMessages();
        Open();
    }

    bool FromOpen(Record* r) const {
        const auto at = std::ranges::lower_bound(baseline_, std::pair<Record*, int>{r, 0});
        return at != baseline_.end() && at->first == r;
    }
    // As many records as the open made, those on type lists still there and of their types.
    bool AsOpened() const {
        if (GetStoreMemory().live_records != records_) return false;
        return std::ranges::all_of(
            baseline_, [](const auto& b) { return RecRegisteredType(b.first) == b.second; });
    }

    template <class Fn> static void ForEveryRecord(Fn fn) {
        for (int type = 1; type <= kTypeCount; ++type) {
            if (g_types[type].list == ListForm::None) continue;
            Record* head = g_types[type].head;
            for (Record* r = RecFirstOfType(type); r != nullptr && r != head;
                 r = RecNextOfType(type, r))
                fn(r);
        }
    }

    // The records of the input, in the order a close deletes them: nets and spaces through the
    // engine, which frees their indexes and display; then owners first, each taking what it
    // owns.
    void DeleteInputRecords() {
        for (int code : {F_NET_TYPE, F_SPACE_TYPE}) {
            FObjectList* list = FGetObjectsByType(code);
            for (FListCell* c = list != nullptr ? list->first : nullptr; c != nullptr; c = c->next)
                code == F_NET_TYPE ? FDeleteNet(c->value)
                                   : static_cast<void>(FDeleteSpace(c->value));
            FDeleteList(list);
        }
        FClearContext();
        for (int number = 1; number < kMaxEngineWindows; ++number)
            DestroyEngineWindow(number);
        SetActiveEngineWindow(-1);
        for (int type :
             {T_RESEAU, T_ESPACE, T_CLASSE, T_VARAPP, T_LEGENDE, T_FIGURINE, T_TYPEMOTIF}) {
            DeleteNewOfType(type);
        }
        for (int type = 1; type <= kTypeCount; ++type)
            if (g_types[type].list != ListForm::None) DeleteNewOfType(type);
    }

    void DeleteNewOfType(int type) {
        std::vector<Record*> made;
        Record* head = g_types[type].head;
        for (Record* r = RecFirstOfType(type); r != nullptr && r != head;
             r = RecNextOfType(type, r))
            if (!FromOpen(r)) made.push_back(r);
        // One deletion may take others of the list with it.
        for (Record* r : made)
            if (RecRegisteredType(r) == type) RecDeleteRecord(r);
    }

    static void DropQueuedMessages() {
        win::Message message;
        while (win::PeekMessage(&message, true)) {
        }
    }

    // What BringUp sets, set again.
    static void ResetSettings() {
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

    void Clear() {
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

    // The records of the open on type lists, by address, with their types; the count of all.
    std::vector<std::pair<Record*, int>> baseline_;
    std::size_t records_ = 0;

    long inputs_ = 0;
};

} // namespace vesk::fuzz
