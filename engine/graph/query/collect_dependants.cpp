/*
 * Gathers an object and what depends on it into a list of common records, each added at the front.
 * CollectDependentObjects lists the object, then descends into some dependants and merely adds
 * others through Put. A_OBJAPP_TAG is shared by all of it: non-zero means already taken, which
 * prevents repeats and also tells whether the other ends of a connecting record are in the list.
 * Nothing here resets the tags, so a collection must start with them at zero, and several calls
 * may build up one list.
 */
#include "graph/query/collect_dependants.h"

#include "graph/graphic_status_chain.h"
#include "graph/object_record.h"
#include "store/store.h"

namespace vesk {
namespace {

// A missing end counts as not marked, so a connector lacking that end is taken only when
// everything is asked for.
bool Marked(const Record* object) {
    Record* common =
        object != nullptr ? GetObjectCommonRecord(const_cast<Record*>(object)) : nullptr;
    return common != nullptr && RecGetInt(common, A_OBJAPP_TAG) != 0;
}

// Adds the record alone, without looking at what depends on it.
void Put(Record* common, ResultCell** list) {
    if (common == nullptr || RecGetInt(common, A_OBJAPP_TAG) != 0) return;
    *list = PrependResult(common, *list);
    RecSetInt(common, A_OBJAPP_TAG, 1);
}

// Relaters with this object at one end: taken when the other end is marked, or all of them.
void TakeRelaters(Record* object, int firstRel, int secondRel, bool all, ResultCell** list) {
    ForEachMember(firstRel, object, [&](Record* r) {
        if (all || Marked(RecGetOwner(R_NOEUD_TRAITUNION_2, r)))
            Put(GetObjectCommonRecord(r), list);
    });
    ForEachMember(secondRel, object, [&](Record* r) {
        if (all || Marked(RecGetOwner(R_NOEUD_TRAITUNION_1, r)))
            Put(GetObjectCommonRecord(r), list);
    });
}

// Picks the ports out of a chain that can also hold bound objects, which are left out.
void TakePorts(Record* common, ResultCell** list) {
    ForEachMember(R_OBJAPP_OBJAPP, common, [&](Record* sub) {
        if (RecGetInt(sub, A_OBJAPP_TYPEAPP) == T_POINTOBJET) Put(sub, list);
    });
}

} // namespace

void CollectDependentObjects(Record* common, int takeAll, ResultCell** list) {
    if (common == nullptr || RecGetInt(common, A_OBJAPP_TAG) != 0) return;
    *list = PrependResult(common, *list);
    // Marked before its dependants are visited: this stops the recursion from coming back to the
    // object, and lets the tests on connectors see it as one of the ends taken.
    RecSetInt(common, A_OBJAPP_TAG, 1);
    Record* object = GetObjectSpecificRecord(common);
    // An object without a specific record stays in the list, but nothing can be followed from it.
    if (object == nullptr) return;
    const bool all = takeAll != 0;
    switch (object->tag) {
    case T_NOEUD:
        // Flags are descended into because they bring their own pole, ports and relaters. Nodes
        // and drawings bound to this node share the chain but are not taken.
        ForEachMember(R_OBJAPP_OBJAPP, common, [&](Record* sub) {
            const int kind = RecGetInt(sub, A_OBJAPP_TYPEAPP);
            if (kind == T_DRAPEAU)
                CollectDependentObjects(sub, takeAll, list);
            else if (kind == T_POINTOBJET)
                Put(sub, list);
        });
        // Such a record joins a node and two links. Unless all are wanted, it is taken only when
        // both links are marked already, so it enters the list when the last of the three is
        // collected.
        ForEachMember(R_NOEUD_INDIC, object, [&](Record* r) {
            if (all ||
                (Marked(RecGetOwner(R_ARC_INDIC_1, r)) && Marked(RecGetOwner(R_ARC_INDIC_2, r))))
                Put(GetObjectCommonRecord(r), list);
        });
        // Order matters here without takeAll. For a relater between nodes N1 and N2, collecting N1
        // passes it over because N2 is unmarked; collecting N2 afterwards finds N1 marked and
        // takes it.
        TakeRelaters(object, R_NOEUD_TRAITUNION_1, R_NOEUD_TRAITUNION_2, all, list);
        return;
    case T_ARC:
        ForEachMember(R_OBJAPP_OBJAPP, common, [&](Record* sub) {
            const int kind = RecGetInt(sub, A_OBJAPP_TYPEAPP);
            if (kind == T_NOEUD || kind == T_DRAPEAU)
                CollectDependentObjects(sub, takeAll, list);
            else if (kind == T_MOTIF || kind == T_POINTOBJET)
                Put(sub, list);
        });
        // Only the first link held by each section is followed, and it is collected in full, with
        // its own nodes, flags and sections.
        ForEachMember(R_ARC_TRONCON, object, [&](Record* section) {
            if (Record* first = FirstMemberOrNull(R_TRONCON_ARC, section))
                CollectDependentObjects(GetObjectCommonRecord(first), takeAll, list);
        });
        // This link may stand at either end of the record, so both chains are walked, each testing
        // the other link and the node. A record met in both is added once, thanks to its tag.
        ForEachMember(R_ARC_INDIC_1, object, [&](Record* r) {
            if (all ||
                (Marked(RecGetOwner(R_ARC_INDIC_2, r)) && Marked(RecGetOwner(R_NOEUD_INDIC, r))))
                Put(GetObjectCommonRecord(r), list);
        });
        ForEachMember(R_ARC_INDIC_2, object, [&](Record* r) {
            if (all ||
                (Marked(RecGetOwner(R_ARC_INDIC_1, r)) && Marked(RecGetOwner(R_NOEUD_INDIC, r))))
                Put(GetObjectCommonRecord(r), list);
        });
        TakeRelaters(object, R_ARC_TRAITUNION_1, R_ARC_TRAITUNION_2, all, list);
        return;
    case T_DRAPEAU:
        // The pole goes with its flag whatever takeAll says.
        if (Record* pole = FirstMemberOrNull(R_DRAPEAU_HAMPE, object))
            Put(GetObjectCommonRecord(pole), list);
        TakePorts(common, list);
        TakeRelaters(object, R_DRAPEAU_TRAITUNION_1, R_DRAPEAU_TRAITUNION_2, all, list);
        return;
    case T_HABILLAGE:
        TakePorts(common, list);
        TakeRelaters(object, R_HABILLAGE_TRAITUNION_1, R_HABILLAGE_TRAITUNION_2, all, list);
        return;
    default:
        return;
    }
}

} // namespace vesk
