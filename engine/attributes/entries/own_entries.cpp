/*
 * Finds and withdraws the entries an element holds itself, passing over those that come from
 * groups or other sources, and stops at the first match in each list.
 */
#include "attributes/entries/own_entries.h"

#include "graph/context_services.h"
#include "graph/graphic_status.h"
#include "graph/graphic_status_chain.h"
#include "store/destructors.h"
#include "store/store.h"

namespace vesk {

void RemoveOwnGraphicEntry(int code, Record* common, Record* model) {
    for (Record* g : CollectMembers(R_OBJAPP_OBJGRAPH, common)) {
        // Own entries head the list, group entries close it.
        for (Record* e = FirstMemberOrNull(R_OBJGRAPH_EFFDIR, g); e != nullptr && e != g;
             e = RecNextMember(R_OBJGRAPH_EFFDIR, e)) {
            // An entry with this owner comes from a group, and only group entries follow it, so
            // the search can end.
            if (RecGetOwner(R_EFFCLASSE_EFFDIR, e) != nullptr) break;
            if (RecGetOwner(R_EFFVAR_EFFDIR, e) != nullptr) continue;
            if (RecGetInt(e, A_EFFDIR_TYPEEFF) != code) continue;
            // Already on its way out.
            if (RecGetInt(e, A_EFFDIR_ETAT) == kEntryPendingRemoval) continue;
            if (model != nullptr && RecGetOwner(R_TYPEMOTIF_EFFDIR, e) != model) continue;
            RemoveAppliedEffect(e);
            // The entry may be gone after its removal, so the walk must not step on from it.
            break;
        }
    }
}

void RemoveOwnAttributeEntry(int code, Record* common) {
    for (Record* e = FirstMemberOrNull(R_OBJAPP_EFFOBJAPP, common); e != nullptr && e != common;
         e = RecNextMember(R_OBJAPP_EFFOBJAPP, e))
        if (RecGetInt(e, A_EFFOBJAPP_TYPEEFF) == code &&
            RecGetOwner(R_EFFVAR_EFFOBJAPP, e) == nullptr) {
            // Returning at once keeps the loop from stepping on from the deleted entry.
            RecDeleteEFFOBJAPP(e);
            return;
        }
}

} // namespace vesk
