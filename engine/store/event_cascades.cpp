/*
 * Picks the deletion routine for a record from its type tag, through a table built at compile
 * time. Groups and nodes need a second choice, made by small functions in the table that read the
 * record's type code or its owner. It also finds the first trunk group among an object's
 * memberships.
 */
#include "store/event_cascades.h"

#include <array>

#include "store/destructors.h"
#include "store/record_attribute.h"
#include "store/relation.h"

namespace vesk {

// The cascades themselves live with the graph operations (graph/delete_cascades.cpp); the
// deletion notification reaches them through the table below.

int GetTrunkMembership(Record* common, Record** group) {
    *group = nullptr;
    // The walk ends on null or on coming back to the owner; memberships in groups of other types
    // are passed over.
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
    // Only a node that has an owner in this relation goes through the cascade.
    if (RecGetOwner(R_NOEUD_NOEUD, node) != nullptr)
        DeleteNodeCascade(node);
    else
        DeleteNodeRecords(node);
}

using Cascade = void (*)(Record*);

// Indexed by tag, hence one slot more than kTypeCount; types not set here stay null, which
// RunDeletionCascade takes as nothing to do.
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
