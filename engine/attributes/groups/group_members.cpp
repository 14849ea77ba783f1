/*
 * Passes a group's settings on to its members: symbol, pattern model, effect entries, behaviour
 * values and state bits. A caller gathers the members with LiveGroupMembers and hands them to the
 * setters, which write the group or its entry first and then go through the members. Behaviour
 * values and state bits reach only members whose own value reads -1. Symbols are not copied from
 * the group: each member's symbol in force is looked up again and given to its graphics.
 */
#include "attributes/groups/group_members.h"

#include "attributes/groups/group_effects.h"

#include "graph/context_services.h"
#include "graph/create/link_create.h"
#include "graph/delete/delete_cascades.h"
#include "graph/graphic_status.h"
#include "graph/graphic_status_chain.h"
#include "graph/links/link_points.h"
#include "graph/object_record.h"
#include "graph/query/object_sets.h"
#include "graph/query/propagate.h"
#include "store/call_frame.h"
#include "store/constructors.h"
#include "store/object_state.h"
#include "store/result_list.h"
#include "store/store.h"
#include "vesk/codes.h"

namespace vesk {
namespace {

// Gives the link's first pattern that belongs to the model, or null if it carries none; the walk
// stops on coming back to the link.
Record* PatternOfModel(Record* link, Record* model) {
    for (Record* p = FirstMemberOrNull(R_ARC_MOTIF, link); p != nullptr && p != link;
         p = RecNextMember(R_ARC_MOTIF, p))
        if (RecGetOwner(R_TYPEMOTIF_MOTIF, p) == model) return p;
    return nullptr;
}

// Null counts as not interrupting, because either the old or the new model may be missing.
bool Interrupts(Record* model) {
    return model != nullptr && RecGetInt(model, A_TYPEMOTIF_INTER) == F_DISCONTINUOUS;
}

} // namespace

void ChangePatternModel(Record* group, const std::vector<Record*>& members, Record* model) {
    // Read before the group is unlinked: afterwards the group no longer leads to its former model,
    // which the loop needs to find the patterns to delete.
    Record* old = RecGetOwner(R_TYPEMOTIF_CLASSE, group);
    if (old != nullptr) RecRemoveMember(R_TYPEMOTIF_CLASSE, old, group);
    if (model != nullptr) RecInsertMember(R_TYPEMOTIF_CLASSE, model, group);
    for (Record* common : members) {
        Record* link = GetObjectSpecificRecord(common);
        // Only link records carry these patterns, so a member without a specific record or of
        // another kind is passed over.
        if (link == nullptr || link->tag != T_ARC) continue;
        if (old != nullptr)
            if (Record* p = PatternOfModel(link, old)) DeletePatternCascade(p);
        if (model != nullptr) PlacePatternOnLink(link, model);
        // A discontinuous model on either side of the change calls for a rebuild, so going from a
        // discontinuous model to none rebuilds the link too. It comes after the patterns have been
        // exchanged, so that it works on the final set.
        if (Interrupts(old) || Interrupts(model)) RebuildLinkInEverySpace(link);
    }
}

std::vector<Record*> LiveGroupMembers(Record* group) {
    std::vector<Record*> out;
    ResultCell* list = GetGroupMembers(group);
    for (ResultCell* c = list; c != nullptr; c = c->next) {
        auto* common = static_cast<Record*>(c->value);
        if (!IsBeingDeleted(common)) out.push_back(common);
    }
    // This releases the list's cells; the vector goes on pointing at the member records.
    FreeResultList(list);
    return out;
}

void GiveSymbolToGraphics(Record* common, Record* symbol) {
    const int type = RecGetInt(common, A_OBJAPP_TYPEAPP);
    // A member of any type but node, drawing or flag is left as it is.
    for (Record* g : CollectMembers(R_OBJAPP_OBJGRAPH, common)) {
        if (type == T_NOEUD)
            SetNodeGraphicSymbol(g, symbol);
        else if (type == T_HABILLAGE)
            SetDrawingGraphicSymbol(g, symbol);
        else if (type == T_DRAPEAU)
            SetFlagGraphicSymbol(g, symbol);
    }
}

void GiveMemberSymbolInForce(Record* common) {
    // The graphic in the default space decides for all the others, and a member without one there
    // is left alone.
    Record* master = FindObjectGraphic(common, GetDefaultSpace());
    if (master == nullptr) return;
    Record* symbol = FindDisplayedSymbol(master);
    // A node may go on with a null symbol, but a drawing gets a new empty one, made once per call
    // and shared by all its graphics.
    if (symbol == nullptr && RecGetInt(common, A_OBJAPP_TYPEAPP) == T_HABILLAGE)
        symbol = RecCreateFIGURINE();
    GiveSymbolToGraphics(common, symbol);
}

// Any code other than selectability and mobility falls to the resizable bit, so callers must pass
// one of the three.
void SetStateBit(Record* record, int code, int value) {
    if (code == FSelectability)
        SetSelectable(record, value);
    else if (code == FMobility)
        SetMovable(record, value);
    else
        SetResizable(record, value);
}

void PropagateBehaviour(Record* common, int code, int value) {
    switch (code) {
    case FDetectability:
        PropagateDetectability(common, value);
        break;
    case FVisibility:
        PropagateVisibility(common, value);
        break;
    case FHighlighting:
        PropagateHighlighting(common, value);
        break;
    case FPriority:
        PropagatePriority(common, value);
        break;
    default:
        break;
    }
}

int GroupBehaviourField(int code) {
    switch (code) {
    case FDetectability:
        return A_CLASSE_DETEC;
    case FVisibility:
        return A_CLASSE_VISIB;
    case FHighlighting:
        return A_CLASSE_EVID;
    // Priority is the fallback, so an unsuitable code would silently address the priority field.
    default:
        return A_CLASSE_PRIOR;
    }
}

Record* SetGroupEffectOnMembers(Record* group, const std::vector<Record*>& members, int code,
                                int kind, const EffectValue& value) {
    Record* entry = AddGroupEffect(group, nullptr, nullptr, code, kind, value);
    for (Record* common : members) {
        ApplyGroupEffectToObject(common, entry);
        // Done once the entry has been applied, so that the dependent patterns are recoloured
        // after their link has its new line colour.
        if (code == FLineColor && RecGetInt(common, A_OBJAPP_TYPEAPP) == T_ARC)
            RecolourSlavePatterns(common);
    }
    return entry;
}

void SetGroupBehaviourOnMembers(Record* group, const std::vector<Record*>& members, int code,
                                int value) {
    RecSetInt(group, GroupBehaviourField(code), value);
    // The value -1 stands for "none set". A member whose own visibility is 0 therefore keeps it
    // when the group is set to 1, since 0 is not -1; one that reads -1 in both tests takes the 1.
    for (Record* common : members)
        if (GetOwnAttributeValue(common, code) == -1 && GetEffectAttributeValue(common, code) == -1)
            PropagateBehaviour(common, code, value);
}

void SetGroupStateBitOnMembers(Record* group, const std::vector<Record*>& members, int code,
                               int value) {
    // The group's own bit changes in any case; a member with an own value keeps its bit. Unlike
    // the behaviours, effect values are not consulted here.
    SetStateBit(group, code, value);
    for (Record* common : members)
        if (GetOwnAttributeValue(common, code) == -1) SetStateBit(common, code, value);
}

int GroupBehaviourValue(Record* group, int code) {
    switch (code) {
    case FDetectability:
        return RecGetInt(group, A_CLASSE_DETEC);
    case FVisibility:
        return RecGetInt(group, A_CLASSE_VISIB);
    case FHighlighting:
        return RecGetInt(group, A_CLASSE_EVID);
    // The last three codes are read as state bits of the record, while the others are fields of
    // the group. Any unlisted code gives the priority.
    case FSelectability:
        return IsSelectable(group);
    case FMobility:
        return IsMovable(group);
    case FResizing:
        return IsResizable(group);
    default:
        return RecGetInt(group, A_CLASSE_PRIOR);
    }
}

} // namespace vesk
