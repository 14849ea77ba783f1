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
#include <filesystem>
#include <system_error>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/asan_interface.h>
#define VESK_FUZZ_ASAN 1
#endif
#endif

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

// Whether the record is live and of the type. A freed slot is poisoned, which says so without
// the registry's lookup.
bool Alive(Record* r, int type) {
#ifdef VESK_FUZZ_ASAN
    if (__asan_address_is_poisoned(r)) return false;
    return r->tag == type;
#else
    return RecRegisteredType(r) == type;
#endif
}

void DropQueuedMessages() {
    win::Message message;
    while (win::PeekMessage(&message, true)) {
    }
}

// The logs as an open leaves them (the default names, open), and still small: then they
// need not be closed and made again.
bool LogsAsOpened() {
    constexpr std::uintmax_t kMaxLogBytes = 1 << 20;
    if (GetErrorFileName() != kDefaultLogFileName || GetJournalFileName() != kDefaultLogFileName)
        return false;
    if (ErrorStream() == nullptr || JournalStream() != ErrorStream()) return false;
    std::error_code error;
    const std::uintmax_t size =
        std::filesystem::file_size(Scratch() / std::filesystem::path(kDefaultLogFileName), error);
    return !error && size < kMaxLogBytes;
}

// What BringUp sets, set again.
void ResetSettings() {
    if (!LogsAsOpened()) {
        ResetErrorReporting();
        OpenErrorStreams();
    }
    SetArgumentChecking(1);
    SetJournalRecording(1);
    SetEventMask(0);
    SetCurrentNet(nullptr);
    ResetEngineDefaults();
    ResetColorTable();
    ResetFontTable();
    layout::SetLayoutRandomState(1);
    DeleteAllEvents();
    ResetEventSerial();
    ResetEventProcedureCount();
    DropQueuedMessages();
    FErrorCode = 0;
}

} // namespace

void RecordImage::Take(const std::vector<Record*>& records) {
    kept_.clear();
    words_.clear();
    for (Record* r : records) {
        if (r == nullptr) continue;
        const std::size_t words = static_cast<std::size_t>(g_types[r->tag].size) / 8;
        kept_.push_back({r, r->tag, words_.size()});
        const auto* from = reinterpret_cast<const std::uint64_t*>(r);
        words_.insert(words_.end(), from, from + words);
    }
}

bool RecordImage::Same() const {
    for (const Kept& k : kept_) {
        if (!Alive(k.record, k.type)) return false;
        const auto* now = reinterpret_cast<const std::uint64_t*>(k.record);
        const std::size_t words = static_cast<std::size_t>(g_types[k.type].size) / 8;
        // Word by word rather than memcmp, whose interceptor would hand every byte to the fuzzer.
        for (std::size_t i = 0; i < words; ++i)
            if (now[i] != words_[k.at + i]) return false;
    }
    return true;
}

void EngineSession::Level::Take(const Level* below) {
    listed.clear();
    std::vector<Record*> own;
    ForEveryRecord([&](Record* r) {
        listed.push_back({r, r->tag});
        if (below != nullptr && !below->Holds(r)) own.push_back(r);
    });
    std::ranges::sort(listed);
    image.Take(own);
    for (int type = 1; type <= kTypeCount; ++type)
        newest[type] = Listed(type) ? RecFirstOfType(type) : nullptr;
    records = GetStoreMemory().live_records;
    for (int number = 0; number < kMaxEngineWindows; ++number)
        windows[number] = GetEngineWindowHandle(number);
    activeWindow = GetActiveEngineWindow();
}

bool EngineSession::Level::Holds(Record* r) const {
    const auto it = std::ranges::lower_bound(listed, std::pair<Record*, int>{r, 0});
    return it != listed.end() && it->first == r;
}

bool EngineSession::Level::Registered() const {
    if (GetStoreMemory().live_records != records) return false;
    return std::ranges::all_of(listed, [](const auto& b) { return Alive(b.first, b.second); });
}

