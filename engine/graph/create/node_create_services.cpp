// Stand-ins for the attribute and display services that creation needs: the attribute
// notification, passing display attributes on, hiding new graphics.
#include <algorithm>
#include <array>

#include "graph/create/node_create.h"

#include "graph/graphic_effect.h"
#include "graph/graphic_status.h"
#include "graph/graphic_status_chain.h"
#include "graph/object_record.h"
#include "graph/query/propagate.h"
#include "store/constructors.h"
#include "store/destructors.h"
#include "store/event.h"
#include "store/object_state.h"
#include "store/store.h"
#include "vesk/codes.h"

namespace vesk {
namespace {

constexpr int kAttributeNotification = 133;

// Codes that carry values but give no attribute event.
constexpr std::array kSilentCodes = {1026, 1027, 1028, 1029, 1032, 1033,
                                     1040, 1041, 1051, 1140, 1167};

// Finds the net that an attribute event is posted to. A net is its own target, a subnet reaches
// its net directly, and other objects go through their common record. Null when an object has no
// common record.
Record* NotificationTarget(Record* object) {
    if (object->tag == T_RESEAU) return object;
    if (object->tag == T_SOUSRESEAU) return RecGetOwner(R_RESEAU_SOUSRESEAU, object);
    Record* common = GetObjectCommonRecord(object);
    return common != nullptr ? RecGetOwner(R_RESEAU_OBJAPP, common) : nullptr;
}

// Only the pointer case leaves the switch, so the return below it also serves a type that no case
// names. An unsigned value is passed as a signed one, so 4294967295 arrives as -1.
FEventParameter ValueOf(const AttrListValue& v) {
    switch (v.type) {
    case AttrValueType::Int:
        return EventInt(v.i);
    case AttrValueType::Unsigned:
        return EventInt(static_cast<std::int32_t>(v.u));
    case AttrValueType::Double:
        return EventDouble(v.d);
    case AttrValueType::String:
        return EventString(v.s);
    case AttrValueType::Pointer:
        break;
    }
    return EventObject(const_cast<void*>(v.p));
}

// Only a link has patterns; for another object this does nothing. The callback gets the common
// record of each pattern, because the graphics hang there.
template <class Fn> void ForEachPatternOf(Record* common, Fn fn) {
    Record* link = GetObjectSpecificRecord(common);
    if (link == nullptr || link->tag != T_ARC) return;
    ForEachMember(R_ARC_MOTIF, link, [&](Record* pattern) {
        if (Record* pc = GetObjectCommonRecord(pattern)) fn(pc);
    });
}

// Hiding turns displayed or modified into hidden, and new into hidden off screen. Showing undoes
// this: hidden off screen becomes new, hidden becomes modified. So a displayed graphic that is
// hidden and shown again ends as modified, not displayed.
void SetGraphicsStatus(Record* common, bool visible) {
    ForEachMember(R_OBJAPP_OBJGRAPH, common, [&](Record* g) {
        const int status = RecGetInt(g, A_OBJGRAPH_STATUT);
        // An obsolete graphic keeps its status, or showing and hiding could bring it back.
        if (status == kGraphicObsolete) return;
        if (!visible) {
            // A graphic already on screen stays to be erased; one never drawn simply hides.
            const bool onScreen = status == kGraphicDisplayed || status == kGraphicModified ||
                                  status == kGraphicHidden;
            RecSetInt(g, A_OBJGRAPH_STATUT, onScreen ? kGraphicHidden : kGraphicHiddenOffScreen);
        } else if (status == kGraphicHiddenOffScreen) {
            RecSetInt(g, A_OBJGRAPH_STATUT, kGraphicNew);
        } else if (status == kGraphicHidden) {
            RecSetInt(g, A_OBJGRAPH_STATUT, kGraphicModified);
        }
    });
}

} // namespace

// Posts one event for each accepted entry that has a value and no silent code, in list order. Call
// it once the object hangs on its net, since the target is found through the owner.
void PostCreationAttributeEvents(Record* object, const AttrList& list) {
    if (!IsEventClassEnabled(kAttributeNotification)) return;
    Record* target = NotificationTarget(object);
    for (const AttrEntry& e : list.entries) {
        if (!e.accepted || e.count == 0) continue;
        if (std::ranges::find(kSilentCodes, e.code) != kSilentCodes.end()) continue;
        // Only the first value of an entry travels in the event, even when the entry holds more.
        const FEventParameter params[] = {EventMarker(), EventObject(object), EventInt(e.code),
                                          ValueOf(e.values[0])};
        PostEngineEvent(target, kAttributeNotification, params);
    }
}

void SetNewObjectGraphicsVisible(Record* common, bool visible) {
    SetGraphicsStatus(common, visible);
    ForEachPatternOf(common, [&](Record* pc) { SetGraphicsStatus(pc, visible); });
    // Flags hang on the object through relation 21, their poles on the flags.
    ForEachMember(R_OBJAPP_OBJAPP, common, [&](Record* dependant) {
        // The return skips this one dependant; the walk goes on with the next.
        if (RecGetInt(dependant, A_OBJAPP_TYPEAPP) != T_DRAPEAU) return;
        SetGraphicsStatus(dependant, visible);
        // Poles are members of the flag's specific record, while its graphics belong to the common
        // one, so both records are needed.
        Record* flag = GetObjectSpecificRecord(dependant);
        if (flag == nullptr) return;
        ForEachMember(R_DRAPEAU_HAMPE, flag, [&](Record* pole) {
            if (Record* poleCommon = GetObjectCommonRecord(pole))
                SetGraphicsStatus(poleCommon, visible);
        });
    });
}

// Any code other than the first three is taken as priority, so callers must pass only the four
// display codes.
void ApplyObjectDisplayAttribute(Record* common, int code, int value) {
    switch (code) {
    case FVisibility:
        // Visibility alone is compared first, and an unchanged value is not propagated.
        if (RecGetInt(common, A_OBJAPP_VISIB) != value) PropagateVisibility(common, value);
        return;
    case FDetectability:
        PropagateDetectability(common, value);
        return;
    case FHighlighting:
        PropagateHighlighting(common, value);
        return;
    default:
        PropagatePriority(common, value);
        return;
    }
}

// The type of the first value picks the kind of effect: a double is stored as a double, anything
// else is read as an integer. False means that the entry was rejected or empty and nothing was
// set.
bool ApplyGraphicEffectEntry(Record* common, const AttrEntry& entry) {
    if (!entry.accepted || entry.count == 0) return false;
    EffectValue value;
    if (entry.values[0].type == AttrValueType::Double) {
        value.d = entry.values[0].d;
        SetObjectGraphicEffect(common, entry.code, kEffectDouble, value);
    } else {
        value.i = entry.values[0].i;
        SetObjectGraphicEffect(common, entry.code, kEffectInt, value);
    }
    return true;
}

// A code that is neither selectability nor mobility sets the resizable bit, so callers must filter
// codes first.
void ApplyStateBitEntry(Record* common, int code, int value) {
    if (code == FSelectability)
        SetSelectable(common, value);
    else if (code == FMobility)
        SetMovable(common, value);
    else
        SetResizable(common, value);
    SetOwnAttributeEntry(common, code, value);
}

// True means that the code belongs to this function, not that a value was set: a rejected line
// colour still gives true. The display and arrow cases read the first value without testing the
// entry, so the caller passes accepted entries that have one.
bool ApplyLineObjectEntry(Record* common, Record* specific, int arrowAttr, const AttrEntry& e) {
    switch (e.code) {
    case FLineColor:
    case FLineStyle:
    case FFillColor:
    case FFillStyle:
    case FHatchIndex:
    case FLineWidth:
        ApplyGraphicEffectEntry(common, e);
        return true;
    case FDetectability:
    case FVisibility:
    case FHighlighting:
    case FPriority:
        ApplyObjectDisplayAttribute(common, e.code, e.values[0].i);
        SetOwnAttributeEntry(common, e.code, e.values[0].i);
        return true;
    case FArrowMode:
        RecSetInt(specific, arrowAttr, e.values[0].i);
        return true;
    default:
        return false;
    }
}

} // namespace vesk
