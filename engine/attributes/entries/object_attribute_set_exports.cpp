// FSetObjectAttribute and FUnsetObjectAttribute: an object's own value of one attribute, or
// every member's of a group.
#include <cstdarg>
#include <span>
#include <vector>

#include "attributes/entries/attribute_pair.h"
#include "attributes/entries/object_attribute_codes.h"
#include "attributes/entries/object_attribute_work.h"
#include "attributes/groups/group_members.h"
#include "graph/object_record.h"
#include "store/call_frame.h"
#include "store/event.h"
#include "store/object_state.h"
#include "store/registry.h"
#include "store/store.h"
#include "vesk/codes.h"
#include "vesk/errors.h"
#include "vesk/vesk.h"

namespace vesk {
namespace {

constexpr int kAttributeSet = 133;
constexpr int kAttributeUnset = 138;

// Subnets need no entry of their own, because FindTargets gives them the kind T_RESEAU.
constexpr int kKinds[] = {T_RESEAU, T_NOEUD,   T_ARC,        T_INDIC,
                          T_HAMPE,  T_DRAPEAU, T_POINTOBJET, T_TRAITUNION};

bool AnyKindSets(int code) {
    for (int kind : kKinds)
        if (SetCodeOf(kind, code) != OwnCode::None) return true;
    return false;
}

// The records the call works on: the net or subnet itself, the element's common record, or
// the common records of a group's members; kind is the record type their codes follow.
struct Targets {
    std::vector<Record*> members; // a group's
    Record* single = nullptr;     // else the one record, held without an allocation
    int kind = 0;
    bool group = false;
    // The span points into this object, at the vector's storage or at the single field, so the
    // Targets must outlive it and must not be moved or refilled while it is in use.
    std::span<Record* const> Records() const {
        return group ? std::span<Record* const>(members) : std::span<Record* const>(&single, 1);
    }
};

// Null error: the targets; else the error of the object.
int FindTargets(Record* object, bool setting, Targets& out) {
    // A group takes the codes of its member type, and a type the operation does not accept is
    // refused before the members are collected. A group without live members is no error: the
    // loops of the callers then have nothing to do.
    if (object->tag == T_CLASSE) {
        out.group = true;
        out.kind = RecGetInt(object, A_CLASSE_TYPECL);
        const bool accepted = setting ? SetsGroupMembers(out.kind) : UnsetsGroupMembers(out.kind);
        if (!accepted) return FERR_GROUP_TYPE;
        out.members = LiveGroupMembers(object);
        return 0;
    }
    out.kind = object->tag == T_SOUSRESEAU ? T_RESEAU : object->tag;
    out.single = object->tag == T_RESEAU || object->tag == T_SOUSRESEAU
                     ? object
                     : GetObjectCommonRecord(object);
    return 0;
}

// The object an event names: a net or subnet itself, else the element.
void* EventObjectOf(Record* record) {
    // The targets of an element are common records, tagged T_OBJAPP, so the event has to go back
    // to the specific record to name the element.
    return record->tag == T_OBJAPP ? GetObjectSpecificRecord(record) : record;
}

// The event carries the value in the type it was read with; a null text becomes the empty string,
// and types without a case travel as integers.
FEventParameter EventValueOf(const AttrListValue& v) {
    switch (v.type) {
    case AttrValueType::Double:
        return EventDouble(v.d);
    case AttrValueType::String:
        return EventString(v.s != nullptr ? v.s : u"");
    case AttrValueType::Pointer:
        return EventObject(const_cast<void*>(v.p));
    default:
        return EventInt(v.i);
    }
}

// A refused value leaves everything as it was.
int CheckValue(int code, const AttrListValue& v) {
    // SetObjectAttribute calls this before it changes the first record, so a bad value cannot
    // leave a group with some members changed and others not.
    if (code == FPatternModel && (!IsRecordOfType(T_TYPEMOTIF, v.p) || IsObjectAbsent(v.p)))
        return FERR_NO_SUCH_PATTERN_MODEL;
    // Written as a negated range so that NaN, which fails both comparisons, is refused as well.
    // 0.0 is refused, 0.25 and 1.0 pass.
    if (code == FPositionOnSegment && !(v.d > 0.0 && v.d <= 1.0)) return FERR_RATIO;
    return 0;
}

} // namespace

// The checks run in a fixed order: handle, group type, code, value. Each failure returns before
// any record, journal line or event is produced.
void SetObjectAttribute(void* object, int code, const AttrListValue& value) {
    RunExport(u"FSetObjectAttribute", [&](CallFrame& f) {
        if (!f.Enter()) return;
        if (!f.CheckObject(object, FERR_NO_SUCH_OBJECT_OR_GROUP)) return;
        Record* o = static_cast<Record*>(object);
        Targets targets;
        if (const int error = FindTargets(o, true, targets); error != 0) {
            f.Check(false, error);
            return;
        }
        if (SetCodeOf(targets.kind, code) == OwnCode::None) {
            f.Check(false, FERR_NO_SUCH_ATTRIBUTE);
            return;
        }
        if (const int error = CheckValue(code, value); error != 0) {
            f.Check(false, error);
            return;
        }
        for (Record* r : targets.Records())
            SetOwnValue(r, code, value);
        // The pair list is only the journal's: not built when nothing is recorded.
        if (GetJournalRecording() != 0) {
            const AttrList list = OneAttributePair(code, value);
            f.Journal({JournalObject(object)}, &list);
        }
        // Events go out after every target has its value, so the first event of a group is posted
        // when the last member is already changed. A group of three gives three events but a
        // single journal line, which names the group.
        for (Record* r : targets.Records())
            f.PostEvent(GetObjectNetForEvents(r), kAttributeSet,
                        {EventMarker(), EventObject(EventObjectOf(r)), EventInt(code),
                         EventValueOf(value)});
    });
}

} // namespace vesk

