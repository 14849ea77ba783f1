#include "graph/query/user_data.h"

#include <cstdarg>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <vector>

#include "graph/object_record.h"
#include "graph/query/object_list.h"
#include "graph/query/object_sets.h"
#include "store/call_frame.h"
#include "store/constructors.h"
#include "store/destructors.h"
#include "store/error_report.h"
#include "store/event.h"
#include "store/object_state.h"
#include "store/record_attribute.h"
#include "store/store.h"
#include "vesk/vesk_private.h"

namespace vesk {
namespace {

constexpr int kKindClash = 9999;
constexpr int kUserDataEvent = 140;
constexpr int kUserDataDeletedEvent = 141;

// Whether a datum's name (null for none) is the key, compared as they are read: most names
// differ within their first letters, and measuring both first cost more than the comparison.
bool SameText(const char16_t* held, const char16_t* key) {
    if (held == nullptr) held = u"";
    while (*held == *key && *key != u'\0')
        ++held, ++key;
    return *held == *key;
}

bool IsKnownKind(int kind) {
    return kind == kUserDataInt || kind == kUserDataDouble || kind == kUserDataString ||
           kind == kUserDataPointer;
}

// Where the value lives in the value record for each kind.
FEventParameter ValueParameter(const FEventParameter& value) {
    switch (value.kind) {
    case kUserDataInt:
        return EventInt(value.integer);
    case kUserDataDouble:
        return EventDouble(value.real);
    case kUserDataString:
        return EventString(value.text != nullptr ? value.text : u"");
    default:
        return EventPointer(value.pointer);
    }
}

// What a call names: a live list, or a record of the registered type (0 for neither). A
// registered record is never a list, so the list registry is asked only about the rest.
struct Target {
    explicit Target(void* p)
        : handle(p), type(RecRegisteredType(p)), list(type == 0 && IsObjectList(p)) {}
    void* handle;
    int type;
    bool list;
};

// The objects a target reaches, as common records: a list's objects that have one, every
// object of a predefined group's kind, an ordinary group's members, or the object itself. A
// single object, what nearly every call names, is visited without gathering. Inlined into each
// export: out of line it cost every FSetUserData a call of its own.
template <class Visit>
[[gnu::always_inline]] inline void ForEachReached(const Target& target, Visit&& visit) {
    if (!target.list && target.type != 0 && target.type != T_CLASSE) {
        if (Record* common = GetObjectCommonRecord(static_cast<Record*>(target.handle)))
            visit(common);
        return;
    }
    std::vector<Record*> out;
    if (target.list) {
        for (ResultCell* c = FirstCell(static_cast<FObjectList*>(target.handle)); c != nullptr;
             c = c->next) {
            if (RecRegisteredType(c->value) == 0) continue;
            if (Record* common = GetObjectCommonRecord(static_cast<Record*>(c->value)))
                out.push_back(common);
        }
    } else if (target.type == T_CLASSE) {
        ResultCell* members = GetGroupMembers(static_cast<Record*>(target.handle));
        for (ResultCell* c = members; c != nullptr; c = c->next)
            out.push_back(static_cast<Record*>(c->value));
        FreeResultList(members);
    }
    for (Record* common : out)
        visit(common);
}

// The checks on a target that is not an object list; none while argument checking is off.
void CheckTarget(CallFrame& f, const Target& target) {
    if (!f.Checking() || target.list) return;
    if (!f.Check(IsValidObjectHandle(target.handle) != 0, FERR_NO_SUCH_OBJECT)) return;
    auto* r = static_cast<Record*>(target.handle);
    if (r->tag == T_CLASSE) {
        f.Check(IsBeingDeleted(r) == 0, FERR_NO_SUCH_OBJECT);
        return;
    }
    f.Check(GetObjectCommonRecord(r) != nullptr, FERR_MODEL_OBJECT_TYPE);
}

JournalArg TargetArg(const Target& target) {
    return target.list ? JournalList(static_cast<FObjectList*>(target.handle))
                       : JournalObject(target.handle);
}

// FSetUserData's journal line for one datum, given to `write`; a kind it does not know is
// written as such.
template <class Write>
void JournalDatum(const Target& reached, const FChar* name, const FEventParameter& value,
                  Write&& write) {
    switch (value.kind) {
    case kUserDataInt:
        write({TargetArg(reached), JournalString(name), JournalString(u"F_INT"),
               JournalInt(value.integer)});
        break;
    case kUserDataDouble:
        write({TargetArg(reached), JournalString(name), JournalString(u"F_DOUBLE"),
               JournalDouble(value.real)});
        break;
    case kUserDataString:
        write({TargetArg(reached), JournalString(name), JournalString(u"F_STRING"),
               JournalString(value.text)});
        break;
    case kUserDataPointer:
        write({TargetArg(reached), JournalString(name), JournalString(u"F_POINTER"),
               JournalLong(
                   static_cast<std::int32_t>(reinterpret_cast<std::uintptr_t>(value.pointer)))});
        break;
    default:
        write({TargetArg(reached), JournalString(name), JournalString(u"Invalid Type")});
        break;
    }
}

// The datum set on every object the target reaches that is not being deleted.
[[gnu::always_inline]] inline void SetOnEachReached(const Target& reached, const FChar* name,
                                                    const FEventParameter& value) {
    ForEachReached(reached, [&](Record* common) {
        if (IsBeingDeleted(common) == 0) SetUserDatum(common, name, value);
    });
}

} // namespace

Record* FindUserDatum(Record* common, const char16_t* name) {
    const char16_t* key = name != nullptr ? name : u"";
    for (Record* d = RecFirstMember(R_OBJAPP_UDATA, common); d != nullptr && d != common;
         d = RecNextMember(R_OBJAPP_UDATA, d))
        if (SameText(RecGetString(d, A_UDATA_NOM), key)) return d;
    return nullptr;
}

void SetUserDatum(Record* common, const char16_t* name, const FEventParameter& value,
                  const char16_t* reporter) {
    Record* datum = FindUserDatum(common, name);
    if (datum != nullptr && RecGetInt(datum, A_UDATA_TYPEVAL) != value.kind) {
        if (GetArgumentChecking()) SetEngineError(reporter, kKindClash);
        return;
    }
    if (datum == nullptr) {
        datum = RecCreateUDATA(common);
        RecSetString(datum, A_UDATA_NOM, name != nullptr ? name : u"");
        RecSetInt(datum, A_UDATA_TYPEVAL, value.kind);
    }
    switch (value.kind) {
    case kUserDataInt:
        RecSetInt(datum, A_UDATA_VALINT, value.integer);
        break;
    case kUserDataDouble:
        RecSetDouble(datum, A_UDATA_VALFLOAT, value.real);
        break;
    case kUserDataString:
        if (value.text != nullptr) {
            RecSetString(datum, A_UDATA_VALSTR, value.text);
        } else {
            FreeRecordText(FieldAt<char16_t*>(datum, g_attributes[A_UDATA_VALSTR].offset));
            FieldAt<char16_t*>(datum, g_attributes[A_UDATA_VALSTR].offset) = nullptr;
        }
        break;
    default:
        RecSetPointer(datum, A_UDATA_VALPTR, value.pointer);
        break;
    }
    if (IsEventClassEnabled(kUserDataEvent)) {
        Record* object = GetObjectSpecificRecord(common);
        const FEventParameter params[] = {EventMarker(), EventObject(object),
                                          EventString(name != nullptr ? name : u""),
                                          EventInt(value.kind), ValueParameter(value)};
        PostEngineEvent(RecGetOwner(R_RESEAU_OBJAPP, common), kUserDataEvent, params);
    }
}

void DeleteUserDatum(Record* common, const char16_t* name) {
    Record* datum = FindUserDatum(common, name);
    if (datum == nullptr) return;
    RecDeleteUDATA(datum);
    if (IsEventClassEnabled(kUserDataDeletedEvent)) {
        Record* object = GetObjectSpecificRecord(common);
        const FEventParameter params[] = {EventMarker(), EventObject(object),
                                          EventString(name != nullptr ? name : u"")};
        PostEngineEvent(RecGetOwner(R_RESEAU_OBJAPP, common), kUserDataDeletedEvent, params);
    }
}

} // namespace vesk

