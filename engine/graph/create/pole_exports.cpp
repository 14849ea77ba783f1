// FChangePoleEndpoint and the pole settings of a flag-model assignment.
#include <cstdarg>
#include <vector>

#include "graph/delete/delete_services.h"
#include "graph/graphic_status.h"
#include "graph/graphic_status_chain.h"
#include "graph/object_record.h"
#include "graph/pole_segment.h"
#include "graph/query/port_position.h"
#include "store/call_frame.h"
#include "store/event.h"
#include "store/object_state.h"
#include "store/registry.h"
#include "store/store.h"
#include "vesk/errors.h"
#include "vesk/vesk.h"

namespace vesk {
namespace {

constexpr int kPoleEndChanged = 1030;

// The rules point to the accepted set, so both are static: built at the first call, the set first,
// and kept for later ones.
const AttrDecodeRules& PoleEndRules() {
    static const AttrCodeSet accepted = MakeAttrCodeSet({FPortNumber, FPoint});
    static const AttrDecodeRules rules{.accepted = &accepted};
    return rules;
}

// The object at the end of the pole: the flag (2042) or the flag's carrier (2043).
Record* EndObject(Record* pole, int end) {
    // A pole belongs to a flag's specific record; the step to the common record is needed because
    // the carrier owns the flag through that one.
    Record* flagCommon = GetObjectCommonRecord(RecGetOwner(R_DRAPEAU_HAMPE, pole));
    if (end == kPoleFlagEnd || flagCommon == nullptr) return flagCommon;
    return RecGetOwner(R_OBJAPP_OBJAPP, flagCommon);
}

// A number counts either as a valid point number of the object or as a port created on it. A
// missing object has no ports, so null gives false.
bool IsPolePortOf(Record* common, int number) {
    return common != nullptr && (IsValidPointNumber(common, kPolePortKind, number) != 0 ||
                                 FindObjectPort(common, kPolePortKind, number) != nullptr);
}

// The group's assignment of the flag model, or null.
Record* FindAssignment(Record* group, Record* model) {
    Record* found = nullptr;
    ForEachMember(R_CLASSE_ASSDRAP_1, group, [&](Record* a) {
        // The walk runs over all members, so the test on the found record keeps the first match.
        if (found == nullptr && RecGetOwner(R_CLASSE_ASSDRAP_2, a) == model) found = a;
    });
    return found;
}

// The record type is tested first, because the class field may be read only from a class record.
bool IsFlagModel(const void* p) {
    return IsRecordOfType(T_CLASSE, p) &&
           RecGetInt(static_cast<const Record*>(p), A_CLASSE_TYPECL) == T_DRAPEAU;
}

// The common checks of the pole settings: the assignment, or null when the call must stop.
Record* PoleSettingsOf(CallFrame& f, void* group, void* model) {
    f.Check(IsRecordOfType(T_CLASSE, group), FERR_NO_SUCH_GROUP);
    f.Check(IsFlagModel(model), FERR_NO_SUCH_FLAG_MODEL);
    // The group is tested again apart from the checks, so that a handle of another type is not
    // walked even when the call was not rejected.
    if (f.Rejected() || !IsRecordOfType(T_CLASSE, group)) return nullptr;
    Record* a = FindAssignment(static_cast<Record*>(group), static_cast<Record*>(model));
    f.Check(a != nullptr, FERR_NO_SUCH_ASSOCIATION);
    return a;
}

struct IntField {
    int code;
    int attr;
};
// Settings that are one whole integer field. Line width is a double and selectability one bit of a
// mask, so the getter and setter handle both before they look here.
constexpr IntField kIntFields[] = {
    {FLineColor, A_ASSDRAP_COULIG},    {FLineStyle, A_ASSDRAP_TYPELIG},
    {FDetectability, A_ASSDRAP_DETEC}, {FVisibility, A_ASSDRAP_VISIB},
    {FHighlighting, A_ASSDRAP_EVID},   {FPriority, A_ASSDRAP_PRIOR},
};

const IntField* FindIntField(int code) {
    for (const IntField& field : kIntFields)
        if (field.code == code) return &field;
    return nullptr;
}

} // namespace
} // namespace vesk

