#include "store/event_cascades.h"

#include <array>

#include "graph/filter_services.h"
#include "store/destructors.h"
#include "store/record_attribute.h"
#include "store/relation.h"

namespace vesk {

// The cascades themselves live with the graph operations (graph/delete_cascades.cpp); the
// deletion notification reaches them through the table below.

void WithdrawPropertyEffects(Record* property) {
    RecSetAttribute(property, A_VARAPP_ETAT, 0);
    // The effects of the enabled entries whose legend is active; an effect without legend
    // counts as shown.
    auto deactivate = [](int rel, Record* entry) {
        for (Record* f = RecFirstMember(rel, entry); f != nullptr && f != entry;) {
            Record* next = RecNextMember(rel, f);
            Record* legend = RecGetOwner(R_LEGENDE_EFFVAR, f);
            if (legend == nullptr || RecGetInt(legend, A_LEGENDE_ETAT) == 1)
                DeactivateFilterEffect(f);
            f = next;
        }
    };
    Record* filter = RecFirstMember(R_VARAPP_VARDIR, property);
    if (filter == nullptr || filter == property) return;
    if (filter->tag == T_VARDIR) {
        deactivate(R_VARDIR_EFFVAR, filter);
    } else if (filter->tag == T_VARCODEE) {
        for (Record* c = RecFirstMember(R_VARCODEE_CODE, filter); c != nullptr && c != filter;
             c = RecNextMember(R_VARCODEE_CODE, c))
            if (RecGetInt(c, A_CODE_ETAT) == 1) deactivate(R_CODE_EFFVAR, c);
    } else if (filter->tag == T_VARBORNEE) {
        for (Record* r = RecFirstMember(R_VARBORNEE_PLAGE, filter); r != nullptr && r != filter;
             r = RecNextMember(R_VARBORNEE_PLAGE, r))
            if (RecGetInt(r, A_PLAGE_ETAT) == 1) deactivate(R_PLAGE_EFFVAR, r);
    }
}

int GetTrunkMembership(Record* common, Record** group) {
    *group = nullptr;
    for (Record* m = RecFirstMember(R_OBJAPP_ELTCLASSE, common); m != nullptr && m != common;
         m = RecNextMember(R_OBJAPP_ELTCLASSE, m)) {
        Record* g = RecGetOwner(R_CLASSE_ELTCLASSE, m);
        if (g != nullptr && RecGetInt(g, A_CLASSE_TYPECL) == T_FAISCEAU) {
            *group = g;
            return RecGetOwner(R_OBJAPP_OBJAPP, common) != nullptr ? 1 : 2;
        }
    }
    return 0;
}

namespace {

void DeleteGroup(Record* group) {
    switch (RecGetInt(group, A_CLASSE_TYPECL)) {
    case T_FAISCEAU:
        DeleteTrunkGroup(group);
        break;
    case T_DRAPEAU:
        DeleteFlagModel(group);
        break;
    default:
        RecDeleteCLASSE(group);
        break;
    }
}

void DeleteNode(Record* node) {
    if (RecGetOwner(R_NOEUD_NOEUD, node) != nullptr)
        DeleteNodeCascade(node);
    else
        DeleteNodeRecords(node);
}

using Cascade = void (*)(Record*);

constexpr auto kCascades = [] {
    std::array<Cascade, kTypeCount + 1> table{};
    table[T_RESEAU] = &DeleteNetCascade;
    table[T_SOUSRESEAU] = &DeleteSubnetCascade;
    table[T_CLASSE] = &DeleteGroup;
    table[T_NOEUD] = &DeleteNode;
    table[T_ARC] = &DeleteLinkCascade;
    table[T_INDIC] = &DeleteRerouterCascade;
    table[T_DRAPEAU] = &DeleteFlagCascade;
    table[T_HABILLAGE] = &DeleteDrawingCascade;
    table[T_POINTOBJET] = &DeletePortCascade;
    table[T_TRAITUNION] = &DeleteRelaterCascade;
    table[T_VARAPP] = RecDeleteVARAPP;
    table[T_TYPEMOTIF] = RecDeleteTYPEMOTIF;
    return table;
}();

} // namespace

void RunDeletionCascade(Record* object) {
    if (Cascade cascade = kCascades[object->tag]) cascade(object);
}

} // namespace vesk
