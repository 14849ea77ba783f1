// The event exports: registering and deleting event procedures, sending engine actions, reading
// their parameters back, a net's events receiver and the timers of engine windows.
#include <cstdint>

#include "display/devices/window/window_device.h"
#include "graph/query/object_list.h"
#include "store/call_frame.h"
#include "store/event.h"
#include "store/event_dispatch.h"
#include "store/record_attribute.h"
#include "store/registry.h"
#include "store/relation.h"
#include "store/store.h"
#include "vesk/codes.h"
#include "vesk/errors.h"
#include "vesk/vesk.h"

namespace vesk {
namespace {

// FSendEvent accepts an action that carries at least one of these bits, whatever its other bits
// are: 0x2001 passes, 0x1FFF is refused.
constexpr int kSendableBits = 0x2000 | 0x4000 | 0x8000;
constexpr int kCallerActionBit = 0x2000;

// Asked twice in most exports below: once through f.Check to report the error, and again before
// the handle is cast to a Record, since the check alone does not stop a wrong handle when checking
// is off.
bool IsSpaceOrNet(const void* target) {
    return IsRecordOfType(T_ESPACE, target) || IsRecordOfType(T_RESEAU, target);
}

// The target as the work sees it: a live space or net, else null (every owner). A handle that is
// neither is never read, even with checking off.
Record* OwnerOrNull(void* target, bool* stale) {
    *stale = target != nullptr && !IsSpaceOrNet(target);
    // Null already means every owner, so the flag is what tells a stale handle apart. A caller
    // that ignored it would register or delete procedures for every owner on account of one bad
    // handle.
    return *stale ? nullptr : static_cast<Record*>(target);
}

// Fills the output from a parameter record; lists become a new object list in posted order.
void CopyParameter(const Record* parameter, FEventParameter* out) {
    // The kind decides which single value field is filled; a kind without a case leaves the value
    // fields as the caller prepared them.
    out->kind = RecGetInt(parameter, A_PARAMEVT_TYPEVAL);
    switch (out->kind) {
    case F_EVENT_INT:
        out->integer = RecGetInt(parameter, A_PARAMEVT_VALINT);
        break;
    case F_EVENT_DOUBLE:
        out->real = RecGetDouble(parameter, A_PARAMEVT_VALFLOAT);
        break;
    case F_EVENT_STRING:
        // Hands out the pointer held by the record; no copy of the text is made here.
        out->text = static_cast<const FChar*>(RecGetPointer(parameter, A_PARAMEVT_VALSTR));
        break;
    case F_EVENT_OBJECT:
        out->object = RecGetPointer(parameter, A_PARAMEVT_VALPTR);
        break;
    case F_EVENT_CHAR:
        // Only the low 16 bits are kept, so a stored -1 comes out as 65535 and not as 0xFFFFFFFF.
        out->shortValue =
            static_cast<std::uint32_t>(RecGetInt(parameter, A_PARAMEVT_VALINT)) & 0xFFFFu;
        break;
    case F_EVENT_POINTER:
        out->pointer = RecGetPointer(parameter, A_PARAMEVT_VALPTR);
        break;
    case F_EVENT_LIST: {
        // For a list, the integer field holds the number of handles and the string field points to
        // the array of them.
        const int count = RecGetInt(parameter, A_PARAMEVT_VALINT);
        auto* handles = static_cast<void* const*>(RecGetPointer(parameter, A_PARAMEVT_VALSTR));
        ResultCell* chain = nullptr;
        // Prepended from the last, so that the list reads in posted order.
        for (int i = count - 1; handles != nullptr && i >= 0; --i)
            chain = PrependResult(handles[i], chain);
        out->list = WrapResultList(chain);
        break;
    }
    default:
        break;
    }
}

} // namespace
} // namespace vesk

using namespace vesk;

extern "C" VESK_API void FAddEventProcedure(void* target, int mask, int priority,
                                            FEventProcedure procedure, void* datum) {
    RunExport(u"FAddEventProcedure", [&](CallFrame& f) {
        if (!f.Enter()) return;
        // A null target skips the check because it stands for every owner; only a non-null one
        // must be a space or a net.
        if (target != nullptr && !f.Check(IsSpaceOrNet(target), FERR_NO_SUCH_SPACE)) return;
        // Neither check returns by itself: both are made, and f.Rejected() then decides whether
        // the call goes on.
        f.Check(priority != 0, FERR_PRIORITY);
        f.Check(mask != 0, FERR_EVENT_TYPE);
        if (f.Rejected()) return;
        f.Journal({JournalObject(target), JournalInt(mask), JournalInt(priority)});
        bool stale = false;
        Record* owner = OwnerOrNull(target, &stale);
        // A null procedure ends the call quietly: it has been journaled, but nothing is registered
        // and no error is raised here.
        if (stale || procedure == nullptr) return;
        RegisterEventProcedure(owner, mask, priority, procedure, datum);
    });
}