using namespace vesk;

extern "C" VESK_API void FSetUserData(void* target, const FChar* name, int kind, ...) {
    FEventParameter value{};
    value.kind = kind;
    va_list args;
    va_start(args, kind);
    // The value is read by its kind; an unknown kind has none to read.
    switch (kind) {
    case kUserDataInt:
        value.integer = va_arg(args, int);
        break;
    case kUserDataDouble:
        value.real = va_arg(args, double);
        break;
    case kUserDataString:
        value.text = va_arg(args, const FChar*);
        break;
    case kUserDataPointer:
        value.pointer = va_arg(args, void*);
        break;
    default:
        break;
    }
    va_end(args);
    RunExport(u"FSetUserData", [&](CallFrame& f) {
        if (!f.Enter()) return;
        if (target == nullptr) return;
        const Target reached(target);
        CheckTarget(f, reached);
        f.Check(IsKnownKind(kind), kKindClash);
        if (f.Rejected()) return;
        JournalDatum(reached, name, value,
                     [&](std::initializer_list<JournalArg> args) { f.Journal(args); });
        if (IsKnownKind(kind)) SetOnEachReached(reached, name, value);
    });
}

extern "C" VESK_API void FSetUserDataList(void* target, int count, const FChar* const* names,
                                          const FEventParameter* values) {
    // Reported and journaled as the FSetUserData calls it stands for, one datum after another.
    RunExport(u"FSetUserData", [&](CallFrame& f) {
        if (!f.Enter()) return;
        if (target == nullptr || count <= 0 || names == nullptr || values == nullptr) return;
        const Target reached(target);
        CheckTarget(f, reached);
        if (f.Rejected()) return;
        for (int i = 0; i < count; ++i) {
            const FEventParameter& value = values[i];
            if (!f.Check(IsKnownKind(value.kind), kKindClash)) continue;
            if (GetJournalRecording() != 0)
                JournalDatum(reached, names[i], value, [&](std::initializer_list<JournalArg> args) {
                    JournalCall(f.Name(), std::span(args.begin(), args.size()), nullptr,
                                JournalName::Plain);
                });
            if (IsKnownKind(value.kind)) SetOnEachReached(reached, names[i], value);
        }
    });
}

