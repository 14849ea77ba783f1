// The frame every export runs in: the engine-open test, the handle tests with numbered errors,
// the journal line, the work and the engine event, with no exception crossing the interface.
//
//   VESK_API void* FDoSomething(void* net, int mode) {
//       return vesk::RunExport<void*>(u"FDoSomething", nullptr, [&](vesk::CallFrame& f) -> void* {
//           if (!f.Enter()) return nullptr;              // closed engine: error 10
//           f.CheckRecord(T_RESEAU, net, FERR_NO_SUCH_NETWORK);
//           f.Check(mode == 1 || mode == 2, FERR_CLEAR_MODE);
//           if (f.Rejected()) return nullptr;
//           f.Journal({JournalObject(net), JournalInt(mode)});
//           ... work ...
//           f.PostEvent(net, code, {...});               // when the event's class is enabled
//           return result;
//       });
//   }
//
// While argument checking is off, Enter and every check pass without looking at anything and
// FErrorCode keeps its value. Every failing check reports its error and the following checks
// still run, so FErrorCode ends with the last code reported.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <new>
#include <span>
#include <string_view>

#include "store/journal.h"
#include "store/record.h"
#include "vesk/types.h"

namespace vesk {

// ---- Engine-wide state of the frame (one engine per process) ----

// Argument checking (engine default 1073) and journal recording (1074): 1 before the first
// open and again at every open and close.
int GetArgumentChecking();
void SetArgumentChecking(int flag);
int GetJournalRecording();
void SetJournalRecording(int flag);

// Set by a successful open, cleared by close.
bool IsEngineOpen();
void SetEngineOpen(bool open);

// Which classes of engine events are built (engine default 1183); 0 initially.
int GetEventMask();
void SetEventMask(int mask);

// The default target of creation operations; null when none.
Record* GetCurrentNet();
void SetCurrentNet(Record* net);

// The space numbered -1 that the engine creates when it opens; null while closed.
Record* GetDefaultSpace();
void SetDefaultSpace(Record* space);

// Back to the state before the first open: both flags 1, closed, mask 0, no current net and
// no default space.
void ResetFrameState();

// ---- The frame ----

class CallFrame {
  public:
    explicit CallFrame(std::u16string_view name) : name_(name) {}
    CallFrame(const CallFrame&) = delete;
    CallFrame& operator=(const CallFrame&) = delete;

    std::u16string_view Name() const { return name_; }
    bool Checking() const { return checking_; }

    // Clears FErrorCode and tests that the engine is open; false (error 10 reported) when the
    // export must return its failure value at once.
    bool Enter();

    // Reports the code under the export's name when the condition fails; returns it.
    bool Check(bool condition, int code);
    // The handle is a live record of the type whose state record is not being deleted.
    bool CheckRecord(int type, const void* handle, int code);
    // The same for a handle whose type as the registry holds it (RecRegisteredType) is known.
    bool CheckRecord(int type, int registeredType, const void* handle, int code);
    // The handle is a live object of any public kind, not being deleted (error 9 by default).
    bool CheckObject(const void* handle, int code = 9);
    // Error 200 without a current net, then the net test (201) on it all the same.
    bool CheckCurrentNet();
    void Report(int code);
    // Coordinates, distances and tolerances must be finite: a NaN or an infinity would become
    // an integer position further on. Checked even while argument checking is off, since what
    // follows would be undefined; reports 1302 and answers false.
    bool CheckFinite(std::initializer_list<double> values);

    // After the checks: whether the export must return its failure value.
    bool Rejected() const;

    // Writes the journal line when journal recording is on; at most once per call. Placed
    // after the checks as a rule, before them or after the work where the export says so.
    void Journal(std::initializer_list<JournalArg> args, const AttrList* attributes = nullptr);
    void Journal(std::span<const JournalArg> args, const AttrList* attributes = nullptr);

    // Posts the export's engine event when the event mask enables the code's class; returns
    // whether it was posted.
    bool PostEvent(Record* target, int code, std::initializer_list<FEventParameter> params);

  private:
    std::u16string_view name_;
    bool checking_ = false;
    bool journaled_ = false;
};

// Reports an exception caught at the frame: error 99 with the export's name and what failed,
// written as data.
void ReportFrameException(std::u16string_view name, bool out_of_memory) noexcept;

// Brackets every export run in a frame. Graphics owed to a space (record.h) are made before
// an export that might change what they are made from; only a node or link creation called
// from outside, not from within another export, may owe new ones.
class ExportScope {
  public:
    explicit ExportScope(std::u16string_view name);
    ~ExportScope();
    ExportScope(const ExportScope&) = delete;
    ExportScope& operator=(const ExportScope&) = delete;

  private:
    bool outerMayOwe_;
};
// Whether the export running now may still leave the graphic of the object it makes owed; once
// per call: EndOwing, after the first, keeps anything else it makes from being owed.
bool MayOweGraphics();
void EndOwing();

// Runs an export's body in a frame; an exception that escapes the body is reported and the
// export returns its failure value.
template <class Result, class Body>
Result RunExport(std::u16string_view name, Result failure, Body&& body) noexcept {
    try {
        ExportScope scope(name);
        CallFrame frame(name);
        return body(frame);
    } catch (const std::bad_alloc&) {
        ReportFrameException(name, true);
    } catch (...) {
        ReportFrameException(name, false);
    }
    return failure;
}

// The same for an export without a result.
template <class Body> void RunExport(std::u16string_view name, Body&& body) noexcept {
    try {
        ExportScope scope(name);
        CallFrame frame(name);
        body(frame);
    } catch (const std::bad_alloc&) {
        ReportFrameException(name, true);
    } catch (...) {
        ReportFrameException(name, false);
    }
}

} // namespace vesk