using namespace vesk;

extern "C" VESK_API void FChangePoleEndpoint(void* poleHandle, int end, ...) {
    va_list args;
    va_start(args, end);
    // The arguments are decoded and released before the export runs; the body works on the list
    // alone.
    const AttrList list = DecodeAttrListArgs(args, PoleEndRules());
    va_end(args);
    RunExport(u"FChangePoleEndpoint", [&](CallFrame& f) {
        if (!f.Enter()) return;
        Record* pole = static_cast<Record*>(poleHandle);
        const bool knownEnd =
            f.Check(end == kPoleFlagEnd || end == kPoleObjectEnd, FERR_ENDPOINT_TYPE);
        const bool isPole = f.CheckRecord(T_HAMPE, pole, FERR_NO_SUCH_POLE);
        // Entries are applied in order and a later one overwrites the port field, so only the last
        // accepted one decides whether a port must exist. With port 3 followed by a point, port 3
        // is not looked up.
        const AttrEntry* last = nullptr;
        for (const AttrEntry& e : list.entries)
            if (e.accepted) last = &e;
        // The port is looked for only on the end of a pole.
        if (f.Check(last != nullptr, FERR_NO_BINDING_ENDPOINT) && last != nullptr &&
            last->code == FPortNumber && knownEnd && isPole && IsRecordOfType(T_HAMPE, pole))
            f.Check(IsPolePortOf(EndObject(pole, end), last->values[0].i), FERR_POLE_PORT_NUMBER);
        if (f.Rejected()) return;
        // The same conditions as the checks, tested apart from them, since the code below reads
        // the pole and the last entry.
        if (!IsRecordOfType(T_HAMPE, pole) || (end != kPoleFlagEnd && end != kPoleObjectEnd) ||
            last == nullptr)
            return;
        f.Journal({JournalObject(pole), JournalInt(end)}, &list);

        const bool flagEnd = end == kPoleFlagEnd;
        // The event lists the accepted entries after three fixed values. Port 4 alone gives five
        // parameters: marker, pole, end, FPortNumber, 4. A point adds three: its code, x and y.
        std::vector<FEventParameter> params{EventMarker(), EventObject(pole), EventInt(end)};
        for (const AttrEntry& e : list.entries) {
            if (!e.accepted) continue;
            if (e.code == FPortNumber) {
                RecSetInt(pole, flagEnd ? A_HAMPE_PDRAPEAU : A_HAMPE_POBJET, e.values[0].i);
                params.insert(params.end(), {EventInt(FPortNumber), EventInt(e.values[0].i)});
            } else {
                // A point puts -2 in the port field, so a port number set before does not stay
                // beside the new coordinates.
                RecSetInt(pole, flagEnd ? A_HAMPE_PDRAPEAU : A_HAMPE_POBJET, -2);
                RecSetDouble(pole, flagEnd ? A_HAMPE_XDRAPEAU : A_HAMPE_XOBJET, e.values[0].d);
                RecSetDouble(pole, flagEnd ? A_HAMPE_YDRAPEAU : A_HAMPE_YOBJET, e.values[1].d);
                params.insert(params.end(), {EventInt(FPoint), EventDouble(e.values[0].d),
                                             EventDouble(e.values[1].d)});
            }
        }
        // The spaces are collected before any rebuilding, so the walk does not depend on what a
        // rebuild does to the chain of graphics. Spaces where the graphic is obsolete are left
        // out.
        std::vector<Record*> spaces;
        ForEachMember(R_OBJAPP_OBJGRAPH, GetObjectCommonRecord(pole), [&](Record* g) {
            if (GetGraphicStatus(g) != kGraphicObsolete)
                spaces.push_back(RecGetOwner(R_ESPACE_OBJGRAPH, g));
        });
        for (Record* space : spaces)
            RebuildPoleGraphic(pole, space);
        if (IsEventClassEnabled(kPoleEndChanged))
            PostEngineEvent(RecGetOwner(R_RESEAU_OBJAPP, GetObjectCommonRecord(pole)),
                            kPoleEndChanged, params);
    });
}

