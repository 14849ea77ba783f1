// The filter readers: an entry's attributes, its number by value or name, and the objects whose
// value it selects or not. Twins over one family description each.
#include <cstdarg>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "attributes/filters/filter_effects.h"
#include "attributes/filters/filter_entries.h"
#include "attributes/filters/filter_family.h"
#include "attributes/filters/filter_lists.h"
#include "graph/context_services.h"
#include "graph/graphic_status_chain.h"
#include "graph/object_record.h"
#include "graph/open/predefined.h"
#include "graph/query/group_membership.h"
#include "graph/query/object_list.h"
#include "graph/query/object_sets.h"
#include "graph/typed_value.h"
#include "store/attribute_codes.h"
#include "store/call_frame.h"
#include "store/object_state.h"
#include "store/record_attribute.h"
#include "store/store.h"
#include "vesk/codes.h"
#include "vesk/errors.h"
#include "vesk/vesk.h"

namespace vesk {
namespace {

// The first two are the modes of FGetDiscreteFilterNumber, the last two those of the object
// queries; each function checks for its own pair.
constexpr int kByValue = 2037;
constexpr int kByName = 2038;
constexpr int kInside = 2089;
constexpr int kOutside = 2088;

// A null text and an empty one give the same view, so they compare equal in the name searches
// below. The view does not own its characters.
std::u16string_view Text(const char16_t* s) {
    return s != nullptr ? std::u16string_view(s) : std::u16string_view();
}

// Fills all three fields whatever the property's type; the type handed to SameFilterValue decides
// which of them counts.
FilterValue EntryValue(const Record* code) {
    FilterValue v;
    v.i = RecGetInt(code, A_CODE_VALINT);
    v.d = RecGetDouble(code, A_CODE_VALFLOAT);
    v.s = RecGetString(code, A_CODE_VALSTR);
    return v;
}

// Expects a value already cleared by GetEntryAttribute: when no effect or no model is found it
// returns without writing, and the caller sees the cleared value. A pattern model can occur
// several times for one entry, so it yields a list; other codes yield the single effect that
// FindFilterValueEffect returns.
void GetEffectValue(Record* entry, Record* legend, int code, const char16_t* symbolName,
                    const char16_t* subsymbolName, FEventParameter& value) {
    if (code == FPatternModel) {
        ResultCell* models = nullptr;
        // Effects of other legends hang from the same entry, hence the legend test. An effect with
        // no model adds nothing. Each model goes in front of those before it, so the list runs
        // against the visiting order.
        ForEachMember(EffectRelationOf(entry), entry, [&](Record* e) {
            if (RecGetInt(e, A_EFFVAR_TYPEEFF) == FPatternModel &&
                RecGetOwner(R_LEGENDE_EFFVAR, e) == legend)
                if (Record* model = RecGetOwner(R_TYPEMOTIF_EFFVAR, e))
                    models = PrependResult(model, models);
        });
        if (models == nullptr) return;
        value.kind = 7;
        value.list = WrapResultList(models);
        return;
    }
    Record* e = FindFilterValueEffect(entry, legend, code, symbolName, subsymbolName);
    if (e == nullptr) return;
    switch (GetAttributeValueKind(code)) {
    case 1:
    case 5:
        SetTypedInt(value, RecGetInt(e, A_EFFVAR_VALINT));
        break;
    case 2:
        SetTypedDouble(value, RecGetDouble(e, A_EFFVAR_VALFLOAT));
        break;
    case FSymbol:
        if (Record* symbol = RecGetOwner(R_FIGURINE_EFFVAR, e))
            SetTypedString(value, RecGetString(symbol, A_FIGURINE_NOM) != nullptr
                                      ? RecGetString(symbol, A_FIGURINE_NOM)
                                      : u"");
        break;
    default:
        break;
    }
}

// The caller names one attribute for each value type, which lets the same code read a discrete
// value, a lower bound or an upper bound. Only the attribute matching the type is read, and a null
// text is handed out as an empty one.
void SetTypedValue(FEventParameter& value, const Record* entry, int intAttr, int doubleAttr,
                   int stringAttr, int type) {
    if (type == kFilterInt) SetTypedInt(value, RecGetInt(entry, intAttr));
    if (type == kFilterDouble) SetTypedDouble(value, RecGetDouble(entry, doubleAttr));
    if (type == kFilterString) {
        const char16_t* s = RecGetString(entry, stringAttr);
        SetTypedString(value, s != nullptr ? s : u"");
    }
}

// Works in two stages. The first switch takes from args whatever the code calls for and, for
// effect codes, ends in GetEffectValue; the second reads the entry's own fields through the
// family's attribute codes. Returns 1 when the request was understood, even if the value stays
// cleared because the effect is not set.
int GetEntryAttribute(const FilterFamily& family, std::u16string_view name, void* property, int n,
                      FEventParameter* value, int code, va_list args) {
    // Cleared before any check, so that a call failing further down leaves no old content in the
    // caller's value.
    if (value != nullptr) ClearTypedValue(*value);
    return RunExport<int>(name, 0, [&](CallFrame& f) -> int {
        if (!f.Enter()) return 0;
        Record* p = CheckFilterProperty(f, property, family);
        if (p == nullptr || value == nullptr) return 0;
        Record* entry = nullptr;
        if (!CheckEntryNumber(f, p, family, n, entry)) return 0;
        // The number passed the check but stands for no entry: the call succeeds with a cleared
        // value.
        if (entry == nullptr) return 1;
        const int type = PropertyValueType(p);
        const bool discrete = entry->tag == T_CODE;
        // Used by the effect codes that carry no legend of their own; the two legend codes replace
        // it below.
        Record* legend = GetDefaultLegend();
        const char16_t* symbolName = nullptr;
        const char16_t* subsymbolName = nullptr;
        int effectCode = 0;
        // va_arg takes arguments strictly in sequence, so the order here is the calling
        // convention: legend first, then symbol and subsymbol names, then the effect code.
        // FSubGraphicEffect, for instance, reads two texts and an int, while FGraphicEffect reads
        // just the int.
        switch (code) {
        case FLegendGraphicEffect:
        case FLegendSubGraphicEffect:
            legend = static_cast<Record*>(va_arg(args, void*));
            if (!f.Check(IsRecordOfType(T_LEGENDE, legend), FERR_NO_SUCH_LEGEND)) return 0;
            if (code == FLegendSubGraphicEffect) {
                symbolName = va_arg(args, const char16_t*);
                subsymbolName = va_arg(args, const char16_t*);
            }
            effectCode = va_arg(args, int);
            break;
        case FSubGraphicEffect:
            symbolName = va_arg(args, const char16_t*);
            subsymbolName = va_arg(args, const char16_t*);
            effectCode = va_arg(args, int);
            break;
        case FGraphicEffect:
            effectCode = va_arg(args, int);
            break;
        default:
            break;
        }
        // An effect code of 0 does not stop here; it goes on to the second switch.
        if (effectCode != 0) {
            if (IsRecordOfType(T_LEGENDE, legend))
                GetEffectValue(entry, legend, effectCode, symbolName, subsymbolName, *value);
            return 1;
        }
        switch (code) {
        case kFilterValueCode:
            // A break leads to the error at the end: a range has no single value, just as a
            // discrete entry has no bounds.
            if (!discrete) break;
            SetTypedValue(*value, entry, A_CODE_VALINT, A_CODE_VALFLOAT, A_CODE_VALSTR, type);
            return 1;
        case kFilterLowerCode:
            if (discrete) break;
            SetTypedValue(*value, entry, A_PLAGE_INFINT, A_PLAGE_INFFLOAT, A_PLAGE_INFSTR, type);
            return 1;
        case kFilterUpperCode:
            if (discrete) break;
            SetTypedValue(*value, entry, A_PLAGE_SUPINT, A_PLAGE_SUPFLOAT, A_PLAGE_SUPSTR, type);
            return 1;
        case kFilterStateCode:
            // A stored state other than 1 is reported as 0.
            SetTypedInt(*value, RecGetInt(entry, family.etat) == 1 ? 1 : 0);
            return 1;
        case FObjectName:
        case FNotes: {
            const char16_t* s = RecGetString(entry, code == FNotes ? family.libelle : family.nom);
            SetTypedString(*value, s != nullptr ? s : u"");
            return 1;
        }
        case FLegendVisibility:
            SetTypedInt(*value, RecGetInt(entry, family.visileg));
            return 1;
        default:
            break;
        }
        return f.Check(false, FERR_NO_SUCH_ATTRIBUTE) ? 1 : 0;
    });
}

// The number of the first entry, from number 1 up, that matches.
template <class Match> int FirstNumber(Record* filter, const FilterFamily& family, Match match) {
    // Numbers start at 1, so 0 can stand for no match.
    if (filter == nullptr) return 0;
    int number = 0;
    // Numbers run from the tail of the list: entries A, B, C in list order have numbers 3, 2, 1.
    // With duplicates the lowest number is returned, whereas the lookup by value prefers the
    // highest. The walk also stops on reaching the filter itself, the owner of the list.
    for (Record* e = RecLastMember(family.entryRelation, filter); e != nullptr && e != filter;
         e = RecPrevMember(family.entryRelation, e)) {
        ++number;
        if (match(e)) return number;
    }
    return 0;
}

// Scans the object's value records one by one; null means the object holds no value for this
// property.
Record* ValueOf(Record* common, Record* property) {
    for (Record* v = RecFirstMember(R_OBJAPP_VALVAR, common); v != nullptr && v != common;
         v = RecNextMember(R_OBJAPP_VALVAR, v))
        if (RecGetOwner(R_VARAPP_VALVAR, v) == property) return v;
    return nullptr;
}

// Gathers candidate common records first, then finds the entry, then tests each candidate's value
// against it. Null is returned for a failed check or an entry that does not exist; an entry that
// fits no candidate gives an empty list instead.
FObjectList* ObjectsByEntry(const FilterFamily& family, std::u16string_view name,
                            FObjectList* objects, void* property, int n, int mode) {
    return RunExport<FObjectList*>(name, nullptr, [&](CallFrame& f) -> FObjectList* {
        if (!f.Enter()) return nullptr;
        Record* p = CheckFilterProperty(f, property, family);
        if (p == nullptr) return nullptr;
        if (!f.Check(mode == kInside || mode == kOutside, FERR_NO_SUCH_ATTRIBUTE)) return nullptr;
        // Written after the property and mode checks, so a call they stop is not journaled.
        f.Journal({JournalList(objects), JournalObject(property), JournalInt(n), JournalInt(mode)});
        Record* group = RecGetOwner(R_CLASSE_VARAPP, p);
        std::vector<Record*> candidates;
        // A given list is narrowed to members of the property's group; a null list stands for all
        // members of that group in the current net.
        if (objects != nullptr) {
            if (!IsObjectList(objects)) return nullptr;
            for (ResultCell* c = FirstCell(objects); c != nullptr; c = c->next) {
                // Must come before the cast below, which takes the handle for a record.
                if (!IsValidObjectHandle(c->value)) continue;
                Record* common = GetObjectCommonRecord(static_cast<Record*>(c->value));
                if (common != nullptr && group != nullptr && IsObjectInGroup(common, group))
                    candidates.push_back(common);
            }
        } else if (group != nullptr) {
            ResultCell* members = GetGroupMembersInCurrentNet(group);
            for (ResultCell* c = members; c != nullptr; c = c->next)
                candidates.push_back(static_cast<Record*>(c->value));
            // The cells can go now because their record pointers were copied into candidates.
            FreeResultList(members);
        }
        Record* entry = FindFilterEntry(FilterOfFamily(p, family), n);
        if (entry == nullptr) return nullptr;
        const int type = PropertyValueType(p);
        // Created after the last early return, so no failing path has a list to free.
        FObjectList* out = NewObjectList();
        for (Record* common : candidates) {
            if (IsBeingDeleted(common)) continue;
            Record* value = ValueOf(common, p);
            // An object without a value is left out in both modes: it counts neither as inside nor
            // as outside.
            if (value == nullptr) continue;
            // The test is compared with the mode. For a range from 10 to 20, the value 15 gives
            // true, which equals true under kInside and adds the object; under kOutside true
            // differs from false and the object is skipped.
            if (FilterEntrySelects(entry, type, FilterValueOf(value)) == (mode == kInside))
                AppendToObjectList(out, GetObjectSpecificRecord(common));
        }
        return out;
    });
}

} // namespace
} // namespace vesk

