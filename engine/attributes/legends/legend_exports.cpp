// Creating, deleting, switching and describing legends.
#include <bitset>
#include <cstdarg>

#include "attributes/legends/legends.h"
#include "graph/typed_value.h"
#include "store/attr_list.h"
#include "store/call_frame.h"
#include "store/constructors.h"
#include "store/store.h"
#include "vesk/codes.h"
#include "vesk/errors.h"
#include "vesk/vesk.h"

namespace vesk {
namespace {

// The set is built on the first call and lives until the program ends, which LegendRules relies on
// as it hands out its address. A new legend attribute needs its code here, a case in ApplyPair and
// one in FGetLegendAttribute.
const AttrCodeSet& LegendCodes() {
    static const AttrCodeSet set = [] {
        AttrCodeSet s;
        for (int code : {FObjectNumber, FObjectName, FNotes})
            s.set(static_cast<std::size_t>(code - kFirstAttrCode));
        return s;
    }();
    return set;
}

AttrDecodeRules LegendRules(AttrUnknownCode unknown) {
    AttrDecodeRules rules;
    rules.accepted = &LegendCodes();
    rules.unknown = unknown;
    return rules;
}

// A null text is stored as an empty string, so giving null for a name or a note clears it.
void SetText(Record* legend, int attr, const char16_t* text) {
    RecSetString(legend, attr, text != nullptr ? text : u"");
}

// False at a code the legend has no attribute for.
bool ApplyPair(Record* legend, const AttrEntry& e) {
    // An entry the decoder did not accept is turned away before its values are read.
    if (!e.accepted) return false;
    switch (e.code) {
    case FObjectNumber:
        RecSetInt(legend, A_LEGENDE_NUM, e.values[0].i);
        return true;
    case FObjectName:
        SetText(legend, A_LEGENDE_NOM, e.values[0].s);
        return true;
    case FNotes:
        SetText(legend, A_LEGENDE_LIBELLE, e.values[0].s);
        return true;
    default:
        return false;
    }
}

// The pointer is the one the record gave, not a copy made here.
const char16_t* TextOrEmpty(const Record* legend, int attr) {
    const char16_t* s = RecGetString(legend, attr);
    return s != nullptr ? s : u"";
}

} // namespace
} // namespace vesk

using namespace vesk;

// The legend gets number 0, empty texts and state 0 before the list is applied, so each field has
// a value even with an empty list. Pairs apply in list order, and the last one for a code wins.
// Unknown codes are skipped without a report, as the result of ApplyPair is not used. The new
// legend does not become current.
extern "C" VESK_API void* FCreateLegend(int code, ...) {
    va_list args;
    va_start(args, code);
    const AttrList list = DecodeAttrList(code, args, LegendRules(AttrUnknownCode::SkipWord));
    va_end(args);
    return RunExport<void*>(u"FCreateLegend", nullptr, [&](CallFrame& f) -> void* {
        if (!f.Enter() || !IsEngineOpen()) return nullptr;
        f.Journal({}, &list);
        Record* legend = RecCreateLEGENDE();
        RecSetInt(legend, A_LEGENDE_NUM, 0);
        SetText(legend, A_LEGENDE_NOM, nullptr);
        SetText(legend, A_LEGENDE_LIBELLE, nullptr);
        RecSetInt(legend, A_LEGENDE_ETAT, 0);
        for (const AttrEntry& e : list.entries)
            ApplyPair(legend, e);
        return legend;
    });
}

extern "C" VESK_API void FDeleteLegend(void* legend) {
    RunExport(u"FDeleteLegend", [&](CallFrame& f) {
        if (!f.Enter()) return;
        if (!f.Check(IsUserLegend(legend), FERR_NO_SUCH_LEGEND)) return;
        f.Journal({JournalObject(legend)});
        // The test is made again because with checking off the call goes on past a failed Check.
        // The journal entry comes first, while the record still exists.
        if (IsUserLegend(legend)) DeleteLegend(static_cast<Record*>(legend));
    });
}

extern "C" VESK_API void* FGetCurrentLegend(void) {
    return RunExport<void*>(u"FGetCurrentLegend", nullptr, [&](CallFrame& f) -> void* {
        if (!f.Enter()) return nullptr;
        return GetCurrentLegendRecord();
    });
}

// Null is a valid argument and leaves no legend current.
extern "C" VESK_API void FSetCurrentLegend(void* legend) {
    RunExport(u"FSetCurrentLegend", [&](CallFrame& f) {
        if (!f.Enter()) return;
        if (!f.Check(legend == nullptr || IsUserLegend(legend), FERR_NO_SUCH_LEGEND)) return;
        // Only with checking on is a legend that is already active refused. With checking off,
        // SwitchCurrentLegend withdraws its effects and puts the same ones on again.
        if (legend != nullptr && f.Checking() &&
            !f.Check(RecGetInt(static_cast<Record*>(legend), A_LEGENDE_ETAT) != 1,
                     FERR_LEGEND_ACTIVE))
            return;
        f.Journal({JournalObject(legend)});
        if (legend != nullptr && !IsUserLegend(legend)) return;
        SwitchCurrentLegend(static_cast<Record*>(legend));
    });
}

extern "C" VESK_API int FGetLegendAttribute(void* legend, int code, FEventParameter* value) {
    // Clearing comes before any test, so each return below that sets nothing leaves the caller a
    // cleared value rather than an old one.
    if (value != nullptr) ClearTypedValue(*value);
    return RunExport<int>(u"FGetLegendeAttribute", 0, [&](CallFrame& f) -> int {
        if (!f.Enter()) return 0;
        if (!f.Check(IsUserLegend(legend), FERR_NO_SUCH_LEGEND) || !IsUserLegend(legend) ||
            value == nullptr)
            return 0;
        const Record* l = static_cast<const Record*>(legend);
        switch (code) {
        case FObjectNumber:
            SetTypedInt(*value, RecGetInt(l, A_LEGENDE_NUM));
            return 1;
        case FObjectName:
            SetTypedString(*value, TextOrEmpty(l, A_LEGENDE_NOM));
            return 1;
        case FNotes:
            SetTypedString(*value, TextOrEmpty(l, A_LEGENDE_LIBELLE));
            return 1;
        default:
            // Without checking an unknown code reads as nothing.
            return f.Check(false, FERR_NO_SUCH_ATTRIBUTE) ? 1 : 0;
        }
    });
}

// The argument list is decoded inside the call frame because the rule for unknown codes depends on
// whether checking is on. The va_end after RunExport serves the early returns of the lambda as
// well.
extern "C" VESK_API void FSetLegendAttribute(void* legend, ...) {
    va_list args;
    va_start(args, legend);
    RunExport(u"FSetLegendAttribute", [&](CallFrame& f) {
        if (!f.Enter()) return;
        if (!f.Check(IsUserLegend(legend), FERR_NO_SUCH_LEGEND)) return;
        // With checking on an unknown code ends the list; the pairs before it stay set.
        const AttrList list = DecodeAttrListArgs(
            args, LegendRules(f.Checking() ? AttrUnknownCode::EndList : AttrUnknownCode::SkipWord));
        f.Journal({JournalObject(legend)}, &list);
        // With checking off a handle that is no user legend gets this far: the call is journaled
        // with its list, but no record is changed.
        if (!IsUserLegend(legend)) return;
        for (const AttrEntry& e : list.entries)
            if (!ApplyPair(static_cast<Record*>(legend), e) && f.Checking()) {
                f.Report(FERR_NO_SUCH_ATTRIBUTE);
                return;
            }
    });
    va_end(args);
}
