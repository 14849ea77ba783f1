// Switching a property's effects on and off without touching the values: the effects of its
// enabled entries whose legend is active.
#include "attributes/filters/filter_effects.h"
#include "attributes/filters/filter_side.h"
#include "attributes/properties/properties.h"
#include "graph/graphic_status_chain.h"
#include "store/event_cascades.h"
#include "store/store.h"

namespace vesk {
namespace {

// Leads from a property's filter to the effects it holds and activates or deactivates the ones
// that show. The filter's tag decides where they hang: straight on a direct filter, or on the
// entries of a discrete or bounded one, where only entries in state 1 count. The kind check reads
// the same relations to see whether anything has been entered yet.
bool Shown(Record* effect) {
    // An effect without a legend belongs to the default legend, which is always active.
    Record* legend = RecGetOwner(R_LEGENDE_EFFVAR, effect);
    return legend == nullptr || RecGetInt(legend, A_LEGENDE_ETAT) == 1;
}

template <class Fn> void ForEachShownEffect(Record* property, Fn fn) {
    auto effectsOf = [&](int rel, Record* entry) {
        // The effects are collected first, so fn does not run inside a walk of the relation it may
        // change.
        for (Record* f : CollectMembers(rel, entry))
            if (Shown(f)) fn(f);
    };
    Record* filter = GetPropertyFilter(property);
    if (filter == nullptr) return;
    switch (filter->tag) {
    case T_VARDIR:
        effectsOf(R_VARDIR_EFFVAR, filter);
        break;
    case T_VARCODEE:
        ForEachMember(R_VARCODEE_CODE, filter, [&](Record* c) {
            if (RecGetInt(c, A_CODE_ETAT) == 1) effectsOf(R_CODE_EFFVAR, c);
        });
        break;
    case T_VARBORNEE:
        ForEachMember(R_VARBORNEE_PLAGE, filter, [&](Record* r) {
            if (RecGetInt(r, A_PLAGE_ETAT) == 1) effectsOf(R_PLAGE_EFFVAR, r);
        });
        break;
    default:
        break;
    }
}

} // namespace

void ActivatePropertyEffects(Record* property) {
    ForEachShownEffect(property, [](Record* f) { ActivateFilterEffect(f); });
}

void WithdrawPropertyEffects(Record* property) {
    // The state is cleared here, whereas ActivatePropertyEffects leaves setting it to its caller.
    RecSetInt(property, A_VARAPP_ETAT, 0);
    ForEachShownEffect(property, [](Record* f) { DeactivateFilterEffect(f); });
}

bool CanChangePropertyKind(Record* property) {
    // A single value on an object is enough to fix the kind, whatever the filter holds.
    if (FirstMemberOrNull(R_VARAPP_VALVAR, property) != nullptr) return false;
    Record* filter = GetPropertyFilter(property);
    if (filter == nullptr) return true;
    switch (filter->tag) {
    case T_VARCODEE:
        return FirstMemberOrNull(R_VARCODEE_CODE, filter) == nullptr;
    case T_VARBORNEE:
        return FirstMemberOrNull(R_VARBORNEE_PLAGE, filter) == nullptr;
    default:
        return FirstMemberOrNull(R_VARDIR_EFFVAR, filter) == nullptr;
    }
}

} // namespace vesk