using namespace vesk;

// Extra arguments are needed only with the four effect codes; GetEntryAttribute reads them in the
// order its first switch sets.
extern "C" VESK_API int FGetDiscreteFilterAttribute(void* property, int n, FEventParameter* value,
                                                    int code, ...) {
    va_list args;
    va_start(args, code);
    const int result = GetEntryAttribute(DiscreteFamily(), u"FGetDiscreteFilterAttribute", property,
                                         n, value, code, args);
    // Reached on every return from the lambda, since the result is stored first; va_end has to run
    // in the function that called va_start.
    va_end(args);
    return result;
}

// Same path as the discrete twin, but entries are ranges: they answer the lower and upper codes
// and refuse the value code.
extern "C" VESK_API int FGetBoundedFilterAttribute(void* property, int n, FEventParameter* value,
                                                   int code, ...) {
    va_list args;
    va_start(args, code);
    const int result = GetEntryAttribute(BoundedFamily(), u"FGetBoundedFilterAttribute", property,
                                         n, value, code, args);
    va_end(args);
    return result;
}

// Expects one argument after the mode: a text for kByName, or for kByValue an int, double or text
// matching the property's value type. Returns 0 both for a failed check and for no match.
extern "C" VESK_API int FGetDiscreteFilterNumber(void* property, int mode, ...) {
    va_list args;
    va_start(args, mode);
    const int result = RunExport<int>(u"FGetDiscreteFilterNumber", 0, [&](CallFrame& f) -> int {
        if (!f.Enter()) return 0;
        if (!f.CheckRecord(T_VARAPP, property, FERR_NO_SUCH_PROPERTY)) return 0;
        if (!f.Check(mode == kByValue || mode == kByName, FERR_NO_SUCH_ATTRIBUTE)) return 0;
        Record* p = CheckFilterProperty(f, property, DiscreteFamily());
        // The mode is tested again because it decides which type va_arg reads.
        if (p == nullptr || (mode != kByValue && mode != kByName)) return 0;
        const int type = PropertyValueType(p);
        Record* filter = GetDiscreteFilter(p);
        if (mode == kByName) {
            const std::u16string_view key = Text(va_arg(args, const char16_t*));
            return FirstNumber(filter, DiscreteFamily(),
                               [&](Record* e) { return Text(RecGetString(e, A_CODE_NOM)) == key; });
        }
        FilterValue key;
        // Exactly one of these runs for a given type. The caller must pass that very type, as
        // va_arg cannot convert: an int given for a double property is undefined behaviour.
        if (type == kFilterInt) key.i = va_arg(args, int);
        if (type == kFilterDouble) key.d = va_arg(args, double);
        if (type == kFilterString) key.s = va_arg(args, const char16_t*);
        // Doubles must match exactly, so a key computed as 0.1 + 0.2 does not find an entry
        // holding 0.3.
        return FirstNumber(filter, DiscreteFamily(),
                           [&](Record* e) { return SameFilterValue(EntryValue(e), key, type); });
    });
    va_end(args);
    return result;
}

// Ranges are searched by name only. A null name finds the lowest numbered range whose name is null
// or empty.
extern "C" VESK_API int FGetBoundedFilterNumber(void* property, const FChar* name) {
    return RunExport<int>(u"FGetBoundedFilterNumber", 0, [&](CallFrame& f) -> int {
        if (!f.Enter()) return 0;
        Record* p = CheckFilterProperty(f, property, BoundedFamily());
        if (p == nullptr) return 0;
        return FirstNumber(GetBoundedFilter(p), BoundedFamily(), [&](Record* e) {
            return Text(RecGetString(e, A_PLAGE_NOM)) == Text(name);
        });
    });
}

// The passed list is only read; matches go into a separate list.
extern "C" VESK_API FObjectList* FGetObjectsByDiscreteFilter(FObjectList* objects, void* property,
                                                             int n, int mode) {
    return ObjectsByEntry(DiscreteFamily(), u"FGetObjectsByDiscreteFilter", objects, property, n,
                          mode);
}

extern "C" VESK_API FObjectList* FGetObjectsByBoundedFilter(FObjectList* objects, void* property,
                                                            int n, int mode) {
    return ObjectsByEntry(BoundedFamily(), u"FGetObjectsByBoundedFilter", objects, property, n,
                          mode);
}
