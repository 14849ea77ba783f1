/*
 * Strips from the members what a group gave them while the group record still exists.
 * DissolveGroupMembers lowers the group's priority, removes its effect entries, settles the
 * members' symbols anew and, for link groups, deletes the model's patterns, then puts the priority
 * back. Effect entries are reached from the group's own effects, symbols and patterns through the
 * list of live members.
 */
#include "graph/query/dissolve_group.h"

#include <vector>

#include "attributes/groups/group_members.h"
#include "graph/context_services.h"
#include "graph/delete/delete_cascades.h"
#include "graph/graphic_status.h"
#include "graph/graphic_status_chain.h"
#include "graph/object_record.h"
#include "graph/open/predefined.h"
#include "graph/query/object_sets.h"
#include "store/call_frame.h"
#include "store/object_state.h"
#include "store/store.h"
#include "vesk/codes.h"

namespace vesk {
namespace {

std::vector<Record*> GraphicsOf(Record* common) {
    std::vector<Record*> out;
    ForEachMember(R_OBJAPP_OBJGRAPH, common, [&](Record* g) { out.push_back(g); });
    return out;
}

void WithdrawGroupEffects(Record* group) {
    ForEachMember(R_CLASSE_EFFCLASSE, group, [](Record* effect) {
        // Direct and subsymbol entries share one chain; an entry may be destroyed on the way.
        ForEachMember(R_EFFCLASSE_EFFDIR, effect, [](Record* e) {
            // The tag tells the two kinds apart, as each has its own way of being removed.
            if (e->tag == T_EFFDIR)
                RemoveAppliedEffect(e);
            else
                DeleteSubsymbolEffectOfGraphic(e);
        });
    });
}

void RestoreSymbols(Record* group, int kind) {
    if (GetGroupSymbol(group) == nullptr || (kind != T_NOEUD && kind != T_HABILLAGE)) return;
    Record* space = GetDefaultSpace();
    for (Record* common : LiveGroupMembers(group)) {
        Record* master = FindObjectGraphic(common, space);
        // A member without a graphic in the default space has nothing to take the symbol from and
        // is passed over.
        if (master == nullptr) continue;
        // The group is on its way out: its symbol must not win, not even a tie.
        Record* symbol = FindDisplayedSymbolWithout(master, group);
        if (symbol == nullptr) continue;
        for (Record* g : GraphicsOf(common)) {
            if (RecGetInt(g, A_OBJGRAPH_STATUT) == kGraphicObsolete) continue;
            if (kind == T_NOEUD)
                SetNodeGraphicSymbol(g, symbol);
            else
                SetDrawingGraphicSymbol(g, symbol);
        }
    }
}

void RemoveModelPatterns(Record* group) {
    Record* model = RecGetOwner(R_TYPEMOTIF_CLASSE, group);
    if (model == nullptr) return;
    // Only a discontinuous model makes the links' shapes need rebuilding once its patterns are
    // gone.
    const bool cutsLine = RecGetInt(model, A_TYPEMOTIF_INTER) == F_DISCONTINUOUS;
    // One list serves both passes: patterns are deleted on every member link before any
    // recolouring starts.
    const std::vector<Record*> members = LiveGroupMembers(group);
    for (Record* common : members) {
        Record* link = GetObjectSpecificRecord(common);
        if (link == nullptr || link->tag != T_ARC) continue;
        ForEachMember(R_ARC_MOTIF, link, [&](Record* p) {
            if (RecGetOwner(R_TYPEMOTIF_MOTIF, p) == model) DeletePatternCascade(p);
        });
        if (!cutsLine) continue;
        for (Record* g : GraphicsOf(common))
            RebuildLinkShape(g);
    }
    // Patterns that follow their link's colours take them again.
    for (Record* common : members)
        RecolourSlavePatterns(common);
}

} // namespace

void DissolveGroupMembers(Record* group) {
    const int kind = RecGetInt(group, A_CLASSE_TYPECL);
    const int priority = RecGetInt(group, A_CLASSE_PRIOR);
    // The group ranks at 0 while effects and symbols are settled: a priority of 8 reads 0 in the
    // helpers and 8 again afterwards. An early return added in between would leave it at 0.
    RecSetAttribute(group, A_CLASSE_PRIOR, 0);
    WithdrawGroupEffects(group);
    RestoreSymbols(group, kind);
    if (kind == T_ARC) RemoveModelPatterns(group);
    RecSetAttribute(group, A_CLASSE_PRIOR, priority);
}

} // namespace vesk