// Returns 1 when the assignment and the code are known, else 0. An unset value is still a success:
// the result is 1 and the kind stays -1, so callers must look at both.
extern "C" VESK_API int FGetPolesAttribute(void* group, void* model, int code,
                                           FEventParameter* value) {
    return RunExport<int>(u"FGetPolesAttribute", 0, [&](CallFrame& f) -> int {
        if (!f.Enter()) return 0;
        Record* a = PoleSettingsOf(f, group, model);
        if (a == nullptr || value == nullptr) return 0;
        value->kind = -1;
        value->integer = -1;
        value->real = 0;
        if (code == FLineWidth) {
            const double width = RecGetDouble(a, A_ASSDRAP_EPAISLIG);
            value->real = width;
            // A width of -1.0 means unset: it is copied to the real field, but the kind stays -1.
            if (width != -1.0) value->kind = 2;
            return 1;
        }
        if (code == FSelectability) {
            value->kind = 1;
            value->integer = (RecGetInt(a, A_ASSDRAP_MASQUEETAT) & kStateSelectable) != 0 ? 1 : 0;
            return 1;
        }
        const IntField* field = FindIntField(code);
        // An unknown code is a failure, not an unset value.
        if (!f.Check(field != nullptr, FERR_NO_SUCH_ATTRIBUTE)) return 0;
        const int v = RecGetInt(a, field->attr);
        // Only colour and style use -1 for unset. For the other integer fields -1 is handed out as
        // an ordinary value.
        const bool unsettable = code == FLineColor || code == FLineStyle;
        if (!unsettable || v != -1) {
            value->kind = 1;
            value->integer = v;
        }
        return 1;
    });
}

extern "C" VESK_API void FSetPolesAttribute(void* group, void* model, int code, ...) {
    va_list args;
    va_start(args, code);
    double real = 0;
    int integer = 0;
    // The type read must match what the caller passed: a double for the line width, an int for
    // every other code.
    if (code == FLineWidth)
        real = va_arg(args, double);
    else
        integer = va_arg(args, int);
    va_end(args);
    RunExport(u"FSetPolesAttribute", [&](CallFrame& f) {
        if (!f.Enter()) return;
        Record* a = PoleSettingsOf(f, group, model);
        if (a == nullptr) return;
        if (code == FLineWidth) {
            RecSetDouble(a, A_ASSDRAP_EPAISLIG, real);
        } else if (code == FSelectability) {
            // The bit is cleared first and set again only for exactly 1, so 0 and 2 both turn
            // selectability off. The other bits of the mask are kept.
            const int mask = RecGetInt(a, A_ASSDRAP_MASQUEETAT) & ~kStateSelectable;
            RecSetInt(a, A_ASSDRAP_MASQUEETAT, integer == 1 ? mask | kStateSelectable : mask);
        } else if (const IntField* field = FindIntField(code)) {
            RecSetInt(a, field->attr, integer);
        } else {
            f.Check(false, FERR_NO_SUCH_ATTRIBUTE);
        }
    });
}

// Writes the -1 that the getter reports as unset. Only colour, style and width can be unset;
// another code changes nothing and raises no error here.
extern "C" VESK_API void FUnsetPolesAttribute(void* group, void* model, int code) {
    RunExport(u"FUnsetPolesAttribute", [&](CallFrame& f) {
        if (!f.Enter()) return;
        Record* a = PoleSettingsOf(f, group, model);
        if (a == nullptr) return;
        if (code == FLineColor) RecSetInt(a, A_ASSDRAP_COULIG, -1);
        if (code == FLineStyle) RecSetInt(a, A_ASSDRAP_TYPELIG, -1);
        if (code == FLineWidth) RecSetDouble(a, A_ASSDRAP_EPAISLIG, -1.0);
    });
}
