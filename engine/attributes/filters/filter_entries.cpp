/*
 * Finds, counts and creates the value entries and ranges of a property's filter, and the effects
 * hung on them. The filter record itself is created along with its first entry. An entry's number
 * is not stored but counted from the tail of the chain, so inserting an entry shifts the numbers
 * above it. Adding an entry therefore fixes its place first, then creates it, fills its fields and
 * reports the change. Effects are attached to an entry or direct filter afterwards and found again
 * by code, legend and names.
 */
#include "attributes/filters/filter_entries.h"

#include <string>

#include "graph/graphic_status_chain.h"
#include "graph/open/predefined.h"
#include "graph/open/symbols_default.h"
#include "store/attribute_codes.h"
#include "store/constructors.h"
#include "store/record_attribute.h"
#include "store/registry.h"
#include "store/store.h"
#include "vesk/codes.h"

namespace vesk {
namespace {

// Looks at the first member alone, and gives null when that is a filter of another type. The
// comparison with the property guards against a chain that leads back to its owner.
Record* FilterOfType(Record* property, int type) {
    Record* f = RecFirstMember(R_VARAPP_VARDIR, property);
    return f != nullptr && f != property && f->tag == type ? f : nullptr;
}

// Whatever is not a VARCODEE is taken for a bounded filter, so a direct filter must not be passed
// here.
int EntryRelation(const Record* filter) {
    return filter->tag == T_VARCODEE ? R_VARCODEE_CODE : R_VARBORNEE_PLAGE;
}

// The entry after which a new entry numbered n goes in the chain (the front: null).
Record* PlaceOfNumber(Record* filter, int n) {
    // The chain runs from the highest number down, so standing behind entry n means taking its
    // number. With entries 3, 2, 1 and n = 2 the chain becomes 3, 2, new, 1: the new one counts as
    // 2 and the old 2 as 3. With n = 4 or 0 the result is null, the front, and the new entry gets
    // number 4.
    const int count = CountFilterEntries(filter);
    if (n < 1 || n > count) return nullptr;
    return FindFilterEntry(filter, n);
}

void SetText(Record* r, int attr, const char16_t* text) {
    RecSetString(r, attr, text != nullptr ? text : u"");
}

} // namespace

Record* GetDiscreteFilter(Record* property) {
    return FilterOfType(property, T_VARCODEE);
}

Record* GetBoundedFilter(Record* property) {
    return FilterOfType(property, T_VARBORNEE);
}

int CountFilterEntries(Record* filter) {
    if (filter == nullptr) return 0;
    int count = 0;
    ForEachMember(EntryRelation(filter), filter, [&](Record*) { ++count; });
    return count;
}

Record* FindFilterEntry(Record* filter, int n) {
    if (filter == nullptr || n < 1) return nullptr;
    const int rel = EntryRelation(filter);
    Record* e = RecLastMember(rel, filter);
    // Counts from the tail, where number 1 stands, and stops at null or on coming back to the
    // filter itself.
    for (int k = 1; e != nullptr && e != filter; ++k, e = RecPrevMember(rel, e))
        if (k == n) return e;
    return nullptr;
}

int IsValidDiscreteValueIndex(Record* property, int index) {
    // Index 0 passes even when the property has no such filter, because the count for null is 0;
    // index 1 then fails.
    return index >= 0 && index <= CountFilterEntries(GetDiscreteFilter(property)) ? 1 : 0;
}

int IsValidRangeIndex(Record* property, int index) {
    return index >= 0 && index <= CountFilterEntries(GetBoundedFilter(property)) ? 1 : 0;
}

Record* AddDiscreteValue(Record* property, int type, int n, const char16_t* name,
                         const FilterValue& value) {
    Record* filter = GetDiscreteFilter(property);
    if (filter == nullptr) filter = RecCreateVARCODEE(property);
    Record* entry = RecCreateCODEAfter(filter, PlaceOfNumber(filter, n));
    RecSetInt(entry, A_CODE_ETAT, 1);
    RecSetInt(entry, A_CODE_VISILEG, 1);
    RecSetString(entry, A_CODE_NOM, name != nullptr ? name : u"");
    // A type that is none of these three leaves the entry without a value.
    if (type == kFilterInt) RecSetInt(entry, A_CODE_VALINT, value.i);
    if (type == kFilterDouble) RecSetDouble(entry, A_CODE_VALFLOAT, value.d);
    if (type == kFilterString) SetText(entry, A_CODE_VALSTR, value.s);
    NoteFilterEntriesChanged();
    return entry;
}

Record* AddFilterValueEffect(Record* owner, Record* legend, int code, const char16_t* symbolName,
                             const char16_t* subsymbolName, const AttrListValue* value) {
    // Must come before the insertion below, so that a null legend means the default one; if there
    // is no default either, the effect joins no legend.
    if (legend == nullptr) legend = GetDefaultLegend();
    Record* effect = RecCreateEFFVAR(owner);
    RecSetInt(effect, A_EFFVAR_TYPEEFF, code);
    SetText(effect, A_EFFVAR_NOMFIG, symbolName);
    SetText(effect, A_EFFVAR_NOMSSFIG, subsymbolName);
    if (legend != nullptr) RecInsertMember(R_LEGENDE_EFFVAR, legend, effect);
    // A direct filter's effect takes its value from each object's.
    if (owner->tag == T_VARDIR || value == nullptr) return effect;
    switch (GetAttributeValueKind(code)) {
    case 1:
    // Kinds 1 and 5 share VALINT; an unsigned list value is cast to 32 signed bits, so 4294967295
    // is stored as -1.
    case 5:
        RecSetInt(effect, A_EFFVAR_VALINT,
                  value->type == AttrValueType::Unsigned ? static_cast<std::int32_t>(value->u)
                                                         : value->i);
        break;
    case 2:
        RecSetDouble(effect, A_EFFVAR_VALFLOAT, value->d);
        break;
    case FSymbol:
        RecInsertMember(R_FIGURINE_EFFVAR, LoadSymbol(value->s != nullptr ? value->s : u""),
                        effect);
        break;
    case FPatternModel:
        // The pointer comes untyped from the list, so it is joined only if it proves to be a
        // pattern-model record; otherwise the effect stays without a model.
        if (IsRecordOfType(T_TYPEMOTIF, value->p))
            RecInsertMember(R_TYPEMOTIF_EFFVAR, static_cast<Record*>(const_cast<void*>(value->p)),
                            effect);
        break;
    default:
        break;
    }
    return effect;
}

Record* AddBoundedRange(Record* property, int type, int n, const char16_t* name,
                        const FilterValue& lower, const FilterValue& upper) {
    Record* filter = GetBoundedFilter(property);
    if (filter == nullptr) filter = RecCreateVARBORNEE(property);
    Record* entry = RecCreatePLAGEAfter(filter, PlaceOfNumber(filter, n));
    RecSetInt(entry, A_PLAGE_ETAT, 1);
    RecSetInt(entry, A_PLAGE_VISILEG, 1);
    RecSetString(entry, A_PLAGE_NOM, name != nullptr ? name : u"");
    if (type == kFilterInt) {
        RecSetInt(entry, A_PLAGE_INFINT, lower.i);
        RecSetInt(entry, A_PLAGE_SUPINT, upper.i);
    } else if (type == kFilterDouble) {
        RecSetDouble(entry, A_PLAGE_INFFLOAT, lower.d);
        RecSetDouble(entry, A_PLAGE_SUPFLOAT, upper.d);
    } else if (type == kFilterString) {
        SetText(entry, A_PLAGE_INFSTR, lower.s);
        SetText(entry, A_PLAGE_SUPSTR, upper.s);
    }
    NoteFilterEntriesChanged();
    return entry;
}

// The legend is compared as passed: null is not turned into the default legend as it is when
// adding, so a caller who means the default must pass that record. If several effects match, the
// first in chain order is returned.
Record* FindFilterValueEffect(Record* entry, Record* legend, int code, const char16_t* symbolName,
                              const char16_t* subsymbolName) {
    auto text = [](const char16_t* s) {
        return s != nullptr ? std::u16string_view(s) : std::u16string_view();
    };
    const int rel = entry->tag == T_CODE ? R_CODE_EFFVAR : R_PLAGE_EFFVAR;
    Record* found = nullptr;
    ForEachMember(rel, entry, [&](Record* f) {
        if (found == nullptr && RecGetInt(f, A_EFFVAR_TYPEEFF) == code &&
            RecGetOwner(R_LEGENDE_EFFVAR, f) == legend &&
            text(RecGetString(f, A_EFFVAR_NOMFIG)) == text(symbolName) &&
            text(RecGetString(f, A_EFFVAR_NOMSSFIG)) == text(subsymbolName))
            found = f;
    });
    return found;
}

} // namespace vesk
