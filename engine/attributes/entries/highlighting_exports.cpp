// FGetHighlightingGraphicEffect, FSetHighlightingGraphicEffect and
// FUnsetHighlightingGraphicEffect: the engine-wide attributes of highlighted objects.
#include <cstdarg>

#include "graph/open/engine_defaults.h"
#include "graph/typed_value.h"
#include "store/attr_list.h"
#include "store/call_frame.h"
#include "store/error_report.h"
#include "vesk/codes.h"
#include "vesk/errors.h"
#include "vesk/vesk.h"

namespace vesk {
namespace {

using H = HighlightingAttributes;

// One setting: an int field, or a double field for the widths.
struct HighlightingSlot {
    // The table fills exactly one of the two member pointers in each row, and the null one tells
    // the functions below whether the value is an int or a double.
    int code;
    std::int32_t H::*integer;
    double H::*real;
};

// Only 1002 and 1191 hold a double. A row's pointer type also decides how the setter reads its
// variadic argument, so a new row must match what callers pass for that code.
constexpr HighlightingSlot kSlots[] = {
    {1000, &H::lineColor, nullptr},      {1001, &H::lineStyle, nullptr},
    {1002, nullptr, &H::lineWidth},      {1006, &H::fillColor, nullptr},
    {1007, &H::fillStyle, nullptr},      {1008, &H::hatchIndex, nullptr},
    {1009, &H::textColor, nullptr},      {1186, &H::frameVisibility, nullptr},
    {1187, &H::frameFillColor, nullptr}, {1188, &H::frameLineColor, nullptr},
    {1189, &H::frameFillStyle, nullptr}, {1190, &H::frameLineStyle, nullptr},
    {1191, nullptr, &H::frameLineWidth}, {1192, &H::frameHatchIndex, nullptr},
};

// Null means the code is not a highlighting attribute, and each caller has to test for it before
// using the slot.
const HighlightingSlot* FindSlot(int code) {
    for (const HighlightingSlot& s : kSlots)
        if (s.code == code) return &s;
    return nullptr;
}

// The journal's list of one code and its value.
AttrList OneEntryList(int code, const HighlightingSlot* slot, std::int32_t integer, double real) {
    // An unknown code keeps accepted false and no value, yet the entry still carries the code that
    // was passed.
    AttrEntry e{};
    e.code = code;
    const AttrCodeInfo* info = FindAttributeCode(code);
    // Both lookups must succeed: the slot gives the value's type, and info is dereferenced for the
    // layout.
    e.accepted = slot != nullptr && info != nullptr;
    if (e.accepted) {
        e.layout = &ResolveAttrLayout(info->form, {});
        e.count = 1;
        e.values[0].type = slot->real != nullptr ? AttrValueType::Double : AttrValueType::Int;
        if (slot->real != nullptr)
            e.values[0].d = real;
        else
            e.values[0].i = integer;
    }
    AttrList list;
    list.entries.push_back(e);
    return list;
}

// An unknown code clears FErrorCode before reporting, as these exports skip the open test.
void ReportUnknownCode(CallFrame& f) {
    FErrorCode = 0;
    f.Report(FERR_NO_SUCH_ATTRIBUTE);
}

} // namespace
} // namespace vesk

using namespace vesk;

extern "C" VESK_API int FGetHighlightingGraphicEffect(int code, FEventParameter* value) {
    // A null value returns before RunExport, as there is nowhere to put a result.
    if (value == nullptr) return 0;
    return RunExport<int>(u"FGetHighlightingGraphicEffect", 0, [&](CallFrame& f) -> int {
        // The output is reset first, so an unset attribute and an unknown code both leave
        // kValueNone behind a return of 1.
        value->kind = kValueNone;
        value->integer = 0;
        value->real = 0;
        const HighlightingSlot* slot = FindSlot(code);
        // An unknown code reads as unset; the error tells it apart when checking.
        if (slot == nullptr) {
            if (GetArgumentChecking() != 0) ReportUnknownCode(f);
            return 1;
        }
        const H& h = Highlighting();
        // The pointer is tested before it is applied, since a null member pointer cannot be
        // dereferenced. A field still at its unset constant leaves the value as none.
        if (slot->integer != nullptr && h.*slot->integer != kUnsetInt)
            SetTypedInt(*value, h.*slot->integer);
        if (slot->real != nullptr && h.*slot->real != kUnsetDouble)
            SetTypedDouble(*value, h.*slot->real);
        return 1;
    });
}

extern "C" VESK_API void FSetHighlightingGraphicEffect(int code, ...) {
    va_list args;
    va_start(args, code);
    // The slot is looked up before the argument is read because va_arg needs the type: 1002 takes
    // a double, 1000 an int.
    const HighlightingSlot* slot = FindSlot(code);
    double real = 0;
    std::int32_t integer = 0;
    if (slot != nullptr && slot->real != nullptr)
        real = va_arg(args, double);
    else
        integer = va_arg(args, int);
    va_end(args);
    RunExport(u"FSetHighlightingGraphicEffect", [&](CallFrame& f) {
        // With checking off, an unknown code gets past this test: nothing is stored, but the call
        // is still journalled with an entry that is not accepted.
        if (slot == nullptr && GetArgumentChecking() != 0) {
            ReportUnknownCode(f);
            return;
        }
        if (slot != nullptr && slot->real != nullptr)
            Highlighting().*slot->real = real;
        else if (slot != nullptr)
            Highlighting().*slot->integer = integer;
        const AttrList list = OneEntryList(code, slot, integer, real);
        f.Journal({}, &list);
    });
}

extern "C" VESK_API void FUnsetHighlightingGraphicEffect(int code) {
    RunExport(u"FUnsetHighlightingGraphicEffect", [&](CallFrame& f) {
        // The journal entry comes before the lookup, so an unknown code is journalled here even
        // when it is then reported.
        f.Journal({JournalInt(code)});
        const HighlightingSlot* slot = FindSlot(code);
        if (slot == nullptr) {
            if (GetArgumentChecking() != 0) ReportUnknownCode(f);
            return;
        }
        // Unsetting writes the same constants the getter compares with, which makes the attribute
        // read as none again.
        if (slot->real != nullptr)
            Highlighting().*slot->real = kUnsetDouble;
        else
            Highlighting().*slot->integer = kUnsetInt;
    });
}