extern "C" VESK_API void FDeleteEventProcedure(void* target, int mask, FEventProcedure procedure) {
    RunExport(u"FDeleteEventProcedure", [&](CallFrame& f) {
        if (!f.Enter()) return;
        if (target != nullptr && !f.Check(IsSpaceOrNet(target), FERR_NO_SUCH_SPACE)) return;
        f.Journal({JournalObject(target), JournalInt(mask)});
        bool stale = false;
        Record* owner = OwnerOrNull(target, &stale);
        // Unlike registration, a zero mask or a null procedure is not stopped here; both are
        // passed on as given.
        if (!stale) DeleteEventProcedures(owner, mask, procedure, 0);
    });
}

extern "C" VESK_API int FSendEvent(void* target, int action, int count,
                                   const FEventParameter* parameters) {
    return RunExport<int>(u"FSendEvent", 0, [&](CallFrame& f) -> int {
        if (!f.Enter()) return 0;
        // There is no exemption for null here: an action must be sent to a definite space or net.
        if (!f.Check(IsSpaceOrNet(target), FERR_NO_SUCH_SPACE)) return 0;
        // Lower codes are the engine's own actions: never sent from outside, checked or not.
        if ((action & kSendableBits) == 0) {
            f.Check(false, FERR_EVENT_RESERVED);
            return 0;
        }
        // An action with this bit is dropped when the event mask lacks it, even if it carries
        // another sendable bit, as 0x6000 does. The test stands before the journal, so a dropped
        // action returns 0 and leaves no journal entry.
        if ((action & kCallerActionBit) != 0 && (GetEventMask() & kCallerActionBit) == 0) return 0;
        f.Journal({JournalObject(target), JournalInt(action), JournalInt(count)});
        if (!IsSpaceOrNet(target)) return 0;
        return PostEngineEvent(static_cast<Record*>(target), action, count, parameters);
    });
}

extern "C" VESK_API void FSetNetEventsReceiver(void* net, void* space) {
    RunExport(u"FSetNetEventsReceiver", [&](CallFrame& f) {
        if (!f.Enter()) return;
        f.CheckRecord(T_ESPACE, space, FERR_NO_SUCH_SPACE);
        f.CheckRecord(T_RESEAU, net, FERR_NO_SUCH_NETWORK);
        if (f.Rejected()) return;
        f.Journal({JournalObject(net), JournalObject(space)});
        // Both types must hold before the casts: the relation calls below work on the two records
        // directly.
        if (!IsRecordOfType(T_RESEAU, net) || !IsRecordOfType(T_ESPACE, space)) return;
        auto* n = static_cast<Record*>(net);
        auto* s = static_cast<Record*>(space);
        // A space stands in one receiver list, once: it leaves the one it is in first.
        if (Record* previous = RecGetOwner(R_RESEAU_ESPACE, s))
            RecRemoveMember(R_RESEAU_ESPACE, previous, s);
        RecInsertMemberAfter(R_RESEAU_ESPACE, n, nullptr, s);
    });
}

extern "C" VESK_API int FGetActionParameter(int serial, int index, FEventParameter* out) {
    return RunExport<int>(u"FGetActionParameter", 0, [&](CallFrame& f) -> int {
        // Done before anything can fail, so that every return of 0 leaves the caller with
        // F_EVENT_NONE instead of old contents.
        if (out != nullptr) *out = FEventParameter{.kind = F_EVENT_NONE};
        if (!f.Enter()) return 0;
        Record* event = FindEventBySerial(serial);
        if (event == nullptr) {
            // Only an unknown serial raises an error here; a missing parameter or a null output
            // just returns 0.
            f.Check(false, FERR_NO_SUCH_EVENT);
            return 0;
        }
        const Record* parameter = GetEventParameter(event, index);
        if (parameter == nullptr || out == nullptr) return 0;
        CopyParameter(parameter, out);
        return 1;
    });
}

extern "C" VESK_API void FSetTimer(void* space, uint32_t period, uint32_t count) {
    RunExport(u"FSetTimer", [&](CallFrame& f) {
        if (!f.Enter()) return;
        if (space != nullptr && !f.CheckRecord(T_ESPACE, space, FERR_NO_SUCH_SPACE)) return;
        // The journal takes signed values, so a period of 0xFFFFFFFF is written as -1, while
        // SetWindowTimer still receives the unsigned number.
        f.Journal({JournalObject(space), JournalLong(static_cast<std::int32_t>(period)),
                   JournalLong(static_cast<std::int32_t>(count))});
        // A null space is let through to SetWindowTimer; a non-null handle of another type stops
        // here.
        if (space != nullptr && !IsRecordOfType(T_ESPACE, space)) return;
        SetWindowTimer(static_cast<Record*>(space), period, count);
    });
}