namespace {

// The common record a reading export names, after its checks; null when it must answer
// nothing. The checks pass without looking while argument checking is off: the handle is not
// tested then.
Record* ReadTarget(CallFrame& f, void* object) {
    if (f.Checking()) {
        f.Check(IsValidObjectHandle(object) != 0, FERR_NO_SUCH_OBJECT);
        if (f.Rejected()) return nullptr;
        f.Check(GetObjectCommonRecord(static_cast<Record*>(object)) != nullptr,
                FERR_MODEL_OBJECT_TYPE);
        if (f.Rejected()) return nullptr;
    }
    return GetObjectCommonRecord(static_cast<Record*>(object));
}

void ReadDatum(Record* datum, FEventParameter& value) {
    value.kind = RecGetInt(datum, A_UDATA_TYPEVAL);
    switch (value.kind) {
    case kUserDataInt:
        value.integer = RecGetInt(datum, A_UDATA_VALINT);
        break;
    case kUserDataDouble:
        value.real = RecGetDouble(datum, A_UDATA_VALFLOAT);
        break;
    case kUserDataString: {
        const char16_t* text = RecGetString(datum, A_UDATA_VALSTR);
        value.text = text != nullptr ? text : u"";
        break;
    }
    case kUserDataPointer:
        value.pointer = RecGetPointer(datum, A_UDATA_VALPTR);
        break;
    default:
        break;
    }
}

} // namespace

extern "C" VESK_API void FGetUserData(void* object, const FChar* name, FEventParameter* value) {
    RunExport(u"FGetUserData", [&](CallFrame& f) {
        if (value != nullptr) value->kind = -1;
        if (!f.Enter()) return;
        Record* common = ReadTarget(f, object);
        if (common == nullptr || value == nullptr) return;
        if (Record* datum = FindUserDatum(common, name)) ReadDatum(datum, *value);
    });
}

extern "C" VESK_API int FGetAllUserData(void* object, int capacity, const FChar** names,
                                        FEventParameter* values) {
    return RunExport<int>(u"FGetAllUserData", -1, [&](CallFrame& f) -> int {
        if (!f.Enter()) return -1;
        Record* common = ReadTarget(f, object);
        if (common == nullptr) return -1;
        // Without both arrays there is nowhere to put a datum: only the count is asked.
        if (names == nullptr || values == nullptr) capacity = 0;
        int count = 0;
        for (Record* d = RecFirstMember(R_OBJAPP_UDATA, common); d != nullptr && d != common;
             d = RecNextMember(R_OBJAPP_UDATA, d), ++count) {
            if (count >= capacity) continue;
            const char16_t* name = RecGetString(d, A_UDATA_NOM);
            names[count] = name != nullptr ? name : u"";
            values[count] = FEventParameter{};
            ReadDatum(d, values[count]);
        }
        return count;
    });
}

extern "C" VESK_API void FDeleteUserData(void* target, const FChar* name) {
    RunExport(u"FDeleteUserData", [&](CallFrame& f) {
        if (!f.Enter()) return;
        if (target == nullptr) return;
        const Target reached(target);
        CheckTarget(f, reached);
        if (f.Rejected()) return;
        f.Journal({TargetArg(reached), JournalString(name)});
        ForEachReached(reached, [&](Record* common) { DeleteUserDatum(common, name); });
    });
}
