/*
 * Adds value entries to a property's discrete filter and adds effects to an entry or a direct
 * filter. AddDiscreteValue makes the filter when the property has none, places the entry by its
 * number, then marks the lookup indexes as out of date. AddFilterValueEffect stores the code and
 * names, ties the effect to a legend, and keeps its value as a field or as a relation to another
 * record.
 */
#include <string>

#include "attributes/filter_entries.h"
#include "graph/delete/delete_services.h"
#include "graph/open/predefined.h"
#include "graph/open/symbols_default.h"
#include "store/attribute_codes.h"
#include "store/constructors.h"
#include "store/destructors.h"
#include "store/record_attribute.h"
#include "store/store.h"
#include "vesk/codes.h"

namespace vesk {

Record* AddDiscreteValue(Record* property, int type, int n, const char16_t* name,
                         const FilterValue& value) {
    Record* filter = GetDiscreteFilter(property);
    if (filter == nullptr) filter = RecCreateVARCODEE(property);
    // A number outside 1 to the count puts the entry at the front of the chain, where it becomes
    // the highest number.
    Record* entry = RecCreateCODEAfter(
        filter, n >= 1 && n <= CountFilterEntries(filter) ? FindFilterEntry(filter, n) : nullptr);
    RecSetInt(entry, A_CODE_ETAT, 1);
    RecSetInt(entry, A_CODE_VISILEG, 1);
    RecSetString(entry, A_CODE_NOM, name != nullptr ? name : u"");
    if (type == kFilterInt) RecSetInt(entry, A_CODE_VALINT, value.i);
    if (type == kFilterDouble) RecSetDouble(entry, A_CODE_VALFLOAT, value.d);
    if (type == kFilterString) RecSetString(entry, A_CODE_VALSTR, std::u16string(value.s).c_str());
    NoteFilterEntriesChanged();
    return entry;
}

Record* AddFilterValueEffect(Record* owner, Record* legend, int code, const char16_t* symbolName,
                             const char16_t* subsymbolName, const FilterEffectValue& value) {
    // An effect given without a legend goes to the default one. If there is none either, it hangs
    // on no legend.
    if (legend == nullptr) legend = GetDefaultLegend();
    Record* effect = RecCreateEFFVAR(owner);
    RecSetInt(effect, A_EFFVAR_TYPEEFF, code);
    RecSetString(effect, A_EFFVAR_NOMFIG, symbolName != nullptr ? symbolName : u"");
    RecSetString(effect, A_EFFVAR_NOMSSFIG, subsymbolName != nullptr ? subsymbolName : u"");
    if (legend != nullptr) RecInsertMember(R_LEGENDE_EFFVAR, legend, effect);
    // An effect of a direct filter gets no value here, so it returns before the value is looked
    // at.
    if (owner->tag == T_VARDIR) return effect;
    // The kinds 1 and 5 are kept as an integer and 2 as a double. A symbol or a pattern model is
    // no field: the effect joins that record's own chain of effects. Other kinds store nothing.
    switch (GetAttributeValueKind(code)) {
    case 1:
    case 5:
        RecSetInt(effect, A_EFFVAR_VALINT, value.i);
        break;
    case 2:
        RecSetDouble(effect, A_EFFVAR_VALFLOAT, value.d);
        break;
    case FSymbol:
        RecInsertMember(R_FIGURINE_EFFVAR,
                        LoadSymbol(value.symbolName != nullptr ? value.symbolName : u""), effect);
        break;
    case FPatternModel:
        if (value.patternModel != nullptr)
            RecInsertMember(R_TYPEMOTIF_EFFVAR, value.patternModel, effect);
        break;
    default:
        break;
    }
    return effect;
}

} // namespace vesk
