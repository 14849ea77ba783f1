#include "attributes/legends/legends.h"

#include "attributes/filters/filter_effects.h"
#include "attributes/filters/filter_family.h"
#include "graph/context_services.h"
#include "graph/graphic_status_chain.h"
#include "graph/open/predefined.h"
#include "store/destructors.h"
#include "store/store.h"

namespace vesk {
namespace {

Record* current = nullptr;

// An effect switches with its legend only while its entry and property are both enabled;
// otherwise the enable exports put it on later.
bool EffectSwitches(Record* effect) {
    // The three owner relations share their links: the owner's type tells which it is.
    Record* owner = RecGetOwner(R_CODE_EFFVAR, effect);
    if (owner == nullptr) return false;
    Record* property = nullptr;
    bool enabled = true;
    switch (owner->tag) {
    case T_CODE:
        enabled = RecGetInt(owner, A_CODE_ETAT) == 1;
        property = RecGetOwner(R_VARAPP_VARCODEE, RecGetOwner(R_VARCODEE_CODE, owner));
        break;
    case T_PLAGE:
        enabled = RecGetInt(owner, A_PLAGE_ETAT) == 1;
        property = RecGetOwner(R_VARAPP_VARBORNEE, RecGetOwner(R_VARBORNEE_PLAGE, owner));
        break;
    case T_VARDIR:
        property = RecGetOwner(R_VARAPP_VARDIR, owner);
        break;
    default:
        return false;
    }
    return enabled && property != nullptr && IsPropertyEnabled(property);
}

// The legend's effects in its list order; taken aside as switching may touch other chains.
template <class Fn> void ForEachSwitchingEffect(Record* legend, Fn fn) {
    for (Record* effect : CollectMembers(R_LEGENDE_EFFVAR, legend))
        if (EffectSwitches(effect)) fn(effect);
}

} // namespace

bool IsUserLegend(const void* handle) {
    return IsRecordOfType(T_LEGENDE, handle) && handle != GetDefaultLegend();
}

Record* GetCurrentLegendRecord() {
    return current;
}

void ResetCurrentLegend() {
    current = nullptr;
}

void SwitchCurrentLegend(Record* legend) {
    if (current != nullptr) {
        RecSetInt(current, A_LEGENDE_ETAT, 0);
        ForEachSwitchingEffect(current, DeactivateFilterEffect);
    }
    current = legend;
    if (legend != nullptr) {
        RecSetInt(legend, A_LEGENDE_ETAT, 1);
        ForEachSwitchingEffect(legend, ActivateFilterEffect);
    }
}

void DeleteLegend(Record* legend) {
    // Walked from the head again each time, as each deletion leaves the chain.
    for (Record* effect = FirstMemberOrNull(R_LEGENDE_EFFVAR, legend); effect != nullptr;
         effect = FirstMemberOrNull(R_LEGENDE_EFFVAR, legend))
        DeleteFilterEffect(effect);
    if (legend == current) current = nullptr;
    RecDeleteLEGENDE(legend);
}

} // namespace vesk