using namespace vesk;

extern "C" VESK_API void FSetObjectAttribute(void* object, int code, ...) {
    va_list args;
    va_start(args, code);
    // The variable argument is fetched only for a code that one of kKinds takes, as the code is
    // what tells how to read it. Otherwise the zeroed value is passed on, and SetObjectAttribute
    // makes its own checks.
    AttrListValue value{};
    if (AnyKindSets(code)) value = ReadAttributeValue(code, args);
    va_end(args);
    SetObjectAttribute(object, code, value);
}

extern "C" VESK_API void FUnsetObjectAttribute(void* object, int code, void* model) {
    RunExport(u"FUnsetObjectAttribute", [&](CallFrame& f) {
        if (!f.Enter()) return;
        if (!f.CheckObject(object, FERR_NO_SUCH_OBJECT_OR_GROUP)) return;
        Record* o = static_cast<Record*>(object);
        // The line is journalled before the group type and the code are checked, whereas the
        // setter journals after its work. The model is part of the line only for FPatternModel.
        if (code == FPatternModel)
            f.Journal({JournalObject(object), JournalInt(code), JournalObject(model)});
        else
            f.Journal({JournalObject(object), JournalInt(code)});
        Targets targets;
        if (const int error = FindTargets(o, false, targets); error != 0) {
            f.Check(false, error);
            return;
        }
        if (UnsetCodeOf(targets.kind, code) == OwnCode::None) {
            f.Check(false, FERR_NO_SUCH_ATTRIBUTE);
            return;
        }
        // For other codes the model argument is ignored, and both UnsetOwnValue and the event get
        // null.
        Record* m = code == FPatternModel ? static_cast<Record*>(model) : nullptr;
        for (Record* r : targets.Records())
            UnsetOwnValue(r, code, m);
        for (Record* r : targets.Records())
            f.PostEvent(
                GetObjectNetForEvents(r), kAttributeUnset,
                {EventMarker(), EventObject(EventObjectOf(r)), EventInt(code), EventObject(m)});
    });
}