EngineSession& EngineSession::Get(Fixture fixture) {
    static EngineSession session(fixture);
    return session;
}

EngineSession::EngineSession(Fixture fixture) : fixture_(fixture) {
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
    opened_.Take(nullptr);
    MakeFixture();
}

// Made with the settings of an open, and kept with them.
void EngineSession::MakeFixture() {
    ResetSettings();
    if (fixture_.make == nullptr) return;
    fixture_.make();
    ResetSettings();
    fixed_.Take(&opened_);
}

void EngineSession::Reopen() {
    if (IsEngineOpen()) FCloseVesk();
    if (GetStoreMemory().live_records != 0) Fail("records left after close");
    DropQueuedMessages();
    Open();
}

// Nets, spaces and engine windows that are not the level's, through the engine, which frees
// their indexes and display.
void EngineSession::DeleteNetsSpacesAndWindows(const Level& level) {
    for (int code : {F_NET_TYPE, F_SPACE_TYPE}) {
        FObjectList* list = FGetObjectsByType(code);
        for (FListCell* c = list != nullptr ? list->first : nullptr; c != nullptr; c = c->next) {
            if (level.Holds(static_cast<Record*>(c->value))) continue;
            code == F_NET_TYPE ? FDeleteNet(c->value) : static_cast<void>(FDeleteSpace(c->value));
        }
        FDeleteList(list);
    }
    for (int number = 1; number < kMaxEngineWindows; ++number)
        if (GetEngineWindowHandle(number) != level.windows[number]) DestroyEngineWindow(number);
    SetActiveEngineWindow(level.activeWindow);
}

// The records of the input and of the fixture, in the order a close deletes them: nets, spaces
// and windows; then owners first, each taking what it owns.
void EngineSession::DeleteInputRecords() {
    DeleteNetsSpacesAndWindows(opened_);
    FClearContext();
    for (int type : {T_RESEAU, T_ESPACE, T_CLASSE, T_VARAPP, T_LEGENDE, T_FIGURINE, T_TYPEMOTIF})
        DeleteNewOfType(opened_, type);
    for (int type = 1; type <= kTypeCount; ++type)
        if (Listed(type)) DeleteNewOfType(opened_, type);
}

// What was made after the level of the type: the records before its newest then. Should that
// one be gone, the whole list is taken, and the check after the clear reopens the engine.
void EngineSession::DeleteNewOfType(const Level& level, int type) {
    made_.clear();
    Record* head = g_types[type].head;
    for (Record* r = RecFirstOfType(type); r != nullptr && r != head && r != level.newest[type];
         r = RecNextOfType(type, r))
        made_.push_back(r);
    // One deletion may take others of the list with it.
    for (Record* r : made_)
        if (RecRegisteredType(r) == type) RecDeleteRecord(r);
}

// The target finds its fixture as made, the input made only nets, spaces and windows, which go,
// and left every record of the fixture as it was.
bool EngineSession::KeepFixture() {
    if (fixture_.intact != nullptr && !fixture_.intact()) return false;
    DeleteNetsSpacesAndWindows(fixed_);
    return fixed_.Registered() && fixed_.image.Same();
}

void EngineSession::Clear() {
    SetArgumentChecking(1);
    SetEventMask(0); // deletions happen at once
    SetErrorCallback(nullptr);
    DeleteAllEvents();
    // Procedures may hang on the records of the open too (the default space).
    DeleteEventProcedures(nullptr, 0xFFFF, nullptr, 0);
    if (fixture_.make != nullptr && KeepFixture()) {
        ResetSettings();
        return;
    }
    DeleteInputRecords();
    // An input that deleted what the open made is undone the long way.
    if (!opened_.Registered()) {
        Reopen();
        return;
    }
    MakeFixture();
}

} // namespace vesk::fuzz
