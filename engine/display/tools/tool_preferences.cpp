// The preference table of the built-in tools and its three exports.
#include "display/tools/tool_preferences.h"

#include <array>
#include <bit>
#include <cstdarg>
#include <forward_list>
#include <string>

#include "graph/typed_value.h"
#include "store/call_frame.h"
#include "vesk/codes.h"
#include "vesk/errors.h"
#include "vesk/vesk.h"

namespace vesk {
namespace {

// The kind decides which C type ReadValue takes from the variable arguments, so an entry here must
// match what callers pass for that code. Kind 0 is reserved as the answer for a code that is not
// listed.
struct PreferenceCode {
    int code;
    int kind;
};

// The codes a tool takes, with the kind each is stored under.
constexpr PreferenceCode kPreferenceCodes[] = {
    {FLineColor, F_EVENT_INT},
    {FLineStyle, F_EVENT_INT},
    {FMarkerColor, F_EVENT_INT},
    {FMarkerStyle, F_EVENT_INT},
    {FFillColor, F_EVENT_INT},
    {FFillStyle, F_EVENT_INT},
    {FHatchIndex, F_EVENT_INT},
    {FTextColor, F_EVENT_INT},
    {FTextFont, F_EVENT_INT},
    {FTextPrecision, F_EVENT_INT},
    {FTextAlignment, F_EVENT_INT},
    {FTextPath, F_EVENT_INT},
    {FSymmetry, F_EVENT_INT},
    {FDetectability, F_EVENT_INT},
    {FVisibility, F_EVENT_INT},
    {FHighlighting, F_EVENT_INT},
    {FPriority, F_EVENT_INT},
    {FArrowMode, F_EVENT_INT},
    {FZoomMode, F_EVENT_INT},
    {FSelectability, F_EVENT_INT},
    {FMobility, F_EVENT_INT},
    {FResizing, F_EVENT_INT},
    {FMouseButton, F_EVENT_INT},
    {FLineWidth, F_EVENT_DOUBLE},
    {FMarkerSize, F_EVENT_DOUBLE},
    {FTextSize, F_EVENT_DOUBLE},
    {FTextAngle, F_EVENT_DOUBLE},
    {FCharExpansion, F_EVENT_DOUBLE},
    {FCharSpacing, F_EVENT_DOUBLE},
    {FRotation, F_EVENT_DOUBLE},
    {FXYScaling, F_EVENT_DOUBLE},
    {FXYExpansion, F_EVENT_DOUBLE},
    {FRerouterPosition, F_EVENT_DOUBLE},
    {FXShift, F_EVENT_DOUBLE},
    {FYShift, F_EVENT_DOUBLE},
    {FInterlineSpacing, F_EVENT_DOUBLE},
    {FDistanceBetweenLinks, F_EVENT_DOUBLE},
    {FLinkPointShift, F_EVENT_DOUBLE},
    {FXScaling, F_EVENT_DOUBLE},
    {FYScaling, F_EVENT_DOUBLE},
    {FZoomRate, F_EVENT_DOUBLE},
    {FSymbol, F_EVENT_STRING},
    {FPatternModel, F_EVENT_OBJECT},
    {FGroup, F_EVENT_OBJECT},
    {FFlagModel, F_EVENT_OBJECT},
    {FDrawing, F_EVENT_OBJECT},
    {FSeparator, F_EVENT_CHAR},
};

// Text lives in the string member, and value.text is filled only on lookup: a pointer stored here
// would still refer to the source's buffer after the entry is copied.
struct Preference {
    int code = 0;
    int kind = kPreferenceNoValue;
    FEventParameter value{};
    std::u16string text; // the engine's own copy of a text value
};

using PreferenceList = std::forward_list<Preference>;

// One list for each bit of a 32-bit mask. The tools end at 0x8000000, position 27, but positions
// 28 to 31 accept entries as well.
constexpr int kToolBitCount = 32;

// Built on first use. Clearing the lists leaves the array itself in place, so preferences can be
// set again afterwards.
std::array<PreferenceList, kToolBitCount>& Table() {
    static std::array<PreferenceList, kToolBitCount> table;
    return table;
}

// The pointer stays good while other entries come and go, because list nodes do not move; it ends
// when its own entry is removed.
Preference* FindIn(PreferenceList& list, int code) {
    for (Preference& p : list)
        if (p.code == code) return &p;
    return nullptr;
}

// The unsigned cast lets 0x80000000, negative as an int, count as one bit. Zero and combined masks
// fail.
bool HasOneBit(int bit) {
    return std::popcount(static_cast<std::uint32_t>(bit)) == 1;
}

// Call only after HasOneBit: 0x20 gives 5, but 0 would give 32, one past the table.
int PositionOf(int bit) {
    return std::countr_zero(static_cast<std::uint32_t>(bit));
}

// Reads the one value that follows the code, by the code's kind.
Preference ReadValue(int code, int kind, va_list args) {
    Preference p;
    p.code = code;
    p.kind = kind == 0 ? kPreferenceNoValue : kind;
    p.value.kind = p.kind;
    // Tests the kind as passed in, so for kind 0 no argument is read. After the call the caller
    // may only end its va_list, not read on from it.
    switch (kind) {
    case F_EVENT_INT:
        p.value.integer = va_arg(args, int);
        break;
    case F_EVENT_DOUBLE:
        p.value.real = va_arg(args, double);
        break;
    case F_EVENT_STRING:
        // A null pointer leaves the text empty.
        if (const auto* s = va_arg(args, const FChar*)) p.text = s;
        break;
    case F_EVENT_OBJECT:
        p.value.object = va_arg(args, void*);
        break;
    case F_EVENT_CHAR:
        // A character arrives promoted to int; only its low 16 bits are kept, so 0x10041 is stored
        // as 0x0041.
        p.value.shortValue = static_cast<std::uint32_t>(va_arg(args, int)) & 0xFFFFu;
        break;
    default:
        break;
    }
    return p;
}

JournalArg JournalValue(const Preference& p) {
    switch (p.kind) {
    case F_EVENT_INT:
        return JournalInt(p.value.integer);
    case F_EVENT_DOUBLE:
        return JournalDouble(p.value.real);
    case F_EVENT_STRING:
        return JournalString(p.text.c_str());
    case F_EVENT_OBJECT:
        return JournalObject(p.value.object);
    case F_EVENT_CHAR:
        return JournalChar(static_cast<char16_t>(p.value.shortValue));
    default:
        return JournalInt(0);
    }
}

// Each selected position gets its own copy: mask 0x5 writes to lists 0 and 2, and mask 0 writes
// nothing.
void StoreForBits(int mask, const Preference& value) {
    for (int position = 0; position < kToolBitCount; ++position) {
        if ((static_cast<std::uint32_t>(mask) & (1u << position)) == 0) continue;
        PreferenceList& list = Table()[static_cast<std::size_t>(position)];
        // Reusing an existing entry keeps at most one per code in a list, which FindIn relies on
        // when it stops at the first match.
        Preference* entry = FindIn(list, value.code);
        if (entry == nullptr) entry = &list.emplace_front();
        *entry = value;
    }
}

} // namespace

int PreferenceKindOfCode(int code) {
    for (const PreferenceCode& c : kPreferenceCodes)
        if (c.code == code) return c.kind;
    return 0;
}

// A null out turns the call into a plain test for existence.
bool FindToolPreference(int bit, int code, FEventParameter* out) {
    if (!HasOneBit(bit)) return false;
    Preference* p = FindIn(Table()[static_cast<std::size_t>(PositionOf(bit))], code);
    if (p == nullptr) return false;
    if (out != nullptr) {
        *out = p->value;
        out->kind = p->kind;
        // Points into the table's own string, so it holds only until that preference is set again,
        // unset or freed.
        if (p->kind == F_EVENT_STRING) out->text = p->text.c_str();
    }
    return true;
}

// A stored value of another kind also gives the fallback: FZoomRate is kept as a double, so asking
// for it here never returns it.
int ToolPreferenceInt(int bit, int code, int fallback) {
    FEventParameter v{};
    return FindToolPreference(bit, code, &v) && v.kind == F_EVENT_INT ? v.integer : fallback;
}

// The value comes back without a range check; ZoomRateOf, for one, replaces rates of zero or less
// itself.
double ToolPreferenceReal(int bit, int code, double fallback) {
    FEventParameter v{};
    return FindToolPreference(bit, code, &v) && v.kind == F_EVENT_DOUBLE ? v.real : fallback;
}

void FreeToolPreferences() {
    for (PreferenceList& list : Table())
        list.clear();
}

} // namespace vesk

