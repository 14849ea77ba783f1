/*
 * Finds the filter and the entries behind a property and keeps the objects in step when entries
 * change. A FilterFamily supplies the error codes, the relation and the fields, so that one body
 * serves both kinds of filter. An export passes the property through CheckFilterProperty, then may
 * pick an entry with CheckEntryNumber. Around a change of entries the caller takes SelectionsOf
 * before and calls Reselect after; SetEntryEnabled needs neither.
 */
#include "attributes/filters/filter_family.h"

#include <algorithm>

#include "attributes/filters/filter_effects.h"
#include "graph/graphic_status_chain.h"
#include "store/object_state.h"
#include "store/store.h"
#include "vesk/codes.h"
#include "vesk/errors.h"

namespace vesk {

const FilterFamily& DiscreteFamily() {
    // The initializers are positional and must keep the order of FilterFamily's fields.
    static const FilterFamily family{F_DISCRETE,
                                     FERR_NOT_DISCRETE_PROPERTY,
                                     FERR_DISCRETE_FILTER_NUMBER,
                                     T_VARCODEE,
                                     R_VARCODEE_CODE,
                                     A_CODE_ETAT,
                                     A_CODE_NOM,
                                     A_CODE_LIBELLE,
                                     A_CODE_VISILEG};
    return family;
}

const FilterFamily& BoundedFamily() {
    static const FilterFamily family{
        F_BOUNDED,   FERR_NOT_BOUNDED_PROPERTY, FERR_BOUNDED_FILTER_NUMBER,
        T_VARBORNEE, R_VARBORNEE_PLAGE,         A_PLAGE_ETAT,
        A_PLAGE_NOM, A_PLAGE_LIBELLE,           A_PLAGE_VISILEG};
    return family;
}

Record* CheckFilterProperty(CallFrame& f, void* property, const FilterFamily& family) {
    if (!f.CheckRecord(T_VARAPP, property, FERR_NO_SUCH_PROPERTY)) return nullptr;
    // Tested apart from CheckRecord, so that a bad property gives null even where the check lets
    // it pass; !ofKind below does the same.
    if (!IsRecordOfType(T_VARAPP, property) || IsObjectAbsent(property)) return nullptr;
    Record* p = static_cast<Record*>(property);
    const bool ofKind = RecGetInt(p, A_VARAPP_MODEVAR) == family.mode;
    if (!f.Check(ofKind, family.kindError) || !ofKind) return nullptr;
    return p;
}

Record* FilterOfFamily(Record* property, const FilterFamily& family) {
    Record* filter = RecFirstMember(R_VARAPP_VARDIR, property);
    // The chain can lead back to its owner, hence the test against the property. A filter of the
    // other family gives null too.
    return filter != nullptr && filter != property && filter->tag == family.filterType ? filter
                                                                                       : nullptr;
}

bool CheckEntryNumber(CallFrame& f, Record* property, const FilterFamily& family, int n,
                      Record*& entry) {
    entry = nullptr;
    Record* filter = FilterOfFamily(property, family);
    // Numbers run from the last member backwards: in a chain A, B, C number 1 is C and 3 is A. The
    // walk goes on past n because the check needs the whole count, which is 0 without a filter.
    int count = 0;
    if (filter != nullptr)
        for (Record* e = RecLastMember(family.entryRelation, filter); e != nullptr && e != filter;
             e = RecPrevMember(family.entryRelation, e))
            if (++count == n) entry = e;
    return f.Check(n >= 0 && n <= count, family.numberError);
}

int PropertyValueType(const Record* property) {
    return RecGetInt(property, A_VARAPP_TYPEVAR);
}

bool IsPropertyEnabled(const Record* property) {
    return RecGetInt(property, A_VARAPP_ETAT) == 1;
}

std::vector<ValueSelection> SelectionsOf(Record* property) {
    std::vector<ValueSelection> out;
    ForEachMember(R_VARAPP_VALVAR, property, [&](Record* v) {
        out.push_back({v, FindSelectedFilterEntry(property, v)});
    });
    return out;
}

void Reselect(Record* property, const std::vector<ValueSelection>& before,
              const std::vector<Record*>& touched) {
    auto isTouched = [&](Record* e) {
        return e != nullptr && std::ranges::find(touched, e) != touched.end();
    };
    const bool active = IsPropertyEnabled(property);
    for (const ValueSelection& s : before) {
        Record* now = FindSelectedFilterEntry(property, s.value);
        // A value that selected nothing and still does is skipped as well. An unchanged but
        // touched entry goes on, to be withdrawn and applied again in its new state.
        if (now == s.entry && !isTouched(now)) continue;
        Record* common = RecGetOwner(R_OBJAPP_VALVAR, s.value);
        if (common == nullptr || IsBeingDeleted(common)) continue;
        // The old entry is still used here, so no entry held in before may be deleted ahead of
        // this call.
        if (s.entry != nullptr) WithdrawFilterEntryFromObject(s.entry, common);
        if (now != nullptr) ApplyFilterEntryToObject(now, common, active);
    }
}

void SetEntryEnabled(Record* property, Record* entry, const FilterFamily& family, bool enabled) {
    if ((RecGetInt(entry, family.etat) == 1) == enabled) return;
    RecSetInt(entry, family.etat, enabled ? 1 : 0);
    if (!IsPropertyEnabled(property)) return;
    for (Record* effect : CollectMembers(EffectRelationOf(entry), entry)) {
        Record* legend = RecGetOwner(R_LEGENDE_EFFVAR, effect);
        // Effects of a legend that is not on are left out; an effect without a legend is switched.
        if (legend != nullptr && RecGetInt(legend, A_LEGENDE_ETAT) != 1) continue;
        if (enabled)
            ActivateFilterEffect(effect);
        else
            DeactivateFilterEffect(effect);
    }
}

} // namespace vesk
