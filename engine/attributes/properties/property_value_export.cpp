// FSetPropertyValue: one object's value, or every member's of a group, with event 2049 for each.
#include <cstdarg>
#include <vector>

#include "attributes/properties/properties.h"
#include "attributes/properties/property_target.h"
#include "graph/object_record.h"
#include "graph/query/object_sets.h"
#include "store/call_frame.h"
#include "store/event.h"
#include "store/object_state.h"
#include "store/result_list.h"
#include "store/store.h"
#include "vesk/errors.h"
#include "vesk/vesk.h"

namespace vesk {
namespace {

constexpr int kPropertyValueEvent = 0x801;

// A null string is sent as an empty one. Any type other than int and double is treated as a
// string.
FEventParameter EventValue(int type, const PropertyValue& v) {
    if (type == kPropertyInt) return EventInt(v.i);
    if (type == kPropertyDouble) return EventDouble(v.d);
    return EventString(v.s != nullptr ? v.s : u"");
}

// The value is applied before the event is posted, so the event reports a change already made.
void SetAndNotify(CallFrame& f, Record* property, Record* common, const PropertyValue& value) {
    ApplyPropertyValue(property, common, value);
    f.PostEvent(GetObjectNetForEvents(common), kPropertyValueEvent,
                {EventMarker(), EventObject(property), EventObject(GetObjectSpecificRecord(common)),
                 EventValue(RecGetInt(property, A_VARAPP_TYPEVAR), value)});
}

JournalArg JournalValue(int type, const PropertyValue& v) {
    if (type == kPropertyInt) return JournalInt(v.i);
    if (type == kPropertyDouble) return JournalDouble(v.d);
    return JournalString(v.s);
}

} // namespace
} // namespace vesk

using namespace vesk;

// The property's type decides how the variable argument is read, so the caller must pass exactly
// an int, a double or a const char16_t* to match. The early returns leave only the lambda, so
// va_end still runs.
extern "C" VESK_API void FSetPropertyValue(void* property, void* target, ...) {
    va_list args;
    va_start(args, target);
    RunExport(u"FSetPropertyValue", [&](CallFrame& f) {
        if (!f.Enter()) return;
        if (!f.CheckRecord(T_VARAPP, property, FERR_NO_SUCH_PROPERTY)) return;
        if (!f.CheckObject(target, FERR_NO_SUCH_OBJECT_OR_GROUP)) return;
        Record* p = static_cast<Record*>(property);
        Record* t = static_cast<Record*>(target);
        if (f.Checking()) {
            // Passing true for setting makes a wrong object kind for a predefined group report
            // FERR_MEMBER_TYPE.
            const int error =
                t->tag == T_CLASSE ? CheckPropertyGroup(p, t) : CheckPropertyObject(p, t, true);
            if (error != 0) {
                f.Report(error);
                return;
            }
        }
        const int type = RecGetInt(p, A_VARAPP_TYPEVAR);
        // The argument is read once, ahead of the member loop, because reading it again for each
        // member would run past the arguments. A type other than these three reads nothing and
        // keeps the default value.
        PropertyValue value;
        if (type == kPropertyInt) value.i = va_arg(args, int);
        if (type == kPropertyDouble) value.d = va_arg(args, double);
        if (type == kPropertyString) value.s = va_arg(args, const char16_t*);
        if (t->tag == T_CLASSE) {
            // The members are copied and the result list freed before the first value is set, so
            // the loop doesn't depend on the list while events are posted.
            std::vector<Record*> members;
            ResultCell* list = GetGroupMembers(t);
            for (ResultCell* c = list; c != nullptr; c = c->next)
                members.push_back(static_cast<Record*>(c->value));
            FreeResultList(list);
            for (Record* common : members)
                if (!IsBeingDeleted(common)) SetAndNotify(f, p, common, value);
        } else {
            // Group members are used as common records directly, whereas a single target is first
            // mapped to its common record.
            SetAndNotify(f, p, GetObjectCommonRecord(t), value);
        }
        // A call on a group is journaled once with the group as target, not once per member.
        f.Journal({JournalObject(property), JournalObject(target), JournalValue(type, value)});
    });
    va_end(args);
}
