#include "store/call_frame.h"

#include <cmath>
#include <cstring>
#include <string>

#include "store/error_report.h"
#include "store/event.h"
#include "store/object_state.h"
#include "store/registry.h"
#include "vesk/errors.h"
#include "vesk/vesk.h"

namespace vesk {
namespace {

int g_argument_checking = 1;
int g_journal_recording = 1;
bool g_engine_open = false;
int g_event_mask = 0;
Record* g_current_net = nullptr;
Record* g_default_space = nullptr;

int g_export_depth = 0;
bool g_may_owe_graphics = false;

// Names compared as bytes: every export asks both questions on entry, and comparing unit by
// unit cost a build a twentieth of each node's creation.
bool SameName(std::u16string_view a, std::u16string_view b) {
    return a.size() == b.size() &&
           std::memcmp(a.data(), b.data(), a.size() * sizeof(char16_t)) == 0;
}

// Exports that make the node or link whose graphic may be owed. The names are constants, so
// that their lengths are known before any call: measuring them cost every export a hundred
// instructions.
constexpr std::u16string_view kCreateNode = u"FCreateNode";
constexpr std::u16string_view kCreateLink = u"FCreateLink";

bool OwesGraphics(std::u16string_view name) {
    return SameName(name, kCreateNode) || SameName(name, kCreateLink);
}

// Exports after which every owed graphic would still be made as it was owed: they change
// nothing an owed graphic is made from, or only delete objects, which take their owed graphics
// with them (the engine close forgets them all).
bool KeepsOwedGraphics(std::u16string_view name) {
    static constexpr std::u16string_view kKeeping[] = {u"FCreateNode",
                                                       u"FCreateLink",
                                                       u"FGetObjectByName",
                                                       u"FGetObjectByNumber",
                                                       u"FGetObjectsByName",
                                                       u"FGetObjectsByNumber",
                                                       u"FGetObjectsInNetByType",
                                                       u"FDeleteList",
                                                       u"FSetCurrentNet",
                                                       u"FDeleteNode",
                                                       u"FDeleteLink",
                                                       u"FClearNet",
                                                       u"FDeleteNet",
                                                       u"FSaveNet",
                                                       u"FSaveBinaryNet",
                                                       u"FCloseVesk"};
    for (std::u16string_view k : kKeeping)
        if (SameName(name, k)) return true;
    return false;
}

} // namespace

ExportScope::ExportScope(std::u16string_view name) : outerMayOwe_(g_may_owe_graphics) {
    g_may_owe_graphics = g_export_depth == 0 && OwesGraphics(name);
    ++g_export_depth;
    if (g_owedGraphicCount != 0 && !KeepsOwedGraphics(name)) g_makeOwedGraphics();
}

ExportScope::~ExportScope() {
    --g_export_depth;
    g_may_owe_graphics = outerMayOwe_;
}

bool MayOweGraphics() {
    return g_may_owe_graphics;
}

void EndOwing() {
    g_may_owe_graphics = false;
}

int GetArgumentChecking() {
    return g_argument_checking;
}

void SetArgumentChecking(int flag) {
    g_argument_checking = flag;
}

int GetJournalRecording() {
    return g_journal_recording;
}

void SetJournalRecording(int flag) {
    g_journal_recording = flag;
}

bool IsEngineOpen() {
    return g_engine_open;
}

void SetEngineOpen(bool open) {
    g_engine_open = open;
}

int GetEventMask() {
    return g_event_mask;
}

void SetEventMask(int mask) {
    g_event_mask = mask;
}

Record* GetCurrentNet() {
    return g_current_net;
}

void SetCurrentNet(Record* net) {
    g_current_net = net;
}

Record* GetDefaultSpace() {
    return g_default_space;
}

void SetDefaultSpace(Record* space) {
    g_default_space = space;
}

void ResetFrameState() {
    g_argument_checking = 1;
    g_journal_recording = 1;
    g_engine_open = false;
    g_event_mask = 0;
    g_current_net = nullptr;
    g_default_space = nullptr;
}

bool CallFrame::Enter() {
    checking_ = g_argument_checking != 0;
    if (!checking_) return true;
    FErrorCode = 0;
    if (g_engine_open) return true;
    SetEngineError(name_, FERR_NOT_OPEN);
    return false;
}

void CallFrame::Report(int code) {
    SetEngineError(name_, code);
}

bool CallFrame::Check(bool condition, int code) {
    if (!checking_ || condition) return true;
    Report(code);
    return false;
}

bool CallFrame::CheckFinite(std::initializer_list<double> values) {
    for (double v : values)
        if (!std::isfinite(v)) {
            Report(FERR_POSITION);
            return false;
        }
    return true;
}

bool CallFrame::CheckRecord(int type, const void* handle, int code) {
    if (!checking_) return true;
    return CheckRecord(type, RecRegisteredType(handle), handle, code);
}

bool CallFrame::CheckRecord(int type, int registeredType, const void* handle, int code) {
    if (!checking_) return true;
    // The registry answers first; only a live record of the type is read.
    const bool passes = registeredType == type && type != 0 &&
                        !IsRegisteredObjectAbsent(static_cast<const Record*>(handle));
    return Check(passes, code);
}

bool CallFrame::CheckObject(const void* handle, int code) {
    if (!checking_) return true;
    return Check(IsValidObjectHandle(handle) != 0 && !IsObjectAbsent(handle), code);
}

bool CallFrame::CheckCurrentNet() {
    if (!checking_) return true;
    Check(g_current_net != nullptr, FERR_NO_ACTIVE_NETWORK);
    return CheckRecord(T_RESEAU, g_current_net, FERR_NO_SUCH_NETWORK);
}

bool CallFrame::Rejected() const {
    return checking_ && FErrorCode != 0;
}

void CallFrame::Journal(std::initializer_list<JournalArg> args, const AttrList* attributes) {
    Journal(std::span<const JournalArg>(args.begin(), args.size()), attributes);
}

void CallFrame::Journal(std::span<const JournalArg> args, const AttrList* attributes) {
    if (journaled_ || g_journal_recording == 0) return;
    journaled_ = true;
    JournalCall(name_, args, attributes, JournalName::Plain); // export names are plain
}

bool CallFrame::PostEvent(Record* target, int code, std::initializer_list<FEventParameter> params) {
    if (!IsEventClassEnabled(code)) return false;
    return PostEngineEvent(target, code,
                           std::span<const FEventParameter>(params.begin(), params.size())) != 0;
}

void ReportFrameException(std::u16string_view name, bool out_of_memory) noexcept {
    try {
        std::u16string message(name);
        message += out_of_memory ? u": out of memory" : u": internal error";
        // Code 99 writes its message as data.
        SetEngineError(message, FERR_MESSAGE);
    } catch (...) {
        FErrorCode = FERR_MESSAGE;
    }
}

} // namespace vesk