using namespace vesk;

extern "C" VESK_API void FSetEventProcedurePreference(int mask, int code, ...) {
    va_list args;
    va_start(args, code);
    const int kind = PreferenceKindOfCode(code);
    // One value of the code's kind, read before the frame; a code outside the table has none.
    Preference value = ReadValue(code, kind, args);
    va_end(args);
    RunExport(u"FSetEventProcedurePreference", [&](CallFrame& f) {
        if (!f.Enter()) return;
        if (!f.Check(kind != 0, FERR_NO_SUCH_ATTRIBUTE)) return;
        // If Check lets an unlisted code through, it is stored with kPreferenceNoValue and
        // journaled without a value.
        StoreForBits(mask, value);
        if (kind != 0)
            f.Journal({JournalInt(mask), JournalInt(code), JournalValue(value)});
        else
            f.Journal({JournalInt(mask), JournalInt(code)});
    });
}

extern "C" VESK_API int FGetEventProcedurePreference(int bit, int code, FEventParameter* value) {
    return RunExport<int>(u"FGetEventProcedurePreference", 0, [&](CallFrame& f) -> int {
        // Done before Enter so that the caller's block is cleared on the early returns too.
        if (value != nullptr) ClearTypedValue(*value);
        if (!f.Enter()) return 0;
        if (!HasOneBit(bit)) return 0;
        if (FindToolPreference(bit, code, value)) return 1;
        // An unset zoom rate reports the default but still returns 0, which tells it apart from a
        // stored 0.5. The number must agree with kDefaultZoomRate in view_tools.cpp.
        if (code == FZoomRate) {
            if (value != nullptr) {
                value->kind = F_EVENT_DOUBLE;
                value->real = 0.5;
            }
            return 0;
        }
        // Checked only after the lookup, so an unlisted code that was stored is still found, and a
        // listed code that is merely unset gives 0 without an error.
        f.Check(PreferenceKindOfCode(code) != 0, FERR_NO_SUCH_ATTRIBUTE);
        return 0;
    });
}

extern "C" VESK_API void FUnsetEventProcedurePreference(int mask, int code) {
    RunExport(u"FUnsetEventProcedurePreference", [&](CallFrame& f) {
        if (!f.Enter()) return;
        const bool known = PreferenceKindOfCode(code) != 0;
        // Covers the whole mask, not just the current position.
        bool removed = false;
        for (int position = 0; position < kToolBitCount; ++position) {
            if ((static_cast<std::uint32_t>(mask) & (1u << position)) == 0) continue;
            PreferenceList& list = Table()[static_cast<std::size_t>(position)];
            const bool had =
                list.remove_if([&](const Preference& p) { return p.code == code; }) > 0;
            if (had) removed = true;
            // An unlisted code is an error only while no lower position has given up an entry.
            // Returning here therefore never leaves a partial removal out of the journal.
            if (!had && !removed && !known && !f.Check(false, FERR_NO_SUCH_ATTRIBUTE)) return;
        }
        // Reached for a listed code even when no list held it.
        f.Journal({JournalInt(mask), JournalInt(code)});
    });
}
