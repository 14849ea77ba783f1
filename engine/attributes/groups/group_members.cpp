#include "attributes/groups/group_members.h"

#include "graph/context_services.h"
#include "graph/graphic_status.h"
#include "graph/graphic_status_chain.h"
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

std::vector<Record*> LiveGroupMembers(Record* group) {
    std::vector<Record*> out;
    ResultCell* list = GetGroupMembers(group);
    for (ResultCell* c = list; c != nullptr; c = c->next) {
        auto* common = static_cast<Record*>(c->value);
        if (!IsBeingDeleted(common)) out.push_back(common);
    }
    FreeResultList(list);
    return out;
}

void GiveSymbolToGraphics(Record* common, Record* symbol) {
    const int type = RecGetInt(common, A_OBJAPP_TYPEAPP);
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
    Record* master = FindObjectGraphic(common, GetDefaultSpace());
    if (master == nullptr) return;
    Record* symbol = FindDisplayedSymbol(master);
    if (symbol == nullptr && RecGetInt(common, A_OBJAPP_TYPEAPP) == T_HABILLAGE)
        symbol = RecCreateFIGURINE();
    GiveSymbolToGraphics(common, symbol);
}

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

int GroupBehaviourValue(Record* group, int code) {
    switch (code) {
    case FDetectability:
        return RecGetInt(group, A_CLASSE_DETEC);
    case FVisibility:
        return RecGetInt(group, A_CLASSE_VISIB);
    case FHighlighting:
        return RecGetInt(group, A_CLASSE_EVID);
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
