// FCreateProperty: a property of a group, its label settings and its filter with the entries
// and effects of the list.
#include <cstdarg>
#include <limits>
#include <span>
#include <string_view>

#include "attributes/filters/filter_side.h"
#include "attributes/properties/properties.h"
#include "attributes/properties/property_list.h"
#include "graph/open/predefined.h"
#include "store/attr_list.h"
#include "store/call_frame.h"
#include "store/constructors.h"
#include "store/object_state.h"
#include "store/registry.h"
#include "store/store.h"
#include "vesk/codes.h"
#include "vesk/errors.h"
#include "vesk/vesk.h"

namespace vesk {
namespace {

// Creates a property of a group from a variable argument list. With checking on, ValidateList
// walks the decoded list first, and its first error ends the call before a record is made. Build
// then walks the same list: a filter pair makes the current entry, and the effects after it go to
// that entry until the next filter pair. Both walks have to step over the pair that an entry's
// effect consumes, or it would be taken for a setting of the property.
bool IsLive(int type, const void* p) {
    return IsRecordOfType(type, p) && !IsObjectAbsent(p);
}

// Only the field of the decoded type is copied; the others keep their zero or null defaults.
PropertyValue ValueOf(const AttrListValue& v) {
    PropertyValue out;
    if (v.type == AttrValueType::Int) out.i = v.i;
    if (v.type == AttrValueType::Double) out.d = v.d;
    if (v.type == AttrValueType::String) out.s = v.s;
    return out;
}

// A string_view cannot be built from a null pointer, so null becomes an empty view before any
// comparison.
std::u16string_view Text(const char16_t* s) {
    return s != nullptr ? std::u16string_view(s) : std::u16string_view();
}

// Doubles are compared exactly, without a tolerance: 1.0 and 1.0000001 count as two different
// values.
bool Equal(int type, const AttrListValue& a, const AttrListValue& b) {
    if (type == kPropertyInt) return a.i == b.i;
    if (type == kPropertyDouble) return a.d == b.d;
    return Text(a.s) == Text(b.s);
}

// Strings are ordered by code units, not as numbers: "10" is at most "9", because the first
// characters already decide.
bool AtMost(int type, const AttrListValue& a, const AttrListValue& b) {
    if (type == kPropertyInt) return a.i <= b.i;
    if (type == kPropertyDouble) return a.d <= b.d;
    return Text(a.s) <= Text(b.s);
}

// Two ranges overlap when each starts at most at the other's end (doubles: before it).
bool Overlap(int type, const AttrEntry& a, const AttrEntry& b) {
    // values[1] is the lower bound and values[2] the upper one. Integer ranges 1 to 5 and 5 to 9
    // overlap, since 5 <= 5 holds. As doubles they do not, since 5.0 < 5.0 fails, so double ranges
    // may share a bound.
    if (type == kPropertyDouble)
        return a.values[1].d < b.values[2].d && b.values[1].d < a.values[2].d;
    return AtMost(type, a.values[1], b.values[2]) && AtMost(type, b.values[1], a.values[2]);
}

int KindOf(int code) {
    return GetAttributeValueKind(code);
}
bool IsNumberKind(int kind) {
    return kind == 1 || kind == 2 || kind == 5;
}

// The error of an effect code given with a value to an entry of a discrete or bounded filter.
int EntryEffectError(const AttrEntry* effect, bool subsymbol) {
    // The effect is the pair after the one being checked, and null when the list ends there.
    if (effect == nullptr || !effect->accepted) return FERR_NO_SUCH_ATTRIBUTE_SETTING;
    const int kind = KindOf(effect->code);
    if (subsymbol) return IsNumberKind(kind) ? 0 : FERR_NO_SUCH_ATTRIBUTE_SETTING;
    if (kind == 0) return FERR_NO_SUCH_ATTRIBUTE_SETTING;
    // The pattern model arrives as a plain pointer, so it must be a live record before an effect
    // may refer to it.
    if (kind == FPatternModel && !IsLive(T_TYPEMOTIF, effect->values[0].p))
        return FERR_NO_SUCH_PATTERN_MODEL;
    return 0;
}

// The error of the code of a direct filter's effect for the value type.
int DirectEffectError(int code, int type, bool subsymbol) {
    // A direct effect brings no value of its own (Build passes null for it), so the kind of the
    // code has to agree with the property's type: 1 and 5 need an integer, 2 a double and FSymbol
    // a string. Other kinds pass for each type.
    const int kind = KindOf(code);
    if (subsymbol ? !IsNumberKind(kind) : kind == 0) return FERR_NO_SUCH_ATTRIBUTE_SETTING;
    if (kind == 1 || kind == 5) return type == kPropertyInt ? 0 : FERR_PROPERTY_TYPE_ATTRIBUTE;
    if (kind == 2) return type == kPropertyDouble ? 0 : FERR_PROPERTY_TYPE_ATTRIBUTE;
    if (kind == FSymbol) return type == kPropertyString ? 0 : FERR_PROPERTY_TYPE_ATTRIBUTE;
    return 0;
}

// The validation walk: the first error of the list, or 0.
int ValidateList(int kind, int type, std::span<const AttrEntry> list) {
    const bool entries = kind == F_DISCRETE || kind == F_BOUNDED;
    const bool direct = kind == F_DIRECT;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const AttrEntry& e = list[i];
        const AttrEntry* next = i + 1 < list.size() ? &list[i + 1] : nullptr;
        int error = 0;
        switch (e.code) {
        case FDisplayFlagModel:
            if (!IsLive(T_CLASSE, e.values[0].p)) error = FERR_NO_SUCH_GROUP;
            break;
        case FGraphicEffect:
        case FSubGraphicEffect: {
            const bool sub = e.code == FSubGraphicEffect;
            // A direct effect carries its code in its own pair: at index 0, or at index 2 behind
            // the two names for a sub-graphic effect. An entry's effect takes the code from the
            // next pair instead.
            if (direct)
                error = DirectEffectError(e.values[sub ? 2 : 0].i, type, sub);
            else if (entries)
                error = EntryEffectError(next, sub);
            else
                error = FERR_PROPERTY_DATA_TYPE;
            break;
        }
        case FLegendGraphicEffect:
        case FLegendSubGraphicEffect:
            // Effects with their own legend exist only for entries, so a direct property is
            // refused here as well as a textual one.
            if (!entries)
                error = FERR_PROPERTY_DATA_TYPE;
            else if (!IsLive(T_LEGENDE, e.values[0].p))
                error = FERR_NO_SUCH_LEGEND;
            else
                error = EntryEffectError(next, e.code == FLegendSubGraphicEffect);
            break;
        case FDiscreteFilter:
            if (kind != F_DISCRETE) {
                error = FERR_PROPERTY_DATA_TYPE;
                break;
            }
            // Each filter value is compared with all earlier ones in the list; values[0] is the
            // entry's name and takes no part.
            for (std::size_t j = 0; j < i && error == 0; ++j)
                if (list[j].code == FDiscreteFilter && Equal(type, list[j].values[1], e.values[1]))
                    error = FERR_DISCRETE_FILTERS_EQUAL;
            break;
        case FBoundedFilter:
            if (kind != F_BOUNDED) {
                error = FERR_PROPERTY_DATA_TYPE;
                break;
            }
            // Equal bounds pass, so a range may hold a single value, such as 5 to 5.
            if (!AtMost(type, e.values[1], e.values[2])) {
                error = FERR_BOUNDS;
                break;
            }
            for (std::size_t j = 0; j < i && error == 0; ++j)
                if (list[j].code == FBoundedFilter && Overlap(type, list[j], e))
                    error = FERR_BOUNDED_FILTERS_OVERLAP;
            break;
        default:
            break;
        }
        if (error != 0) return error;
        // An effect of an entry takes the code and value that follow it.
        if (entries && (e.code == FGraphicEffect || e.code == FSubGraphicEffect ||
                        e.code == FLegendGraphicEffect || e.code == FLegendSubGraphicEffect))
            ++i;
    }
    return 0;
}

// A flag model or a drawing group other than the property's own group shows the labels.
void SetLabelHostAtCreation(Record* property, Record* host) {
    // An unsuitable host is ignored, not reported. ValidateList accepts any live group, so the
    // kind still has to be tested here even when checking is on.
    if (host == nullptr || !IsLive(T_CLASSE, host)) return;
    const int kind = RecGetInt(host, A_CLASSE_TYPECL);
    if (kind != T_DRAPEAU && kind != T_HABILLAGE) return;
    if (host == RecGetOwner(R_CLASSE_VARAPP, property)) return;
    RecInsertMember(R_CLASSE_VARAPP_REF, host, property);
}

// The creation walk.
void Build(Record* property, std::span<const AttrEntry> list) {
    const int kind = RecGetInt(property, A_VARAPP_MODEVAR);
    const int type = RecGetInt(property, A_VARAPP_TYPEVAR);
    // The export has already made the filter record by the time this runs; it is null for a
    // textual property.
    Record* filter = GetPropertyFilter(property);
    Record* entry = nullptr;
    // Entries are numbered from 1 in list order, so three filter pairs get 1, 2 and 3 whatever
    // settings stand between them.
    int number = 0;
    Record* legend = GetDefaultLegend();
    for (std::size_t i = 0; i < list.size(); ++i) {
        const AttrEntry& e = list[i];
        if (!e.accepted) continue;
        // Only an unknown setting goes on to the switch; a pair the shared routine recognised is
        // finished here, applied or not.
        if (ApplyPropertySetting(property, e, false) != kSettingUnknown) continue;
        const AttrEntry* next = i + 1 < list.size() ? &list[i + 1] : nullptr;
        switch (e.code) {
        case FDisplayFlagModel:
            SetLabelHostAtCreation(property,
                                   static_cast<Record*>(const_cast<void*>(e.values[0].p)));
            break;
        case FDiscreteFilter:
            entry = AddDiscreteValue(property, type, ++number, e.values[0].s, ValueOf(e.values[1]));
            break;
        case FBoundedFilter:
            entry = AddBoundedRange(property, type, ++number, e.values[0].s, ValueOf(e.values[1]),
                                    ValueOf(e.values[2]));
            break;
        case FGraphicEffect:
        case FSubGraphicEffect:
        case FLegendGraphicEffect:
        case FLegendSubGraphicEffect: {
            const bool sub = e.code == FSubGraphicEffect || e.code == FLegendSubGraphicEffect;
            const bool ownLegend =
                e.code == FLegendGraphicEffect || e.code == FLegendSubGraphicEffect;
            // A pair with its own legend holds it at index 0, which moves the names up by one:
            // symbol and subsymbol are at 1 and 2 instead of 0 and 1.
            const int first = ownLegend ? 1 : 0;
            const char16_t* symbolName = sub ? e.values[first].s : nullptr;
            const char16_t* subsymbolName = sub ? e.values[first + 1].s : nullptr;
            Record* effectLegend =
                ownLegend ? static_cast<Record*>(const_cast<void*>(e.values[0].p)) : legend;
            if (kind == F_DIRECT) {
                if (ownLegend || filter == nullptr) break;
                const int code = e.values[sub ? 2 : 0].i;
                AddFilterValueEffect(filter, legend, code, symbolName, subsymbolName, nullptr);
                // Turns the labels off at this point of the list, over whatever mode the property
                // holds by then.
                if (code == FPatternModel) RecSetInt(property, A_VARAPP_TEXTE, kLabelsDisabled);
                break;
            }
            if (next == nullptr) break;
            ++i; // the effect's code and value
            // The pair has been stepped over by now, even when no effect comes of it. An effect
            // given before the first filter pair has no entry to go to and is dropped.
            if (entry == nullptr || !next->accepted || next->count == 0) break;
            AddFilterValueEffect(entry, effectLegend, next->code, symbolName, subsymbolName,
                                 &next->values[0]);
            break;
        }
        default:
            break;
        }
    }
}

} // namespace
} // namespace vesk

