// FClearContext.
#include "graph/delete/clear_context.h"

#include <vector>

#include "attributes/legends/legends.h"
#include "graph/context_services.h"
#include "graph/delete/delete_cascades.h"
#include "graph/graphic_status.h"
#include "graph/graphic_status_chain.h"
#include "graph/open/predefined.h"
#include "graph/query/dissolve_group.h"
#include "store/call_frame.h"
#include "store/constructors.h"
#include "store/destructors.h"
#include "store/event.h"
#include "store/event_cascades.h"
#include "store/object_state.h"
#include "store/store.h"
#include "vesk/codes.h"
#include "vesk/vesk.h"

namespace vesk {
namespace {

// The live records of a type, collected first: deleting one may take others with it.
std::vector<Record*> RecordsOfType(int type) {
    std::vector<Record*> out;
    Record* head = RecTypeHead(type);
    // The walk ends at null or on coming back to the head, so a type without records gives an
    // empty list.
    for (Record* r = RecFirstOfType(type); r != nullptr && r != head; r = RecNextOfType(type, r))
        out.push_back(r);
    return out;
}

// Tells whether the label already carries an effect of this kind, in which case the property's
// effect must not be copied over it.
bool HasEffectOnLabel(Record* label, int code) {
    Record* e = RecFirstMember(R_TEXTEGRAPH_EFFTEXTEGRAPH, label);
    for (; e != nullptr && e != label; e = RecNextMember(R_TEXTEGRAPH_EFFTEXTEGRAPH, e))
        if (RecGetInt(e, A_EFFTEXTEGRAPH_TYPEEFF) == code) return true;
    return false;
}

// The label keeps the property's label effects, so that it is erased as it was drawn.
void MarkLabelForErasing(Record* property, Record* label) {
    // Only a displayed graphic moves to modified; one in another status keeps it.
    if (Record* graphic = RecGetOwner(R_OBJGRAPH_TEXTEGRAPH, label))
        if (RecGetInt(graphic, A_OBJGRAPH_STATUT) == kGraphicDisplayed)
            RecSetAttribute(graphic, A_OBJGRAPH_STATUT, kGraphicModified);
    RecSetAttribute(label, A_TEXTEGRAPH_STATUT, kLabelDelete);
    ForEachMember(R_VARAPP_EFFTEXTE, property, [&](Record* effect) {
        const int code = RecGetInt(effect, A_EFFTEXTE_TYPEEFF);
        // Text colour is not carried over, and the label's own effect wins over the property's. If
        // the property holds two effects of one kind, the first is copied and the second is then
        // found on the label and skipped.
        if (code == FTextColor || HasEffectOnLabel(label, code)) return;
        Record* copy = RecCreateEFFTEXTEGRAPH(label);
        RecSetAttribute(copy, A_EFFTEXTEGRAPH_TYPEEFF, code);
        RecSetAttribute(copy, A_EFFTEXTEGRAPH_VALINT, RecGetInt(effect, A_EFFTEXTE_VALINT));
        RecSetAttribute(copy, A_EFFTEXTEGRAPH_VALFLOAT, RecGetDouble(effect, A_EFFTEXTE_VALFLOAT));
    });
}

// Passed to DeleteOrNotify as the immediate deletion of a group; flag models need their own
// routine.
void DeleteGroupNow(Record* group) {
    if (RecGetInt(group, A_CLASSE_TYPECL) == T_DRAPEAU)
        DeleteFlagModel(group);
    else
        RecDeleteCLASSE(group);
}

void ClearGroups() {
    for (Record* group : RecordsOfType(T_CLASSE)) {
        // Predefined groups and trunk groups stay. A group already being deleted is skipped so
        // that it is not handled twice.
        if (RecGetInt(group, A_CLASSE_PREDEF) != 0 ||
            RecGetInt(group, A_CLASSE_TYPECL) == T_FAISCEAU || IsBeingDeleted(group))
            continue;
        // Members leave before the group's properties and the group itself go; a flag model is not
        // dissolved here.
        if (RecGetInt(group, A_CLASSE_TYPECL) != T_DRAPEAU) DissolveGroupMembers(group);
        // The group's properties go with it: their labels must not outlive them on screen.
        ForEachMember(R_CLASSE_VARAPP, group, [](Record* p) { ClearPropertyRecords(p); });
        DeleteOrNotify(group, &DeleteGroupNow);
    }
}

} // namespace

// The callback runs only under mask 0. Callers in this file clear the object's contents
// beforehand, because in the other case the object itself goes later.
void DeleteOrNotify(Record* object, void (*deleteNow)(Record*)) {
    if (GetEventMask() != 0)
        NotifyObjectDeleted(object, 0);
    else
        deleteNow(object);
}

void ClearPropertyRecords(Record* property) {
    ForEachMember(R_VARAPP_VALVAR, property, [](Record* v) { RecDeleteVALVAR(v); });
    ForEachMember(R_VARAPP_TEXTEVAR, property, [&](Record* text) {
        // Labels are reached through their text, so they must be marked before the text is
        // deleted.
        ForEachMember(R_TEXTEVAR_TEXTEGRAPH, text,
                      [&](Record* label) { MarkLabelForErasing(property, label); });
        RecDeleteTEXTEVAR(text);
    });
    const int mode = RecGetInt(property, A_VARAPP_MODEVAR);
    if (mode == F_DISCRETE) {
        // An unset filter may show up as null or as the property itself, and the tag test admits
        // only the expected record type. The other two modes use the same guard.
        if (Record* filter = RecFirstMember(R_VARAPP_VARCODEE, property);
            filter != nullptr && filter != property && filter->tag == T_VARCODEE)
            ForEachMember(R_VARCODEE_CODE, filter, [](Record* c) { DeleteDiscreteValue(c); });
    } else if (mode == F_BOUNDED) {
        if (Record* filter = RecFirstMember(R_VARAPP_VARBORNEE, property);
            filter != nullptr && filter != property && filter->tag == T_VARBORNEE)
            ForEachMember(R_VARBORNEE_PLAGE, filter, [](Record* r) { DeleteRange(r); });
    } else if (mode == F_DIRECT) {
        // The direct filter's entries on the objects would outlive it as own entries.
        if (Record* filter = RecFirstMember(R_VARAPP_VARDIR, property);
            filter != nullptr && filter != property && filter->tag == T_VARDIR)
            ForEachMember(R_VARDIR_EFFVAR, filter, [](Record* f) { DeleteFilterEffect(f); });
    }
}

// Empties the model but leaves the model record itself, which the caller deletes or announces
// afterwards.
void ClearPatternModelContents(Record* model) {
    ForEachMember(R_TYPEMOTIF_MOTIF, model, [](Record* p) { DeletePatternCascade(p); });
    ForEachMember(R_TYPEMOTIF_EFFDIR, model, [](Record* e) { RecDeleteEFFDIR(e); });
    ForEachMember(R_TYPEMOTIF_EFFVAR, model, [](Record* f) { DeleteFilterEffect(f); });
}

void ClearContext() {
    ClearGroups();
    // The list is taken after the groups are done, so properties deleted along with a group are
    // not in it, and those already being deleted are skipped.
    for (Record* property : RecordsOfType(T_VARAPP)) {
        if (IsBeingDeleted(property)) continue;
        ClearPropertyRecords(property);
        DeleteOrNotify(property, [](Record* p) { RecDeleteVARAPP(p); });
    }
    Record* kept = GetDefaultLegend();
    for (Record* legend : RecordsOfType(T_LEGENDE))
        if (legend != kept) RecDeleteLEGENDE(legend);
    // The current legend may be one of those just deleted, so it is reset only after the loop.
    ResetCurrentLegend();
    for (Record* model : RecordsOfType(T_TYPEMOTIF)) {
        if (IsBeingDeleted(model)) continue;
        // The contents are cleared under either mask, before the model is deleted or announced.
        ClearPatternModelContents(model);
        DeleteOrNotify(model, [](Record* m) { RecDeleteTYPEMOTIF(m); });
    }
}

} // namespace vesk

using namespace vesk;

extern "C" VESK_API void FClearContext() {
    RunExport(u"FClearContext", [](CallFrame& f) {
        if (!f.Enter()) return;
        // The call is journaled before anything changes; when Enter fails, nothing is journaled or
        // cleared.
        f.Journal({});
        ClearContext();
    });
}
