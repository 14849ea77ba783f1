/*
 * Stores a display state in an object's common record and carries it down to what hangs on the
 * object. Detectability, highlighting and priority recurse and stop at a dependant that has its
 * own entry for the code, where -1 stands for no entry. Visibility asks no dependant for an own
 * value: it writes the record, then the patterns of a link, and then shows or hides graphics in a
 * recursive walk.
 */
#include "graph/query/propagate.h"

#include "graph/delete/delete_services.h"
#include "graph/graphic_status.h"
#include "graph/graphic_status_chain.h"
#include "graph/object_record.h"
#include "graph/query/object_sets.h"
#include "store/store.h"
#include "vesk/codes.h"

namespace vesk {
namespace {

// A port is not among these types, so the passing on to ports ends at the port.
bool CarriesPorts(const Record* common) {
    const int type = RecGetInt(common, A_OBJAPP_TYPEAPP);
    return type == T_NOEUD || type == T_ARC || type == T_DRAPEAU || type == T_HABILLAGE;
}

template <class Fn> void ForEachChildOfType(Record* common, int type, Fn fn) {
    ForEachMember(R_OBJAPP_OBJAPP, common, [&](Record* child) {
        if (RecGetInt(child, A_OBJAPP_TYPEAPP) == type) fn(child);
    });
}

// Does nothing unless the object is a link; patterns without a common record are skipped.
template <class Fn> void ForEachPattern(Record* common, Fn fn) {
    Record* link = GetObjectSpecificRecord(common);
    if (link == nullptr || link->tag != T_ARC) return;
    ForEachMember(R_ARC_MOTIF, link, [&](Record* pattern) {
        if (Record* pc = GetObjectCommonRecord(pattern)) fn(pc);
    });
}

// The entry of the code: own (no filter effect owns it) or set by a filter effect.
int AttributeEntryValue(Record* common, int code, bool fromFilter) {
    for (Record* e = RecFirstMember(R_OBJAPP_EFFOBJAPP, common); e != nullptr && e != common;
         e = RecNextMember(R_OBJAPP_EFFOBJAPP, e)) {
        if (RecGetInt(e, A_EFFOBJAPP_TYPEEFF) != code) continue;
        // The first entry that matches both code and origin decides. A stored value of -1 reads
        // the same as no entry.
        if ((RecGetOwner(R_EFFVAR_EFFOBJAPP, e) != nullptr) == fromFilter)
            return RecGetInt(e, A_EFFOBJAPP_VAL);
    }
    return -1;
}

// The graphics of the object and, recursively, of its flags with their poles, its ports, the
// nodes placed on a link and a link's patterns.
void SetGraphicsVisibleWithDependants(Record* common, int visible) {
    // Hiding is unconditional, while showing needs IsElementDisplayable. The walk goes on to the
    // children even when this object stays hidden, and each child is tested for itself.
    if (visible != 1 || IsElementDisplayable(common)) SetObjectGraphicsVisible(common, visible);
    const int type = RecGetInt(common, A_OBJAPP_TYPEAPP);
    ForEachMember(R_OBJAPP_OBJAPP, common, [&](Record* child) {
        const int childType = RecGetInt(child, A_OBJAPP_TYPEAPP);
        if (childType == T_DRAPEAU || childType == T_POINTOBJET ||
            (type == T_ARC && childType == T_NOEUD))
            SetGraphicsVisibleWithDependants(child, visible);
    });
    Record* specific = GetObjectSpecificRecord(common);
    if (specific != nullptr && specific->tag == T_DRAPEAU)
        ForEachMember(R_DRAPEAU_HAMPE, specific, [&](Record* pole) {
            if (Record* pc = GetObjectCommonRecord(pole)) SetObjectGraphicsVisible(pc, visible);
        });
    ForEachPattern(common, [&](Record* pc) { SetObjectGraphicsVisible(pc, visible); });
}

} // namespace

int GetOwnAttributeValue(Record* common, int code) {
    return AttributeEntryValue(common, code, false);
}

int GetEffectAttributeValue(Record* common, int code) {
    return AttributeEntryValue(common, code, true);
}

void PropagateDetectability(Record* common, int value) {
    RecSetInt(common, A_OBJAPP_DETEC, value);
    if (!CarriesPorts(common)) return;
    ForEachChildOfType(common, T_POINTOBJET, [&](Record* port) {
        if (GetOwnAttributeValue(port, FDetectability) == -1) PropagateDetectability(port, value);
    });
}

void PropagateHighlighting(Record* common, int value) {
    RecSetInt(common, A_OBJAPP_EVID, value);
    ForEachMember(R_OBJAPP_OBJGRAPH, common, [](Record* g) {
        // A graphic in any other status keeps it; only a displayed one becomes modified.
        if (RecGetInt(g, A_OBJGRAPH_STATUT) == kGraphicDisplayed)
            RecSetInt(g, A_OBJGRAPH_STATUT, kGraphicModified);
    });
    ForEachPattern(common, [&](Record* pc) {
        if (GetOwnAttributeValue(pc, FHighlighting) == -1) PropagateHighlighting(pc, value);
    });
    if (!CarriesPorts(common)) return;
    ForEachChildOfType(common, T_POINTOBJET, [&](Record* port) {
        if (GetOwnAttributeValue(port, FHighlighting) == -1) PropagateHighlighting(port, value);
    });
}

void PropagatePriority(Record* common, int value) {
    RecSetInt(common, A_OBJAPP_PRIOR, value);
    // What hangs on an object is drawn after it.
    ForEachPattern(common, [&](Record* pc) {
        // A link set to 3 gives 4 to each pattern, and below to each port, that has no priority of
        // its own.
        if (GetOwnAttributeValue(pc, FPriority) == -1) PropagatePriority(pc, value + 1);
    });
    if (!CarriesPorts(common)) return;
    ForEachChildOfType(common, T_POINTOBJET, [&](Record* port) {
        if (GetOwnAttributeValue(port, FPriority) == -1) PropagatePriority(port, value + 1);
    });
}

void PropagateVisibility(Record* common, int value) {
    RecSetInt(common, A_OBJAPP_VISIB, value);
    ForEachPattern(common, [&](Record* pc) { RecSetInt(pc, A_OBJAPP_VISIB, value); });
    // Comes after the stores above, because IsElementDisplayable depends on the object's
    // visibility and would otherwise judge by the old value.
    SetGraphicsVisibleWithDependants(common, value);
}

} // namespace vesk