using namespace vesk;

extern "C" VESK_API void* FCreateProperty(void* group, int kind, int valueType, ...) {
    va_list args;
    va_start(args, valueType);
    void* result = RunExport<void*>(u"FCreateProperty", nullptr, [&](CallFrame& f) -> void* {
        if (!f.Enter()) return nullptr;
        f.CheckRecord(T_CLASSE, group, FERR_NO_SUCH_GROUP);
        f.Check(kind == F_DISCRETE || kind == F_BOUNDED || kind == F_TEXTUAL || kind == F_DIRECT,
                FERR_NO_SUCH_PROPERTY_TYPE);
        f.Check(valueType >= kPropertyInt && valueType <= kPropertyString,
                FERR_NO_SUCH_PROPERTY_DATA_TYPE);
        // All three arguments are checked before the call gives up. Nothing is decoded when one is
        // rejected, because the decoding rules depend on the kind and the value type.
        if (f.Rejected()) return nullptr;
        const AttrList list = DecodeAttrListArgs(args, PropertyListRules(kind, valueType));
        const std::span<const AttrEntry> entries(list.entries.data(), list.entries.size());
        if (f.Checking())
            if (const int error = ValidateList(kind, valueType, entries); error != 0) {
                f.Report(error);
                return nullptr;
            }
        // Written after validation, so a list refused there leaves no trace in the journal.
        f.Journal({JournalObject(group), JournalInt(kind), JournalValueType(valueType)}, &list);
        Record* property = RecCreateVARAPP(static_cast<Record*>(group));
        RecSetInt(property, A_VARAPP_TYPEVAR, valueType);
        RecSetInt(property, A_VARAPP_MODEVAR, kind);
        RecSetInt(property, A_VARAPP_ETAT, 1);
        // The defaults come before the kind's own values; run later, they could undo the label
        // mode and legend visibility set for a direct property.
        ResetPropertySettings(property);
        switch (kind) {
        case F_DISCRETE:
            RecCreateVARCODEE(property);
            break;
        case F_BOUNDED:
            RecCreateVARBORNEE(property);
            break;
        case F_DIRECT:
            RecCreateVARDIR(property);
            RecSetInt(property, A_VARAPP_TEXTE, kLabelsDisabled);
            RecSetInt(property, A_VARAPP_VISILEG, 0);
            break;
        default:
            break;
        }
        Build(property, entries);
        return property;
    });
    // Outside the lambda, so the early returns inside it reach this too.
    va_end(args);
    return result;
}
