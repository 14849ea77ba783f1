/*
 * Turns the variable arguments of the filter add and set calls into entries, effects and values,
 * and puts effects on filter entries. DecodeFilterList runs first, with the property's value type.
 * The caller then walks the entries, and at a prefix code ReadListedEffect gathers it and the next
 * entry into a ListedEffect, which CheckListedEffect tests and PutListedEffect stores. The listed
 * field of an effect points into the decoded list, so the list must outlive the effect.
 */
#include "attributes/filters/filter_lists.h"

#include <array>

#include "graph/graphic_status_chain.h"
#include "graph/open/predefined.h"
#include "graph/open/symbols_default.h"
#include "store/attribute_codes.h"
#include "store/object_state.h"
#include "store/record_attribute.h"
#include "store/store.h"
#include "vesk/codes.h"
#include "vesk/errors.h"

namespace vesk {
namespace {

const AttrCodeSet& ListCodes() {
    static const AttrCodeSet set = [] {
        AttrCodeSet s;
        s.set();
        // In these lists 1165 is the entry's state, not a coordinate.
        s.reset(kFilterStateCode - kFirstAttrCode);
        return s;
    }();
    return set;
}

AttrForm ValueForm(int valueType) {
    switch (valueType) {
    case kFilterInt:
        return AttrForm::INT;
    case kFilterDouble:
        return AttrForm::DOUBLE;
    default:
        return AttrForm::STRING;
    }
}

// An unsigned value wraps into the signed range: 4294967295 becomes -1.
std::int32_t IntOf(const AttrListValue& v) {
    return v.type == AttrValueType::Unsigned ? static_cast<std::int32_t>(v.u) : v.i;
}

} // namespace

AttrList DecodeFilterList(va_list args, int valueType) {
    // Value and bound codes are read in the property's own type, so for a double property 1060
    // takes a double from args; a wrong type would misread that argument. The state code, which
    // ListCodes takes out, comes back here as a plain integer.
    const AttrForm form = ValueForm(valueType);
    const std::array<AttrExtraCode, 4> extra{{{kFilterValueCode, form},
                                              {kFilterLowerCode, form},
                                              {kFilterUpperCode, form},
                                              {kFilterStateCode, AttrForm::INT}}};
    AttrDecodeRules rules;
    rules.accepted = &ListCodes();
    rules.extra = extra;
    rules.valueType = valueType;
    return DecodeAttrListArgs(args, rules);
}

bool IsEffectPrefix(int code) {
    return code == FGraphicEffect || code == FSubGraphicEffect || code == FLegendGraphicEffect ||
           code == FLegendSubGraphicEffect;
}

ListedEffect ReadListedEffect(std::span<const AttrEntry> entries, std::size_t& i) {
    ListedEffect out;
    const AttrEntry& prefix = entries[i++];
    // k walks the prefix's values in the order legend, symbol, subsymbol, as far as the prefix
    // carries them. For FLegendSubGraphicEffect they sit at 0, 1 and 2; for FSubGraphicEffect the
    // two names sit at 0 and 1.
    int k = 0;
    out.legendGiven = prefix.code == FLegendGraphicEffect || prefix.code == FLegendSubGraphicEffect;
    if (out.legendGiven) out.legend = static_cast<Record*>(const_cast<void*>(prefix.values[k++].p));
    if (prefix.code == FSubGraphicEffect || prefix.code == FLegendSubGraphicEffect) {
        out.symbolName = prefix.values[k++].s;
        out.subsymbolName = prefix.values[k++].s;
    }
    // A prefix that ends the list gives an effect with code 0.
    if (i >= entries.size()) return out;
    const AttrEntry& e = entries[i++];
    out.code = e.code;
    if (!e.accepted || e.count == 0) return out;
    out.listed = &e.values[0];
    switch (GetAttributeValueKind(e.code)) {
    case 1:
    case 5:
        out.value.i = IntOf(e.values[0]);
        break;
    case 2:
        out.value.d = e.values[0].d;
        break;
    case FSymbol:
        out.value.symbolName = e.values[0].s;
        break;
    case FPatternModel:
        out.value.patternModel = static_cast<Record*>(const_cast<void*>(e.values[0].p));
        break;
    default:
        break;
    }
    return out;
}

bool CheckListedEffect(CallFrame& f, const ListedEffect& effect) {
    const int kind = GetAttributeValueKind(effect.code);
    // A subsymbol name goes only with the kinds 1, 2 and 5; an empty name counts as none.
    const bool subsymbol = effect.subsymbolName != nullptr && *effect.subsymbolName != 0;
    bool ok = kind != 0 && (!subsymbol || kind == 1 || kind == 2 || kind == 5);
    ok = f.Check(ok, FERR_NO_SUCH_ATTRIBUTE_SETTING) && ok;
    if (effect.legendGiven) {
        const bool legend = IsRecordOfType(T_LEGENDE, effect.legend);
        // The repeated legend makes the result false even where Check lets the failure pass; the
        // model test below does the same.
        ok = f.Check(legend, FERR_NO_SUCH_LEGEND) && legend && ok;
    }
    if (kind == FPatternModel) {
        const bool model = IsRecordOfType(T_TYPEMOTIF, effect.value.patternModel) &&
                           !IsObjectAbsent(effect.value.patternModel);
        ok = f.Check(model, FERR_NO_SUCH_PATTERN_MODEL) && model && ok;
    }
    return ok;
}

void PutListedEffect(Record* entry, const ListedEffect& effect) {
    const int kind = GetAttributeValueKind(effect.code);
    if (kind == FPatternModel) {
        if (!IsRecordOfType(T_TYPEMOTIF, effect.value.patternModel)) return;
        AddFilterValueEffect(entry, effect.legend, effect.code, effect.symbolName,
                             effect.subsymbolName, effect.listed);
        return;
    }
    // The default legend is put in before the search, so a setting without a legend finds the
    // effect that an earlier one stored under the default.
    Record* legend = effect.legend != nullptr ? effect.legend : GetDefaultLegend();
    Record* existing =
        FindFilterValueEffect(entry, legend, effect.code, effect.symbolName, effect.subsymbolName);
    if (existing == nullptr) {
        AddFilterValueEffect(entry, legend, effect.code, effect.symbolName, effect.subsymbolName,
                             effect.listed);
        return;
    }
    if (kind == FSymbol) {
        Record* symbol =
            LoadSymbol(effect.value.symbolName != nullptr ? effect.value.symbolName : u"");
        Record* old = RecGetOwner(R_FIGURINE_EFFVAR, existing);
        // A null symbol leaves the effect as it was. Otherwise the effect leaves its old symbol
        // before it joins the new one.
        if (symbol == nullptr || symbol == old) return;
        if (old != nullptr) RecRemoveMember(R_FIGURINE_EFFVAR, old, existing);
        RecInsertMember(R_FIGURINE_EFFVAR, symbol, existing);
        return;
    }
    // Both fields are written and the one that the kind does not use is zeroed: 2.5 for kind 2
    // stores 0 and 2.5.
    RecSetInt(existing, A_EFFVAR_VALINT, kind == 2 ? 0 : effect.value.i);
    RecSetDouble(existing, A_EFFVAR_VALFLOAT, kind == 2 ? effect.value.d : 0);
}

// Fills just the field of the given type, so the result must be compared or stored with that same
// type.
FilterValue ListedValue(const AttrListValue& v, int valueType) {
    FilterValue out;
    if (valueType == kFilterInt) out.i = IntOf(v);
    if (valueType == kFilterDouble) out.d = v.d;
    if (valueType == kFilterString) out.s = v.s;
    return out;
}

} // namespace vesk
